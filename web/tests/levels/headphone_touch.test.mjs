// The same touch reaches the same object on every screen: on a small 16:9 phone and on a long
// 19.5:9 one, a finger pressed on the middle of the right ear pad, where the pad is drawn, lifts
// the pad (not one of the cup's screws or the dial around it) and carries it to the bin.
import assert from "node:assert/strict";
import { join } from "node:path";
import { describe, it } from "node:test";

import * as level from "../level_phone.mjs";
import { phoneProfile } from "../phone.mjs";

const levelScene = 8;
const screws = [1, 2, 3, 4].map((n) => `Inside View/Cup Screws/Cup Screw ${n}`);

const store = level.savedStore({
  AdsPopUp: 1,
  "Game Console ": 4,
  HeadPhone: 5,
  Laptop: 3,
  Mobile: 2,
  "Smart Watch ": 1,
});

const screens = [
  { name: "640 x 360 at pixel ratio 2", viewport: { width: 640, height: 360 }, ratio: 2 },
  { name: "844 x 390 at pixel ratio 3", viewport: { width: 844, height: 390 }, ratio: 3 },
];

describe("a press on the right ear pad's middle", { concurrency: false }, () => {
  for (const screen of screens) {
    it(`lifts the pad on ${screen.name}`, async () => {
      const { phone, close } = await level.openSeededPhone(store, {
        ...phoneProfile,
        viewport: screen.viewport,
        deviceScaleFactor: screen.ratio,
      });
      try {
        await level.toSelection(phone);
        await level.openGadget(phone, "HeadPhone", levelScene);
        await phone.waitGame(0.6);

        const pad = await phone.probe("Inside View/Right Pad");
        assert.ok(pad.onScreen, "the pad is on the screen");
        const from = phone.lines.length;
        await phone.touchStart(pad.sprite); // the middle of the pad as it is drawn
        await phone.frames(2);
        const bin = async () => (await phone.probe("Inside View/Pad Bin")).touch;
        const taken = async () => (await phone.probe("Inside View/Right Pad")).collider !== "on";
        const dropped = (await phone.glide(bin, 0.4, taken)) || (await phone.hold(bin, 2, taken));
        await phone.touchEnd();
        await phone.waitGame(0.3);
        const sounds = phone.lines.slice(from).filter((l) => l.startsWith("sound "));
        assert.ok(dropped, `the pad did not reach the bin; heard ${sounds.join(", ")}`);
        assert.deepEqual(sounds, ["sound Back Swipe"], "the pad went into the bin, nothing else");
        for (const screw of screws)
          assert.equal((await phone.probe(screw)).collider, "on", `${screw} stays in`);
        const shot = `headphone-pad-${screen.viewport.width}x${screen.viewport.height}.png`;
        await phone.screenshot(join(level.shots, shot));
        assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
      } finally {
        await close();
      }
    });
  }
});

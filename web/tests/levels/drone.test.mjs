// The drone camera on a phone: a player who finished the headphones opens the drone from the
// selection by touch and makes its first steps (the nuts, the back cover, the first old part),
// logging what fixbench-sim logs for the same script.
//
// Environment: as browser.test.mjs (FB_WEB_DIST, FB_WEB_SCREENSHOTS, FIXBENCH_SIM,
// FIXBENCH_CONTENT, CHROMIUM).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { it } from "node:test";
import { fileURLToPath } from "node:url";

import * as level from "../level_phone.mjs";
import { parseScript, playScript, stepLines } from "../sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));

const levelScene = 9;
const firstSteps = readFileSync(join(here, "drone_first_steps.txt"), "utf8");

// The saved store of a player who has finished the headphones, as the game writes it.
const store = level.savedStore({ AdsPopUp: 1, ConsentSet: 1, "Drone Camera": 6 });

level.describeLevel(
  {
    title: "the drone camera on a phone",
    opens: "opens the unlocked drone camera from the selection by touch",
    gadget: "Drone Camera",
    scene: levelScene,
    key: "Drone Camera",
    value: 6,
    store,
  },
  (ctx) => {
    it("takes the nuts out, the back cover off and the first old part away", async (t) => {
      const { phone } = ctx;
      const from = phone.lines.length;
      await playScript(phone, parseScript(firstSteps));
      const played = stepLines(phone.lines.slice(from));
      const sounds = played.filter((l) => l.startsWith("sound "));
      assert.deepEqual(
        sounds,
        [
          "sound Nails Swipe", "sound Nails Swipe", "sound Nails Swipe", "sound Nails Swipe",
          "sound Task Complete", "sound Back Swipe", "sound Back Swipe",
        ],
        played.join("\n")
      );
      assert.ok(played.includes("log Back Cover"), played.join("\n"));
      assert.ok(played.includes("log Old Speed Controller"), played.join("\n"));
      const tray = await phone.probe("Drone On The Bench/Left Rail/Parts Tray");
      assert.equal(tray.active, true, "the tray came in");
      const next = await phone.probe("Drone On The Bench/Old Parts/Old Motion Sensor");
      assert.equal(next.collider, "on", "the next old part can be picked up");
      await phone.screenshot(join(level.shots, "drone-first-steps.png"));
      assert.deepEqual(phone.errors, []);

      const simulated = level.simulatedAfterStart(t, firstSteps, levelScene);
      if (!simulated) return;
      // Which trigger areas a glide brushes on its way ("drag script ..." lines) depends on where
      // the frames fall, so only the other lines are compared.
      const meant = (lines) => lines.filter((l) => !l.startsWith("log drag script "));
      assert.deepEqual(meant(played), meant(simulated));
    });
  }
);

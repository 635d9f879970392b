// The smart watch level on a phone: a player who finished the DSLR camera opens the watch from
// the selection by touch and makes its first steps (the old film, the new film, the first old
// strap), logging what fixbench-sim logs for the same script.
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

const levelScene = 4;
const firstSteps = readFileSync(join(here, "watch_first_steps.txt"), "utf8");

// The saved store of a player who has finished the DSLR camera, as the game writes it.
const store = level.savedStore({ AdsPopUp: 1, ConsentSet: 1, "Smart Watch ": 1 });

level.describeLevel(
  {
    title: "the smart watch on a phone",
    opens: "opens the unlocked watch from the selection by touch",
    gadget: "Smart Watch ",
    scene: levelScene,
    key: "Smart Watch ",
    value: 1,
    next: "Mobile",
    store,
  },
  (ctx) => {
    it("peels the old film, lays the new one and takes the first strap off", async (t) => {
      const { phone } = ctx;
      const from = phone.lines.length;
      await playScript(phone, parseScript(firstSteps));
      const played = stepLines(phone.lines.slice(from));
      const sounds = played.filter((l) => l.startsWith("sound "));
      assert.deepEqual(
        sounds,
        [
          "sound Nails Swipe", "sound Nails Swipe", "sound Nails Swipe", "sound Back Swipe",
          "sound Task Complete", "sound Back Swipe", "sound Nails Swipe", "sound Nails Swipe",
          "sound Nails Swipe", "sound Task Complete",
        ],
        played.join("\n")
      );
      assert.ok(played.includes("log drag script Old Upper Belt"), played.join("\n"));
      const laid = await phone.probe("Belt View/New Film Laid");
      assert.equal(laid.active, true, "the new film is laid");
      const belt = await phone.probe("Belt View/Old Belts/Old Upper Belt");
      assert.notEqual(belt.collider, "on", "the first strap was taken");
      await phone.screenshot(join(level.shots, "watch-first-steps.png"));
      assert.deepEqual(phone.errors, []);

      const simulated = level.simulatedAfterStart(t, firstSteps, levelScene);
      if (simulated) assert.deepEqual(played, simulated);
    });
  }
);

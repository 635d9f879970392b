// The game console level on a phone: a player who has finished the laptop opens the game console
// from the selection by touch, takes out the four screws, drags the back cover off and puts the
// first broken part into its tray, and the page logs what fixbench-sim logs for the same steps.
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

const levelScene = 7;
const firstSteps = readFileSync(join(here, "console_first_steps.txt"), "utf8");

// The saved store of a player who has finished the laptop (and seen the policy panel).
const store = level.savedStore({
  AdsPopUp: 1,
  ConsentSet: 1,
  "Game Console ": 4,
  Laptop: 3,
  Mobile: 2,
  "Smart Watch ": 1,
});

level.describeLevel(
  {
    title: "the game console on a phone",
    opens: "opens from the selection by touch once the laptop is finished",
    gadget: "Game Console ",
    scene: levelScene,
    key: "Game Console ",
    value: 4,
    next: "HeadPhone",
    store,
  },
  (ctx) => {
    it("takes the screws out, the cover off and a broken part into the tray by touch", async (t) => {
      const { phone } = ctx;
      const from = phone.lines.length;
      await playScript(phone, parseScript(firstSteps));
      const played = stepLines(phone.lines.slice(from));
      assert.deepEqual(
        played.filter((l) => l.startsWith("sound ") || l.startsWith("log ")),
        [
          "sound Nails Swipe", "sound Nails Swipe", "sound Nails Swipe", "sound Nails Swipe",
          "sound Task Complete", "log indicator", "log Back Cover", "sound Back Swipe",
          "sound AnyThing Place",
        ],
        played.join("\n")
      );
      assert.equal((await phone.probe("Main View/Back Cover")).collider, "none", "the cover is off");
      const chip = await phone.probe("Main View/Tray Dock/Parts Tray/Broken Chip");
      assert.equal(chip.found && chip.collider, "none", "the chip lies in the tray, taken");
      assert.equal(chip.onScreen, true, "the tray waits at the edge for the other parts");
      assert.equal(
        (await phone.probe("Main View/Broken Parts/Broken Capacitor")).collider,
        "on",
        "the other broken parts can be taken out"
      );
      await phone.screenshot(join(level.shots, "console.png"));
      assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
      const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
      assert.deepEqual(gameWarnings, [], "the game warned while it was played");

      const simulated = level.simulatedAfterStart(t, firstSteps, levelScene);
      if (simulated) assert.deepEqual(played, simulated);
    });
  }
);

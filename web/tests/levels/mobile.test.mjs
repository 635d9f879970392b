// The mobile level on a phone: a player who has finished the smart watch opens the mobile from
// the selection by touch, peels the old film, puts the new one on and lifts the display off, and
// the page logs what fixbench-sim logs for the same steps.
import assert from "node:assert/strict";
import { join } from "node:path";
import { it } from "node:test";

import * as level from "../level_phone.mjs";
import { parseScript, playScript, stepLines } from "../sim_script.mjs";

const levelScene = 5;

// The first steps of the repair, in paths only (the browser knows no controller fields).
const firstSteps = `# The mobile level's first steps, played by the browser test and by fixbench-sim.
start 5
wait 0.5
tap "Front View/Old Film"
wait 0.2
tap "Front View/Old Film Quarter"
wait 0.2
tap "Front View/Old Film Half"
wait 1.2
drag "Front View/New Film" to "Front View/Screen Place"
wait 1.2
tap "Front View/New Film/First Tab"
wait 0.2
tap "Front View/New Film Half"
wait 0.5
tap "Front View/Suction Cup"
wait 0.5
drag "Display Removal View/Opened Phone/Display" to "Display Removal View/Display Bin"
wait 1.2
`;

// The saved store of a player who has finished the smart watch (and seen the policy panel).
const store = level.savedStore({ AdsPopUp: 1, Mobile: 2, "Smart Watch ": 1 });

level.describeLevel(
  {
    title: "the mobile level on a phone",
    opens: "opens from the selection by touch once the smart watch is finished",
    gadget: "Mobile",
    scene: levelScene,
    key: "Mobile",
    value: 2,
    next: "Laptop",
    store,
  },
  (ctx) => {
    it("peels the film, settles the new one and lifts the display off by touch", async (t) => {
      const { phone } = ctx;
      const from = phone.lines.length;
      await playScript(phone, parseScript(firstSteps));
      const played = stepLines(phone.lines.slice(from));
      assert.deepEqual(
        played.filter((l) => l.startsWith("sound ")),
        [
          "sound Nails Swipe", "sound Nails Swipe", "sound Nails Swipe", "sound Back Swipe",
          "sound Task Complete", "sound Back Swipe", "sound Nails Swipe", "sound Nails Swipe",
          "sound Task Complete", "sound Nails Swipe", "sound Back Swipe",
        ],
        played.join("\n")
      );
      assert.equal((await phone.probe("Front View")).active, false, "the front view is gone");
      assert.equal(
        (await phone.probe("Display Removal View/Opened Phone/Broken Chip")).collider,
        "on",
        "the broken parts can be taken out"
      );
      await phone.screenshot(join(level.shots, "mobile.png"));
      assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
      const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
      assert.deepEqual(gameWarnings, [], "the game warned while it was played");

      const simulated = level.simulatedAfterStart(t, firstSteps, levelScene);
      if (simulated) assert.deepEqual(played, simulated);
    });
  }
);

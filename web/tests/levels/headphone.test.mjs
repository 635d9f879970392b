// The headphone level on a phone: a player who has finished the game console opens the
// headphones from the selection by touch, takes the two worn pads off and pries the broken
// speaker out, and the page logs what fixbench-sim logs for the same steps.
import assert from "node:assert/strict";
import { join } from "node:path";
import { it } from "node:test";

import * as level from "../level_phone.mjs";
import { parseScript, playScript, stepLines } from "../sim_script.mjs";

const levelScene = 8;

// The first steps of the repair, in paths only (the browser knows no controller fields).
const firstSteps = `# The headphone level's first steps, played by the browser test and by fixbench-sim.
start 8
wait 0.5
drag "Inside View/Right Pad" to "Inside View/Pad Bin"
wait 1.2
drag "Inside View/Left Pad" to "Inside View/Pad Bin"
wait 1.2
drag "Inside View/Key Remover" to "Inside View/Old Speaker"
wait 3.2
`;

// The saved store of a player who has finished the game console (and seen the policy panel).
const store = level.savedStore({
  AdsPopUp: 1,
  "Game Console ": 4,
  HeadPhone: 5,
  Laptop: 3,
  Mobile: 2,
  "Smart Watch ": 1,
});

level.describeLevel(
  {
    title: "the headphone level on a phone",
    opens: "opens from the selection by touch once the game console is finished",
    gadget: "HeadPhone",
    scene: levelScene,
    key: "HeadPhone",
    value: 5,
    next: "Drone Camera",
    store,
  },
  (ctx) => {
    it("takes the worn pads off and pries the broken speaker out by touch", async (t) => {
      const { phone } = ctx;
      const from = phone.lines.length;
      await playScript(phone, parseScript(firstSteps));
      const played = stepLines(phone.lines.slice(from));
      assert.deepEqual(
        played.filter((l) => l.startsWith("sound ")),
        [
          "sound Back Swipe", "sound Task Complete", "sound Back Swipe", "sound Back Swipe",
          "sound Back Swipe",
        ],
        played.join("\n")
      );
      assert.equal((await phone.probe("Inside View/Old Speaker")).collider, "off", "the speaker is out");
      assert.equal(
        (await phone.probe("Inside View/Grease Gun")).collider,
        "on",
        "the grease gun can be taken"
      );
      await phone.screenshot(join(level.shots, "headphone.png"));
      assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
      const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
      assert.deepEqual(gameWarnings, [], "the game warned while it was played");

      const simulated = level.simulatedAfterStart(t, firstSteps, levelScene);
      if (simulated) assert.deepEqual(played, simulated);
    });
  }
);

// The laptop level on a phone: a player who has finished the mobile opens the laptop from the
// selection by touch, lifts its lid and pulls the first broken key off, and the page logs what
// fixbench-sim logs for the same steps.
import assert from "node:assert/strict";
import { join } from "node:path";
import { it } from "node:test";

import * as level from "../level_phone.mjs";
import { parseScript, playScript, stepLines } from "../sim_script.mjs";

const levelScene = 6;

// The first steps of the repair, in paths only (the browser knows no controller fields). The
// key remover goes straight up to the third broken key, touching no other on its way.
const firstSteps = `# The laptop level's first steps, played by the browser test and by fixbench-sim.
start 6
wait 0.5
tap "Closed Laptop"
wait 0.5
rub "Keyboard View/Key Remover" over "Keyboard View/Broken Keys/Broken Key 3"
wait 0.6
`;

// The saved store of a player who has finished the mobile (and seen the policy panel).
const store = level.savedStore({ AdsPopUp: 1, Laptop: 3, Mobile: 2, "Smart Watch ": 1 });

level.describeLevel(
  {
    title: "the laptop level on a phone",
    opens: "opens from the selection by touch once the mobile is finished",
    gadget: "Laptop",
    scene: levelScene,
    key: "Laptop",
    value: 3,
    next: "Game Console ",
    store,
  },
  (ctx) => {
    it("lifts the lid and pulls a broken key off by touch", async (t) => {
      const { phone } = ctx;
      const from = phone.lines.length;
      await playScript(phone, parseScript(firstSteps));
      const played = stepLines(phone.lines.slice(from));
      assert.deepEqual(
        played,
        ["sound Nails Swipe", "sound Task Complete", "log Key Remover", "sound Hold Releasing"],
        played.join("\n")
      );
      assert.equal((await phone.probe("Closed Laptop")).active, false, "the lid is open");
      const key = await phone.probe("Keyboard View/Broken Keys/Broken Key 3");
      assert.equal(key.collider, "off", "the key came off at the remover's touch");
      assert.equal(
        (await phone.probe("Keyboard View/Broken Keys/Broken Key 1")).collider,
        "on",
        "the other keys are still on"
      );
      await phone.screenshot(join(level.shots, "laptop.png"));
      assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
      const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
      assert.deepEqual(gameWarnings, [], "the game warned while it was played");

      const simulated = level.simulatedAfterStart(t, firstSteps, levelScene);
      if (simulated) assert.deepEqual(played, simulated);
    });
  }
);

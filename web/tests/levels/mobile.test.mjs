// The mobile level on a phone: a player who has finished the smart watch opens the mobile from
// the selection by touch, peels the old film, puts the new one on and lifts the display off, and
// the page logs what fixbench-sim logs for the same steps.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../serve.mjs";
import { launchBrowser, Phone, phoneProfile } from "../phone.mjs";
import { parseScript, playScript, simulatorLines, stepLines } from "../sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "..", "dist");
const shots = process.env.FB_WEB_SCREENSHOTS || join(here, "..", "screenshots");
mkdirSync(shots, { recursive: true });

const scenes = { menu: 0, selection: 2, mobile: 5 };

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
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, "utf8")) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, "0");
}
const body = "fixbench-store 1\nAdsPopUp=1\nMobile=2\nSmart%20Watch%20=1\n";
const savedStore = `${body}crc32 ${crc32(body)}\n`;

describe("the mobile level on a phone", { concurrency: false }, () => {
  let server;
  let browser;
  let phone;

  before(async () => {
    server = await serve({ dir: dist });
    browser = await launchBrowser();
    // A phone of its own, its store seeded before the game's first line runs.
    const context = await browser.newContext(phoneProfile);
    await context.addInitScript((saved) => {
      if (!localStorage.getItem("fixbench.store")) localStorage.setItem("fixbench.store", saved);
    }, savedStore);
    const page = await context.newPage();
    phone = new Phone(context, page, await context.newCDPSession(page));
    await phone.load(server.url);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.server.close();
  });

  it("opens from the selection by touch once the smart watch is finished", async () => {
    assert.equal((await phone.store()).Mobile, 2, "the saved unlock was read");
    await phone.waitGame(2.5); // the play button glides in
    await phone.tapAt((await phone.probe("Play Button")).touch);
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    assert.equal((await phone.probe("Canvas/Mobile/Lock")).active, false, "the mobile is open");
    assert.equal((await phone.probe("Canvas/Laptop/Lock")).active, true, "the laptop is not");
    await phone.tapAt((await phone.probe("Canvas/Mobile")).touch);
    await phone.waitForScene(scenes.mobile);
    assert.ok(phone.lines.includes("sound LevelSelection"), phone.lines.join("\n"));
  });

  it("peels the film, settles the new one and lifts the display off by touch", async (t) => {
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
    await phone.screenshot(join(shots, "mobile.png"));
    assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
    const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
    assert.deepEqual(gameWarnings, [], "the game warned while it was played");

    const simulated = simulatorLines(firstSteps);
    if (!simulated) {
      t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
      return;
    }
    const afterStart = simulated.slice(simulated.indexOf(`scene ${scenes.mobile}`) + 1);
    assert.deepEqual(played, stepLines(afterStart));
  });
});

// The laptop level on a phone: a player who has finished the mobile opens the laptop from the
// selection by touch, lifts its lid and pulls the first broken key off, and the page logs what
// fixbench-sim logs for the same steps.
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

const scenes = { menu: 0, selection: 2, laptop: 6 };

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
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, "utf8")) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, "0");
}
const body = "fixbench-store 1\nAdsPopUp=1\nLaptop=3\nMobile=2\nSmart%20Watch%20=1\n";
const savedStore = `${body}crc32 ${crc32(body)}\n`;

describe("the laptop level on a phone", { concurrency: false }, () => {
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

  it("opens from the selection by touch once the mobile is finished", async () => {
    assert.equal((await phone.store()).Laptop, 3, "the saved unlock was read");
    await phone.page.waitForTimeout(2500); // the play button glides in
    await phone.tapAt((await phone.probe("Play Button")).touch);
    await phone.waitForScene(scenes.selection);
    await phone.page.waitForTimeout(500);
    assert.equal((await phone.probe("Canvas/Laptop/Lock")).active, false, "the laptop is open");
    assert.equal((await phone.probe("Canvas/Game Console /Lock")).active, true, "the console is not");
    await phone.tapAt((await phone.probe("Canvas/Laptop")).touch);
    await phone.waitForScene(scenes.laptop);
    assert.ok(phone.lines.includes("sound LevelSelection"), phone.lines.join("\n"));
  });

  it("lifts the lid and pulls a broken key off by touch", async (t) => {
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
    await phone.screenshot(join(shots, "laptop.png"));
    assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
    const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
    assert.deepEqual(gameWarnings, [], "the game warned while it was played");

    const simulated = simulatorLines(firstSteps);
    if (!simulated) {
      t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
      return;
    }
    const afterStart = simulated.slice(simulated.indexOf(`scene ${scenes.laptop}`) + 1);
    assert.deepEqual(played, stepLines(afterStart));
  });
});

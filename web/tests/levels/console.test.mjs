// The game console level on a phone: a player who has finished the laptop opens the game console
// from the selection by touch, takes out the four screws, drags the back cover off and puts the
// first broken part into its tray, and the page logs what fixbench-sim logs for the same steps.
//
// Environment: as browser.test.mjs (FB_WEB_DIST, FB_WEB_SCREENSHOTS, FIXBENCH_SIM,
// FIXBENCH_CONTENT, CHROMIUM).
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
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

const scenes = { menu: 0, selection: 2, console: 7 };
const firstSteps = readFileSync(join(here, "console_first_steps.txt"), "utf8");

// The saved store of a player who has finished the laptop (and seen the policy panel).
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, "latin1")) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, "0");
}
const body =
  "fixbench-store 1\nAdsPopUp=1\nConsentSet=1\nGame%20Console%20=4\nLaptop=3\nMobile=2\n" +
  "Smart%20Watch%20=1\n";
const savedStore = `${body}crc32 ${crc32(body)}\n`;

describe("the game console on a phone", { concurrency: false }, () => {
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

  it("opens from the selection by touch once the laptop is finished", async () => {
    assert.equal((await phone.store())["Game Console "], 4, "the saved unlock was read");
    await phone.waitGame(2.5); // the play button glides in
    await phone.tapAt((await phone.probe("Play Button")).touch);
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    assert.equal((await phone.probe("Canvas/Game Console /Lock")).active, false, "it is open");
    assert.equal((await phone.probe("Canvas/HeadPhone/Lock")).active, true, "the headphones not");
    await phone.tapAt((await phone.probe("Canvas/Game Console ")).touch);
    await phone.waitForScene(scenes.console);
    assert.ok(phone.lines.includes("sound LevelSelection"), phone.lines.join("\n"));
  });

  it("takes the screws out, the cover off and a broken part into the tray by touch", async (t) => {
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
    await phone.screenshot(join(shots, "console.png"));
    assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
    const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
    assert.deepEqual(gameWarnings, [], "the game warned while it was played");

    const simulated = simulatorLines(firstSteps);
    if (!simulated) {
      t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
      return;
    }
    const afterStart = simulated.slice(simulated.indexOf(`scene ${scenes.console}`) + 1);
    assert.deepEqual(played, stepLines(afterStart));
  });
});

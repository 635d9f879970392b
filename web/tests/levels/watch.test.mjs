// The smart watch level on a phone: a player who finished the DSLR camera opens the watch from
// the selection by touch and makes its first steps (the old film, the new film, the first old
// strap), logging what fixbench-sim logs for the same script.
//
// Environment: as browser.test.mjs (FB_WEB_DIST, FB_WEB_SCREENSHOTS, FIXBENCH_SIM,
// FIXBENCH_CONTENT, CHROMIUM).
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../../serve.mjs";
import { launchBrowser, Phone } from "../phone.mjs";
import { parseScript, playScript, simulatorLines, stepLines } from "../sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "..", "dist");
const shots = process.env.FB_WEB_SCREENSHOTS || join(here, "..", "screenshots");
mkdirSync(shots, { recursive: true });

const scenes = { menu: 0, selection: 2, watch: 4 };
const firstSteps = readFileSync(join(here, "watch_first_steps.txt"), "utf8");

// The saved store of a player who has finished the DSLR camera, as the game writes it.
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, "latin1")) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, "0");
}
const body = "fixbench-store 1\nAdsPopUp=1\nConsentSet=1\nSmart%20Watch%20=1\n";
const savedStore = `${body}crc32 ${crc32(body)}\n`;

describe("the smart watch on a phone", { concurrency: false }, () => {
  let server;
  let browser;
  let phone;

  before(async () => {
    server = await serve({ dir: dist });
    browser = await launchBrowser();
    const context = await browser.newContext({
      viewport: { width: 844, height: 390 },
      deviceScaleFactor: 2,
      isMobile: true,
      hasTouch: true,
    });
    await context.addInitScript((saved) => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("fixbench.store", saved);
        sessionStorage.setItem("seeded", "1");
      }
    }, savedStore);
    const page = await context.newPage();
    phone = new Phone(context, page, await context.newCDPSession(page));
    await phone.load(server.url);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.server.close();
  });

  it("opens the unlocked watch from the selection by touch", async () => {
    assert.equal((await phone.store())["Smart Watch "], 1, "the DSLR camera was finished");
    await phone.waitGame(2.5); // the play button glides in
    await phone.tapAt((await phone.probe("Play Button")).touch);
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    assert.equal((await phone.probe("Canvas/Smart Watch /Lock")).active, false, "unlocked");
    await phone.tapAt((await phone.probe("Canvas/Smart Watch ")).touch);
    await phone.waitForScene(scenes.watch);
    assert.deepEqual(phone.errors, []);
  });

  it("peels the old film, lays the new one and takes the first strap off", async (t) => {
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
    await phone.screenshot(join(shots, "watch-first-steps.png"));
    assert.deepEqual(phone.errors, []);

    const simulated = simulatorLines(firstSteps);
    if (!simulated) {
      t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
      return;
    }
    const afterStart = simulated.slice(simulated.indexOf(`scene ${scenes.watch}`) + 1);
    assert.deepEqual(played, stepLines(afterStart));
  });
});

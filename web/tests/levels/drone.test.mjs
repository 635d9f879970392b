// The drone camera on a phone: a player who finished the headphones opens the drone from the
// selection by touch and makes its first steps (the nuts, the back cover, the first old part),
// logging what fixbench-sim logs for the same script.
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

const scenes = { menu: 0, selection: 2, drone: 9 };
const firstSteps = readFileSync(join(here, "drone_first_steps.txt"), "utf8");

// The saved store of a player who has finished the headphones, as the game writes it.
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, "latin1")) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (~crc >>> 0).toString(16).padStart(8, "0");
}
const body = "fixbench-store 1\nAdsPopUp=1\nConsentSet=1\nDrone%20Camera=6\n";
const savedStore = `${body}crc32 ${crc32(body)}\n`;

describe("the drone camera on a phone", { concurrency: false }, () => {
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

  it("opens the unlocked drone camera from the selection by touch", async () => {
    assert.equal((await phone.store())["Drone Camera"], 6, "the headphones were finished");
    await phone.waitGame(2.5); // the play button glides in
    await phone.tapAt((await phone.probe("Play Button")).touch);
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    assert.equal((await phone.probe("Canvas/Drone Camera/Lock")).active, false, "unlocked");
    await phone.tapAt((await phone.probe("Canvas/Drone Camera")).touch);
    await phone.waitForScene(scenes.drone);
    assert.deepEqual(phone.errors, []);
  });

  it("takes the nuts out, the back cover off and the first old part away", async (t) => {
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
    await phone.screenshot(join(shots, "drone-first-steps.png"));
    assert.deepEqual(phone.errors, []);

    const simulated = simulatorLines(firstSteps);
    if (!simulated) {
      t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
      return;
    }
    // Which trigger areas a glide brushes on its way ("drag script ..." lines) depends on where
    // the frames fall, so only the other lines are compared.
    const meant = (lines) => lines.filter((l) => !l.startsWith("log drag script "));
    const afterStart = simulated.slice(simulated.indexOf(`scene ${scenes.drone}`) + 1);
    assert.deepEqual(meant(played), meant(stepLines(afterStart)));
  });
});

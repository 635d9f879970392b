// The whole game in one run on a phone, by touch: a first start (the policy panel, the menu, the
// selection), then every gadget in order, each opened on the selection by the key the one before
// stored and repaired by its own playthrough from tests/levels/, back to the selection by its
// next button, with the page's one store all along. It takes several minutes: CTest runs it as
// web_browser_whole_game (label "long").
//
// Environment: as browser.test.mjs (FB_WEB_DIST, CHROMIUM).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { launchBrowser, Phone } from "./phone.mjs";
import { parseScript, playScript } from "./sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");
const levelTests = join(here, "..", "..", "tests", "levels");

const gadgets = [
  ["DSLR", 3, "dslr/playthrough/repair.txt", "DSLRManager.nextBtn", "Smart Watch ", 1],
  ["Smart Watch ", 4, "watch/playthrough/through_display.txt", "WATCHManager.nextBtn", "Mobile", 2],
  ["Mobile", 5, "mobile/playthrough/repair.txt", "MOBILEManager.nextBtn", "Laptop", 3],
  ["Laptop", 6, "laptop/playthrough/screws.txt", "LAPTOPManager.nextBtn", "Game Console ", 4],
  ["Game Console ", 7, "console/playthrough/repair.txt", "GameConsoleManager.nextBtn", "HeadPhone", 5],
  ["HeadPhone", 8, "headphone/playthrough/speaker.txt", "HeadPhoneManager.nextBtn", "Drone Camera", 6],
  ["Drone Camera", 9, "drone/playthrough/takeoff.txt", "DroneManager.nextBtn", null, 0],
].map(([button, scene, script, next, key, value]) => ({ button, scene, script, next, key, value }));

async function isOpen(phone, button) {
  const lock = await phone.probe(`Canvas/${button}/Lock`);
  return !(lock.found && lock.active);
}

describe("the whole game on a phone", { concurrency: false }, () => {
  let server;
  let browser;
  let phone;

  before(async () => {
    server = await serve({ dir: dist });
    browser = await launchBrowser();
    phone = await Phone.open(browser, server.url);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.server.close();
  });

  it("plays from a first start through all seven gadgets by touch", async () => {
    assert.equal((await phone.probe("Canvas/Policy Panel")).active, true, "a first start");
    await playScript(phone, parseScript(readFileSync(join(here, "scripts", "menu_to_selection.txt"), "utf8")));
    await phone.waitForScene(2);
    await phone.waitGame(0.5);
    for (const [i, g] of gadgets.entries()) {
      assert.ok(await isOpen(phone, g.button), `${g.button} is open`);
      for (const later of gadgets.slice(i + 1)) {
        assert.equal(await isOpen(phone, later.button), false, `${later.button} is still locked`);
      }
      process.stdout.write(`# ${g.button.trim()}: ${g.script}\n`);
      await phone.tapAt((await phone.probe(`Canvas/${g.button}`)).touch);
      await phone.waitForScene(g.scene);
      await playScript(phone, parseScript(readFileSync(join(levelTests, g.script), "utf8")));
      if (g.key) {
        assert.equal((await phone.store())[g.key], g.value, `"${g.key}" after ${g.button}`);
      }
      await playScript(phone, parseScript(`tap ${g.next}\n`));
      await phone.waitForScene(2);
      await phone.waitGame(0.5);
    }
    for (const g of gadgets) assert.ok(await isOpen(phone, g.button), `${g.button} at the end`);
    assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
    const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
    assert.deepEqual(gameWarnings, [], "the game warned while it was played");
  });
});

// The web build on a phone-sized headless Chromium: boot, the way to a level by touch, the
// DSLR level's first steps against fixbench-sim, the store across a reload, and the page's own
// duties (back key, hidden page, lost WebGL context, portrait, failing storage).
//
// Environment: FB_WEB_DIST (default web/dist), FB_WEB_SCREENSHOTS (default
// web/tests/screenshots), FIXBENCH_SIM and FIXBENCH_CONTENT (for the comparison with the
// simulator; without FIXBENCH_SIM that comparison is skipped), CHROMIUM.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { launchBrowser, Phone, phoneProfile, savedItems } from "./phone.mjs";
import { decodePng, pictureStats } from "./png.mjs";
import { parseScript, playScript, simulatorLines, stepLines } from "./sim_script.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");
const shots = process.env.FB_WEB_SCREENSHOTS || join(here, "screenshots");
mkdirSync(shots, { recursive: true });

const script = (name) => readFileSync(join(here, "scripts", name), "utf8");
const play = (phone, name) => playScript(phone, parseScript(script(name)));

const scenes = { menu: 0, loading: 1, selection: 2, dslr: 3 };

// A screenshot at the phone's full resolution that shows a drawn scene, not a blank canvas.
async function screenshot(phone, name) {
  const path = join(shots, name);
  const image = decodePng(await phone.screenshot(path));
  assert.equal(image.width, 1688, `${name}: width at pixel ratio 2`);
  assert.equal(image.height, 780, `${name}: height at pixel ratio 2`);
  const stats = pictureStats(image);
  assert.ok(stats.colours > 200, `${name}: only ${stats.colours} colours: is anything drawn?`);
  assert.ok(stats.litShare > 0.5, `${name}: mostly dark (${stats.litShare.toFixed(2)} lit)`);
  // 85:48 in an 844 x 390 viewport: the view is 690.6 CSS px wide, bars at both sides.
  assert.ok(
    stats.litColumnShare > 0.78 && stats.litColumnShare < 0.86,
    `${name}: ${stats.litColumnShare.toFixed(3)} of the columns are drawn, not the 0.818 ` +
      "the letterbox leaves"
  );
  return path;
}

function assertNoErrors(phone) {
  assert.deepEqual(phone.errors, [], "console errors or uncaught exceptions");
}

describe("playing on a phone", { concurrency: false }, () => {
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

  it("boots to the menu with no console errors", async () => {
    const state = await phone.state();
    assert.equal(state.scene, scenes.menu);
    assert.deepEqual(
      await phone.page.evaluate(() => [canvas.width, canvas.height]),
      [1688, 780],
      "the back buffer is the canvas's CSS size at pixel ratio 2"
    );
    assert.ok(phone.lines.includes("scene 0"), phone.lines.join("\n"));
    assert.ok(phone.lines.includes("ad initialise"));
    await phone.page.waitForSelector("#loader", { state: "hidden" });
    assertNoErrors(phone);
  });

  it("taps through the policy panel and plays to the selection scene", async () => {
    assert.equal((await phone.probe("Canvas/Policy Panel")).active, true, "first start");
    await play(phone, "menu_to_selection.txt");
    // Whether the browser let the sound start before the first tap depends on its autoplay
    // policy; after a tap it runs.
    await phone.page.waitForFunction(() => fixbench.audioState() === "running", null, {
      timeout: 60000,
    });
    await phone.waitForScene(scenes.selection);
    assert.ok(phone.lines.includes("sound Click"), "the OK button clicked");
    assert.ok(phone.lines.includes("sound Playbtn"));
    assert.equal((await phone.probe("Canvas/Smart Watch /Lock")).active, true, "still locked");
    await phone.waitGame(0.5);
    await screenshot(phone, "selection.png");
    assertNoErrors(phone);
  });

  it("opens the DSLR level and takes its cover off by touch, logging what fixbench-sim logs",
     async (t) => {
    await phone.tapAt((await phone.probe("Canvas/DSLR")).touch);
    await phone.waitForScene(scenes.dslr);
    const from = phone.lines.length;
    // A thumb rests on the left bar all along: the other finger still taps the screws and drags
    // the cover.
    await phone.restThumb({ x: 30, y: 200 });
    await play(phone, "dslr_first_steps.txt");
    await phone.liftThumb();
    const played = stepLines(phone.lines.slice(from));
    assert.deepEqual(
      played.filter((l) => l.startsWith("log ")),
      ["log indicator", "log Back Cover"],
      played.join("\n")
    );
    await screenshot(phone, "level.png");
    const simulated = simulatorLines(script("dslr_first_steps.txt"));
    if (!simulated) {
      t.skip("FIXBENCH_SIM is not set: the simulator's lines are not compared");
      return;
    }
    const afterStart = simulated.slice(simulated.indexOf(`scene ${scenes.dslr}`) + 1);
    assert.deepEqual(played, stepLines(afterStart));
    assertNoErrors(phone);
  });

  it("finishes the level; the unlock is saved and survives a reload", async () => {
    await play(phone, "dslr_finish.txt");
    await phone.waitForScene(scenes.selection);
    assert.ok(phone.lines.includes("store Smart Watch =1"), "the smart watch is unlocked");
    const saved = (await savedItems(phone.page))["fixbench.store"];
    assert.match(saved, /^fixbench-store 1\n/);
    assert.match(saved, /\nSmart%20Watch%20=1\n/);

    await phone.reload();
    assert.equal((await phone.store())["Smart Watch "], 1);
    assert.equal((await phone.probe("Canvas/Policy Panel")).active, false, "not a first start");
    await phone.waitGame(2.5); // the play button glides in
    await screenshot(phone, "menu.png");
    await phone.tapAt((await phone.probe("Play Button")).touch);
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    assert.equal((await phone.probe("Canvas/Smart Watch /Lock")).active, false, "unlocked");
    await screenshot(phone, "selection-unlocked.png");
    assertNoErrors(phone);
    const gameWarnings = phone.warnings.filter((w) => w.startsWith("warning:"));
    assert.deepEqual(gameWarnings, [], "the game warned while it was played");
  });
});

describe("the page around the game", { concurrency: false }, () => {
  let server;
  let browser;

  before(async () => {
    server = await serve({ dir: dist });
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.server.close();
  });

  it("never takes a touch that lands on the side bar for the pointer", async () => {
    const phone = await Phone.open(browser, server.url);
    const ok = "Canvas/Policy Panel/Policy Card/OK Button";
    // The thumb lands first, on the bar; the finger that then taps OK is the pointer.
    await phone.restThumb({ x: 30, y: 200 });
    await phone.frames(2);
    await phone.tapAt((await phone.probe(ok)).touch);
    await phone.page.waitForFunction(() => !fixbench.probe("Canvas/Policy Panel").active, null, {
      timeout: 60000,
    });
    await phone.liftThumb();
    // A finger that goes down on the bar and slides onto the picture presses nothing.
    await phone.waitGame(2.5); // the play button glides in
    const play = (await phone.probe("Play Button")).touch;
    await phone.touchStart({ x: 30, y: play.y });
    await phone.glide(async () => play, 0.25);
    await phone.touchEnd();
    await phone.waitGame(0.5);
    assert.equal((await phone.state()).scene, scenes.menu, "the slide from the bar pressed Play");
    assertNoErrors(phone);
    await phone.close();
  });

  it("keeps the full-screen button on the bar, off the picture, at every phone size", async () => {
    const phone = await Phone.open(browser, server.url);
    for (const [width, height] of [[844, 390], [740, 360], [960, 540], [800, 360]]) {
      await phone.page.setViewportSize({ width, height });
      await phone.frames(3);
      const button = await phone.page.evaluate(() => {
        const b = document.getElementById("fullscreen");
        const r = b.getBoundingClientRect();
        return { hidden: b.hidden, left: r.left, right: r.right, top: r.top, bottom: r.bottom };
      });
      const picture = { left: (width - (height * 85) / 48) / 2 };
      if (!button.hidden) {
        assert.ok(
          button.right <= picture.left + 0.5,
          `${width} x ${height}: the button reaches ${button.right} px, the picture starts at ` +
            `${picture.left.toFixed(1)} px`
        );
        assert.ok(button.right - button.left >= 32, `${width} x ${height}: too small to tap`);
      }
    }
    assertNoErrors(phone);
    await phone.close();
  });

  it("turns Escape and the browser's back button into the game's back key", async () => {
    const phone = await Phone.open(browser, server.url);
    const card = "Exit Pop-up/Exit Card";
    assert.equal((await phone.probe(card)).active, false);
    await phone.page.keyboard.press("Escape");
    await phone.frames(2);
    assert.equal((await phone.probe(card)).active, true, "Escape opens the exit pop-up");
    await phone.tapAt((await phone.probe(`${card}/No Button`)).touch);
    await phone.frames(2);
    assert.equal((await phone.probe(card)).active, false);

    await phone.page.evaluate(() => history.back());
    await phone.page.waitForFunction((c) => fixbench.probe(c).active, card, { timeout: 60000 });
    await phone.tapAt((await phone.probe(`${card}/Yes Button`)).touch);
    await phone.page.waitForSelector("#closed", { state: "visible", timeout: 60000 });
    assert.ok(phone.lines.includes("quit"));
    assertNoErrors(phone);
    await phone.close();
  });

  it("pauses while the page is hidden and goes on without a jump", async () => {
    const phone = await Phone.open(browser, server.url);
    // The packs that follow the menu are in first: handing them over makes a few long frames.
    await phone.page.waitForFunction(() => window.fixbench.keptAt !== null, null, {
      timeout: 120000,
    });
    const setHidden = (hidden) =>
      phone.page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        Object.defineProperty(document, "visibilityState", {
          configurable: true,
          get: () => (h ? "hidden" : "visible"),
        });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await phone.tapAt({ x: 20, y: 20 }); // wakes the sound, on the letterbox bar
    await phone.page.waitForFunction(() => fixbench.audioState() === "running");
    const before = await phone.state();
    await setHidden(true);
    const hiddenAt = await phone.state();
    await phone.page.waitForTimeout(1000);
    const stillHidden = await phone.state();
    assert.equal(stillHidden.frames, hiddenAt.frames, "no frames while hidden");
    assert.equal(stillHidden.gameTime, hiddenAt.gameTime, "no game time while hidden");
    assert.equal(await phone.page.evaluate(() => fixbench.audioState()), "suspended");
    await setHidden(false);
    await phone.frames(3);
    const shown = await phone.state();
    assert.ok(shown.frames > stillHidden.frames, "frames again once shown");
    assert.ok(
      shown.gameTime - before.gameTime < 0.5,
      `the hidden second is not game time (${(shown.gameTime - before.gameTime).toFixed(2)} s)`
    );
    await phone.page.waitForFunction(() => fixbench.audioState() === "running");
    assertNoErrors(phone);
    await phone.close();
  });

  it("draws again after the WebGL context is lost and restored", async () => {
    const phone = await Phone.open(browser, server.url);
    await phone.page.evaluate(() => {
      window.loseContext = canvas.getContext("webgl").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await phone.page.waitForFunction(() => canvas.getContext("webgl").isContextLost());
    await phone.page.waitForTimeout(300);
    const lost = await phone.state();
    await phone.page.waitForTimeout(300);
    assert.equal((await phone.state()).frames, lost.frames, "nothing is drawn without a context");
    await phone.page.evaluate(() => window.loseContext.restoreContext());
    await phone.page.waitForFunction((n) => fixbench.state().frames > n + 5, lost.frames);
    assert.ok(phone.warnings.some((w) => w.includes("graphics context was restored")));
    // The pages went with the context: they were drawn again from the SVGs.
    const art = await phone.page.evaluate(() => fixbench.art());
    assert.ok(art.work.length >= 2, "the pages were not drawn again");
    assert.ok(art.pages.filter((p) => p.textureWidth > 0).length >= 2, "the menu's pages");
    await screenshot(phone, "menu-after-context-loss.png");
    assertNoErrors(phone);
    await phone.close();
  });

  // The picture's height in device pixels over the art's 1000 px (10 world units): 390 CSS px
  // high at ratio 2 is 0.78 texels per atlas pixel, at ratio 3 1.17.
  for (const { ratio, scale } of [
    { ratio: 2, scale: 0.78 },
    { ratio: 3, scale: 1.17 },
  ]) {
    it(`draws the art at the screen's own scale at pixel ratio ${ratio}`, async () => {
      const context = await browser.newContext({ ...phoneProfile, deviceScaleFactor: ratio });
      const page = await context.newPage();
      const phone = new Phone(context, page, await context.newCDPSession(page));
      await phone.load(server.url);
      await page.waitForFunction(() => !fixbench.art().pages.some((p) => p.drawing));
      const art = await page.evaluate(() => fixbench.art());
      assert.ok(Math.abs(art.scale - scale) < 0.001, `scale ${art.scale}`);
      assert.ok(art.pages.length >= 2, "the menu's pages at least");
      for (const p of art.pages) {
        assert.deepEqual(
          [p.textureWidth, p.textureHeight],
          [Math.round(p.width * scale), Math.round(p.height * scale)],
          `page ${p.page}`
        );
      }
      await phone.waitGame(0.5);
      await phone.screenshot(join(shots, `menu-ratio-${ratio}.png`));
      assertNoErrors(phone);
      await phone.close();
    });
  }

  it("draws the pages again when the picture grows, not when it shrinks a little", async () => {
    const phone = await Phone.open(browser, server.url);
    const idle = () =>
      phone.page.waitForFunction(() => !fixbench.art().pages.some((p) => p.drawing));
    await idle();
    const first = (await phone.page.evaluate(() => fixbench.art())).pages[0];
    const drawnHeight = async () =>
      (await phone.page.evaluate(() => fixbench.art())).pages.find((p) => p.page === first.page)
        .textureHeight;
    assert.equal(await drawnHeight(), Math.round(first.height * 0.78));
    // 540 CSS px high at ratio 2: 1.08 texels per atlas pixel.
    await phone.page.setViewportSize({ width: 1200, height: 540 });
    await phone.page.waitForFunction(() => fixbench.art().scale > 1.07);
    await phone.frames(3);
    await idle();
    assert.equal(await drawnHeight(), Math.round(first.height * 1.08));
    // 4 % smaller: the pages drawn for the larger picture serve.
    await phone.page.setViewportSize({ width: 1150, height: 518 });
    await phone.page.waitForFunction(() => fixbench.art().scale < 1.05);
    await phone.frames(3);
    await idle();
    assert.equal(await drawnHeight(), Math.round(first.height * 1.08));
    assertNoErrors(phone);
    await phone.close();
  });

  it("asks for landscape when held upright and re-lays the canvas on rotation", async () => {
    const phone = await Phone.open(browser, server.url);
    const hint = () => phone.page.evaluate(() => getComputedStyle(turn).display);
    const backBuffer = () => phone.page.evaluate(() => [canvas.width, canvas.height]);
    assert.equal(await hint(), "none");
    await phone.page.setViewportSize({ width: 390, height: 844 });
    await phone.frames(3);
    assert.equal(await hint(), "flex");
    assert.deepEqual(await backBuffer(), [780, 1688]);
    await phone.page.setViewportSize({ width: 844, height: 390 });
    await phone.frames(3);
    assert.equal(await hint(), "none");
    assert.deepEqual(await backBuffer(), [1688, 780]);
    // Full screen is offered exactly where the browser has the API.
    const offered = await phone.page.evaluate(() => [
      !!document.fullscreenEnabled,
      !document.getElementById("fullscreen").hidden,
    ]);
    assert.equal(offered[1], offered[0]);
    assertNoErrors(phone);
    await phone.close();
  });

  it("shows the download's progress while it loads", async () => {
    const context = await browser.newContext(phoneProfile);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    // About 1 MB over 2 Mbit/s: several seconds of loading bar.
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false,
      latency: 40,
      downloadThroughput: 250000,
      uploadThroughput: 250000,
    });
    await page.goto(server.url, { waitUntil: "commit" });
    await page.waitForSelector("#loader", { state: "visible" });
    const seen = new Set();
    while (!(await page.evaluate(() => window.fixbench && fixbench.firstFrameAt))) {
      seen.add(await page.evaluate(() => document.getElementById("loader-status").textContent));
      await page.waitForTimeout(100);
    }
    const partway = [...seen].filter((t) => /^Loading ([1-9]|[1-9]\d)% \(\d+ of \d+ KB\)$/.test(t));
    assert.ok(partway.length >= 3, `the bar moved through: ${[...seen].join(" | ")}`);
    await context.close();
  });

  it("says why when the download fails, and offers to try again", async () => {
    const context = await browser.newContext(phoneProfile);
    const page = await context.newPage();
    await page.route("**/fixbench.data*", (route) => route.fulfill({ status: 404, body: "" }));
    await page.goto(server.url);
    await page.waitForSelector("#loader-again", { state: "visible", timeout: 60000 });
    const status = await page.evaluate(() => document.getElementById("loader-status").textContent);
    assert.match(status, /cannot start[\s\S]*fixbench\.data: 404/);
    await context.close();
  });

  it("says why when the menu scene cannot be loaded", async () => {
    const context = await browser.newContext(phoneProfile);
    const page = await context.newPage();
    // The real data package with one name in the menu's scene made invalid (same length, so
    // every file stays where the package's index says it is).
    await page.route("**/fixbench.data*", async (route) => {
      const response = await route.fetch();
      const data = Buffer.from(await response.body());
      const from = Buffer.from('"name": "Play Button"');
      const at = data.indexOf(from);
      assert.ok(at >= 0, "the menu's Play Button is in the data package");
      Buffer.from('"name": "Play/Button"').copy(data, at);
      await route.fulfill({ response, body: data });
    });
    await page.goto(server.url);
    await page.waitForSelector("#loader-again", { state: "visible", timeout: 60000 });
    const status = await page.evaluate(() => document.getElementById("loader-status").textContent);
    assert.match(status, /cannot start[\s\S]*scene 0 cannot be loaded/);
    assert.match(status, /content\/scenes\/menu\.json: \/objects\/\d+\/name: a name cannot hold "\/"/);
    await context.close();
  });

  it("plays with a mouse on a desktop browser", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.fixbench && fixbench.firstFrameAt);
    const ok = await page.evaluate(() => fixbench.probe("Canvas/Policy Panel/Policy Card/OK Button"));
    await page.mouse.click(ok.touch.x, ok.touch.y);
    await page.waitForFunction(() => !fixbench.probe("Canvas/Policy Panel").active, null, {
      timeout: 60000,
    });
    await context.close();
  });

  it("plays on when the browser refuses to save, says so on the page, and saves once it can",
     async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    await context.addInitScript(() => {
      // No IndexedDB (as in some private windows), and localStorage full.
      Object.defineProperty(window, "indexedDB", { value: undefined });
      window.setItemWhenRoom = Storage.prototype.setItem;
      Storage.prototype.setItem = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });
    const page = await context.newPage();
    const warnings = [];
    const errors = [];
    page.on("console", (m) => {
      if (m.type() === "warning") warnings.push(m.text());
      if (m.type() === "error") errors.push(m.text());
    });
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.fixbench && fixbench.firstFrameAt);
    await page.waitForFunction(() => fixbench.state().frames > 10);
    assert.ok(
      warnings.some((w) => w.includes("progress not saved to localStorage") && w.includes("quota")),
      warnings.join("\n")
    );
    assert.equal((await page.evaluate(() => fixbench.store())).AdsPopUp, 1, "kept in memory");
    await page.waitForSelector("#not-saving", { state: "visible", timeout: 60000 });
    await page.screenshot({ path: join(shots, "not-saving.png") });

    // Room again: the save is made with no change in the game, and the notice goes.
    await page.evaluate(() => (Storage.prototype.setItem = window.setItemWhenRoom));
    await page.waitForFunction(() => localStorage.getItem("fixbench.store") !== null, null, {
      timeout: 60000,
    });
    await page.waitForSelector("#not-saving", { state: "hidden", timeout: 60000 });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("keeps a damaged saved store aside and starts from defaults", async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    await context.addInitScript(() => {
      localStorage.setItem("fixbench.store", "fixbench-store 1\nMobile=1\ncrc32 00000000\n");
    });
    const page = await context.newPage();
    const warnings = [];
    page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
    await page.goto(server.url);
    await page.waitForFunction(() => window.fixbench && fixbench.firstFrameAt);
    assert.ok(warnings.some((w) => w.includes("is damaged")), warnings.join("\n"));
    // Carried over from localStorage into IndexedDB, and kept aside there.
    const items = Object.keys(await savedItems(page)).sort();
    assert.equal(items.length, 2, items.join(", "));
    assert.match(items[1], /^fixbench\.store\.damaged-/);
    assert.equal(await page.evaluate(() => localStorage.length), 0, "nothing left behind");
    assert.equal((await page.evaluate(() => fixbench.store())).Mobile, undefined);
    await context.close();
  });
});

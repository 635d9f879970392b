// The phone's comforts on the smallest phone the game is made for (640 x 360 CSS px, pixel
// ratio 2): readable lettering on every shell screen, a buzz at the moments of a repair that
// follows the sound switch, the picture and its touches kept out from under a notch, the
// system's reduced motion, and the page's loader.
//
// Environment: FB_WEB_DIST (default web/dist), FB_WEB_SCREENSHOTS (default
// web/tests/screenshots), CHROMIUM.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";
import { launchBrowser, Phone } from "./phone.mjs";
import { decodePng } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");
const shots = process.env.FB_WEB_SCREENSHOTS || join(here, "screenshots");
mkdirSync(shots, { recursive: true });

const smallPhone = {
  viewport: { width: 640, height: 360 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};
const scenes = { menu: 0, loading: 1, selection: 2, dslr: 3 };
const notch = 44; // CSS px, a phone's cut-out held sideways with it on the left
const buzzes = { "Nails Swipe": [12], "AnyThing Place": [20], "Task Complete": [30, 60, 40] };

// Counts every vibration the page asks for, in the order asked; `missing` takes the API away,
// as on a browser without it.
function watchVibration(missing) {
  window.vibrations = [];
  if (missing) {
    delete Navigator.prototype.vibrate;
    return;
  }
  Navigator.prototype.vibrate = function (pattern) {
    window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

async function openSmallPhone(
  browser,
  url,
  { inset = 0, reducedMotion = "no-preference", vibrate = true }
) {
  const context = await browser.newContext({ ...smallPhone, reducedMotion });
  await context.addInitScript(watchVibration, !vibrate);
  const page = await context.newPage();
  const phone = new Phone(context, page, await context.newCDPSession(page));
  if (inset) {
    await phone.cdp.send("Emulation.setSafeAreaInsetsOverride", {
      insets: { left: inset, top: 0, right: 0, bottom: 0 },
    });
  }
  await phone.load(url);
  return phone;
}

const tap = async (phone, path) => phone.tapAt((await phone.probe(path)).touch);

// --- Contrast as WCAG 2.2 counts it: relative luminance of sRGB colours.
function luminance([r, g, b]) {
  const linear = (c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
function contrast(a, b) {
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

// What a text sits on: the commonest colour in its letters' box that is not the letters' own
// (nor the blend at their edges), read from the screenshot.
function backgroundOf(image, box, ink) {
  const ratio = image.width / smallPhone.viewport.width;
  const counts = new Map();
  const x0 = Math.max(0, Math.floor(box.left * ratio) - 2);
  const x1 = Math.min(image.width, Math.ceil(box.right * ratio) + 2);
  const y0 = Math.max(0, Math.floor(box.top * ratio) - 2);
  const y1 = Math.min(image.height, Math.ceil(box.bottom * ratio) + 2);
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const at = (y * image.width + x) * image.channels;
      const rgb = [image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]];
      if (Math.hypot(rgb[0] - ink[0], rgb[1] - ink[1], rgb[2] - ink[2]) < 120) continue;
      const key = rgb.map((c) => c >> 4).join(",");
      const entry = counts.get(key) || { n: 0, sum: [0, 0, 0] };
      entry.n += 1;
      rgb.forEach((c, i) => (entry.sum[i] += c));
      counts.set(key, entry);
    }
  }
  const commonest = [...counts.values()].sort((a, b) => b.n - a.n)[0];
  return commonest ? commonest.sum.map((c) => c / commonest.n) : null;
}

// Every text on the screen now: its size in CSS px and its contrast with what it sits on. A
// screenshot of the screen is kept.
async function readability(phone, name) {
  const texts = await phone.page.evaluate(() => fixbench.texts());
  const image = decodePng(await phone.screenshot(join(shots, `phone-text-${name}.png`)));
  return texts.map((t) => {
    const ink = t.color.slice(0, 3).map((c) => Math.round(c * 255));
    const background = backgroundOf(image, t.box, ink);
    return {
      screen: name,
      text: t.text.split("\n")[0],
      em: t.em,
      contrast: background ? contrast(ink, background) : Infinity,
      large: t.em >= 24, // 18 pt; the game's lettering is not bold
    };
  });
}

describe("comforts of a small phone", { concurrency: false }, () => {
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

  it("letters the shell's screens and a level's caption at 12 CSS px or more, at 4.5:1 " +
     "(3:1 when large)", async () => {
    const phone = await openSmallPhone(browser, server.url, {});
    const measured = [];
    await phone.waitGame(0.5);
    measured.push(...(await readability(phone, "policy")));
    await tap(phone, "Canvas/Policy Panel/Policy Card/OK Button");
    await phone.waitGame(2.5); // the play button glides in
    measured.push(...(await readability(phone, "menu")));
    await tap(phone, "Settings/Settings Button");
    await phone.waitGame(0.5);
    measured.push(...(await readability(phone, "settings")));
    await tap(phone, "Settings/Panel/Card/Close Button");
    await phone.waitGame(0.5);
    await phone.page.keyboard.press("Escape");
    await phone.waitGame(0.5);
    measured.push(...(await readability(phone, "exit")));
    await tap(phone, "Exit Pop-up/Exit Card/No Button");
    await phone.waitGame(0.5);
    await tap(phone, "Play Button");
    await phone.waitForScene(scenes.loading);
    measured.push(...(await readability(phone, "loading")));
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    measured.push(...(await readability(phone, "selection")));
    await tap(phone, "Canvas/DSLR");
    await phone.waitForScene(scenes.dslr);
    await phone.waitGame(1); // its first caption is up
    measured.push(...(await readability(phone, "dslr")));

    writeFileSync(join(shots, "phone-text.json"), JSON.stringify(measured, null, 1));
    const screens = new Set(measured.map((m) => m.screen));
    assert.equal(screens.size, 7, `texts found on ${[...screens].join(", ")}`);
    const faults = measured.filter((m) => m.em < 12 || m.contrast < (m.large ? 3 : 4.5));
    assert.deepEqual(
      faults.map(
        (m) => `${m.screen}: "${m.text}" ${m.em.toFixed(1)} px, ${m.contrast.toFixed(2)}:1`
      ),
      [],
      "too small or too faint"
    );
    assert.deepEqual(phone.errors, []);
    await phone.close();
  });

  it("buzzes for screws and finished steps only while the sound is on", async () => {
    const phone = await openSmallPhone(browser, server.url, {});
    const vibrations = () => phone.page.evaluate(() => window.vibrations.slice());
    await tap(phone, "Canvas/Policy Panel/Policy Card/OK Button");
    await phone.waitGame(2.5);
    // The sound switch off in the menu's settings.
    await tap(phone, "Settings/Settings Button");
    await phone.waitGame(0.5);
    await tap(phone, "Settings/Panel/Card/Sound Button");
    await tap(phone, "Settings/Panel/Card/Close Button");
    await phone.waitGame(0.5);
    await tap(phone, "Play Button");
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    await tap(phone, "Canvas/DSLR");
    await phone.waitForScene(scenes.dslr);
    await phone.waitGame(0.5);
    await tap(phone, "Camera Inside/Cover Screw 1");
    await phone.waitGame(0.3);
    assert.deepEqual(await vibrations(), [], "a screw came out with the sound off");
    assert.ok(!phone.lines.includes("sound Nails Swipe"));

    // On again from the level's own settings: the other three screws buzz, and the finished
    // step buzzes its own pattern, each as its sound plays.
    await tap(phone, "Settings/Settings Button");
    await phone.waitGame(0.5);
    await tap(phone, "Settings/Panel/Card/Sound Button");
    await tap(phone, "Settings/Panel/Card/Close Button");
    await phone.waitGame(0.5);
    const from = phone.lines.length;
    for (const screw of [2, 3, 4]) {
      await tap(phone, `Camera Inside/Cover Screw ${screw}`);
      await phone.waitGame(0.25);
    }
    await phone.page.waitForFunction(() => window.vibrations.length >= 4, null, { timeout: 60000 });
    const felt = phone.lines.slice(from).filter((l) => l.slice(6) in buzzes);
    assert.deepEqual(felt, [...Array(3).fill("sound Nails Swipe"), "sound Task Complete"]);
    assert.deepEqual(await vibrations(), felt.map((l) => buzzes[l.slice(6)]));
    // The burst of the finished step, whole.
    const burst = await phone.probe("DSLRManager.EndParticle");
    assert.equal(burst.particles, burst.particleCount);
    assert.deepEqual(phone.errors, []);
    await phone.close();
  });

  it("keeps the picture and its touches out of a notch, calms motion, plays on without vibration",
     async () => {
    const phone = await openSmallPhone(browser, server.url, {
      inset: notch,
      reducedMotion: "reduce",
      vibrate: false,
    });
    const image = decodePng(await phone.screenshot(join(shots, "phone-notch-policy.png")));
    // Under the notch only the bar's dark; the picture begins right after it.
    const columnLit = (x) => {
      let lit = 0;
      for (let y = 0; y < image.height; ++y) {
        const at = (y * image.width + x) * image.channels;
        if (image.pixels[at] + image.pixels[at + 1] + image.pixels[at + 2] > 90) ++lit;
      }
      return lit / image.height;
    };
    assert.ok(columnLit(notch * 2 - 2) < 0.01, "drawn under the notch");
    assert.ok(columnLit(notch * 2 + 2) > 0.5, "the picture does not start at the notch");
    const hidden = await phone.page.evaluate(() => document.getElementById("fullscreen").hidden);
    if (!hidden) {
      const left = await phone.page.evaluate(
        () => document.getElementById("fullscreen").getBoundingClientRect().left
      );
      assert.ok(left >= notch, `the full-screen button at ${left} px is under the notch`);
    }

    const touchable = async (path) => {
      const probe = await phone.probe(path);
      assert.ok(probe.onScreen, `${path} is off the picture`);
      assert.ok(probe.touch.x >= notch, `${path} at x = ${probe.touch.x} is under the notch`);
      return probe;
    };
    await touchable("Canvas/Policy Panel/Policy Card/OK Button");
    await tap(phone, "Canvas/Policy Panel/Policy Card/OK Button");
    await phone.waitGame(2.5);
    await touchable("Settings/Settings Button");
    await tap(phone, "Play Button");
    await phone.waitForScene(scenes.selection);
    await phone.waitGame(0.5);
    await tap(phone, "Canvas/DSLR");
    await phone.waitForScene(scenes.dslr);
    await phone.waitGame(0.5);
    const inLevel = [
      "Camera Inside/Cover Bin",
      "Camera Inside/Cover Screw 1",
      "Settings/Settings Button",
    ];
    for (const path of inLevel) {
      await touchable(path);
    }
    await phone.screenshot(join(shots, "phone-notch-dslr.png"));

    // The same screws, the same game clock: only the burst is a third of itself.
    for (const screw of [1, 2, 3, 4]) {
      await tap(phone, `Camera Inside/Cover Screw ${screw}`);
      await phone.waitGame(0.25);
    }
    await phone.page.waitForFunction(
      () => (fixbench.probe("DSLRManager.EndParticle").particles || 0) > 0,
      null,
      { timeout: 60000 }
    );
    const burst = await phone.probe("DSLRManager.EndParticle");
    assert.equal(burst.particles, Math.round(burst.particleCount / 3));
    await phone.screenshot(join(shots, "phone-reduced-motion-burst.png"));
    assert.ok(phone.lines.includes("sound Task Complete"));

    // Held upright, the turn hint stands still.
    await phone.page.setViewportSize({ width: 360, height: 640 });
    await phone.frames(3);
    assert.equal(
      await phone.page.evaluate(
        () => getComputedStyle(document.querySelector("#turn .phone")).animationName
      ),
      "none"
    );
    await phone.screenshot(join(shots, "phone-reduced-motion-turn.png"));
    assert.deepEqual(phone.errors, [], "no vibration API: the game plays on");
    await phone.close();
  });

  it("shows the bytes that travel, then is gone as the first scene shows", async () => {
    const context = await browser.newContext(smallPhone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false,
      latency: 40,
      downloadThroughput: 250000,
      uploadThroughput: 250000,
    });
    // What each file took on the wire, as its response said.
    const travelled = new Map();
    page.on("response", (response) => {
      const length = Number(response.headers()["content-length"] || 0);
      if (length) travelled.set(new URL(response.url()).pathname, length);
    });
    await page.goto(server.url, { waitUntil: "commit" });
    await page.waitForSelector("#loader", { state: "visible" });
    const totals = new Set();
    let shot = false;
    while (!(await page.evaluate(() => window.fixbench && fixbench.firstFrameAt))) {
      const status = await page.evaluate(
        () => document.getElementById("loader-status").textContent
      );
      const match = /^Loading \d+% \(\d+ of (\d+) KB\)$/.exec(status);
      if (match) totals.add(Number(match[1]));
      if (match && !shot && /^Loading [3-7]\d%/.test(status)) {
        shot = true;
        await page.screenshot({ path: join(shots, "phone-loader.png") });
      }
      await page.waitForTimeout(100);
    }
    // The tab's icon comes inside the page: the game's picture, with no request of its own.
    const tabIcon = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
    assert.match(tabIcon, /^data:image\/svg\+xml,%3Csvg .*%3C\/svg%3E$/);
    const icons = [...travelled.keys()].filter((path) => /icon|favicon/.test(path));
    assert.deepEqual(icons, [], "an icon was fetched beside the first download");
    // The first frame and the loader's going are one: it is hidden by then.
    assert.equal(await page.evaluate(() => document.getElementById("loader").hidden), true);
    const onWire = ["/fixbench.js", "/fixbench.wasm", "/fixbench.data"].reduce(
      (sum, name) => sum + (travelled.get(name) || 0),
      0
    );
    assert.ok(totals.size >= 1, "the loader never said its size");
    for (const total of totals) {
      assert.ok(
        Math.abs(total - onWire / 1024) <= 2,
        `the loader says ${total} KB, ${Math.round(onWire / 1024)} KB travelled`
      );
    }
    await context.close();
  });

  it("opens the Rate button's store link as the store's web page in a new tab", async () => {
    const phone = await openSmallPhone(browser, server.url, {});
    await tap(phone, "Canvas/Policy Panel/Policy Card/OK Button");
    await phone.waitGame(2.5);
    const opened = phone.context.waitForEvent("page");
    await phone.context.route("https://play.google.com/**", (route) =>
      route.fulfill({ status: 200, contentType: "text/html", body: "store" })
    );
    await tap(phone, "Canvas/Rate Button");
    const tab = await opened;
    assert.equal(tab.url(), "https://play.google.com/store/apps/details?id=org.fixbench.game");
    assert.ok(phone.lines.includes("link market://details?id=org.fixbench.game"));
    assert.equal((await phone.state()).scene, scenes.menu, "the game stays where it was");
    assert.deepEqual(phone.errors, []);
    await phone.close();
  });
});

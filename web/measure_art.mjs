// How long the browser spends drawing the atlas pages, in headless Chromium on a phone-sized
// page (844 x 390 CSS px) at pixel ratios 2 and 3, each load in a fresh browser context:
//   - the menu: its pages are drawn before the first frame (the game waits, the loader stays
//     up), then the loading scene's and the selection's while the menu runs;
//   - a level: from the selection, the DSLR card is tapped; the level's pages are drawn while
//     the loading scene runs (2 s), and the level opens once they are drawn.
// For each: the drawing time while the game waited, the drawing time inside frames that showed
// the game, the most drawing in one such frame and the longest such frame. Medians of the runs.
//
//   node web/measure_art.mjs [--runs N] [--dpr 2,3] [--dir DIST]
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "./serve.mjs";
import { launchBrowser, Phone, phoneProfile } from "./tests/phone.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const runs = Number(option("--runs", "5"));
const dist = option("--dir", join(here, "dist"));
const ratios = option("--dpr", "2,3").split(",").map(Number);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function openPhone(browser, url, dpr) {
  const context = await browser.newContext({ ...phoneProfile, deviceScaleFactor: dpr });
  const page = await context.newPage();
  const phone = new Phone(context, page, await context.newCDPSession(page));
  await phone.load(url);
  return phone;
}

const art = (phone) => phone.page.evaluate(() => window.fixbench.art());

async function waitIdle(phone) {
  await phone.page.waitForFunction(() => !window.fixbench.art().pages.some((p) => p.drawing), null, {
    timeout: 120000,
  });
  return art(phone);
}

async function measureMenu(browser, url, dpr) {
  const phone = await openPhone(browser, url, dpr);
  const figures = await waitIdle(phone);
  await phone.close();
  return figures.work[0];
}

async function measureLevel(browser, url, dpr) {
  const phone = await openPhone(browser, `${url}?scene=2`, dpr);
  const before = (await waitIdle(phone)).work.length;
  const tapped = await phone.page.evaluate(() => performance.now());
  await phone.tapAt((await phone.probe("Canvas/DSLR")).touch);
  await phone.waitForScene(3, 120000);
  const opened = await phone.page.evaluate(() => performance.now());
  const figures = await waitIdle(phone);
  await phone.close();
  const rounds = figures.work.slice(before);
  const sum = (key) => rounds.reduce((total, w) => total + w[key], 0);
  const most = (key) => Math.max(0, ...rounds.map((w) => w[key]));
  return {
    sprites: sum("sprites"),
    waitingMs: sum("waitingMs"),
    busyMs: sum("busyMs"),
    longestStepMs: most("longestStepMs"),
    longestFrameMs: most("longestFrameMs"),
    wallMs: sum("wallMs"),
    tapToLevelMs: opened - tapped,
    loadHeldMs: figures.loadsHeldMs.reduce((a, b) => a + b, 0),
  };
}

const row = (name, results) => {
  const keys = ["sprites", "waitingMs", "busyMs", "longestStepMs", "longestFrameMs", "wallMs"];
  if (results[0].tapToLevelMs !== undefined) keys.push("tapToLevelMs", "loadHeldMs");
  const cells = keys.map((k) => `${k} ${median(results.map((r) => r[k])).toFixed(k === "sprites" ? 0 : 1)}`);
  console.log(`${name}: ${cells.join(", ")}`);
};

const server = await serve({ dir: dist });
const browser = await launchBrowser();
try {
  for (const dpr of ratios) {
    const menu = [];
    const level = [];
    // Alternated, so a busy moment of the machine falls on both alike.
    for (let i = 0; i < runs; ++i) {
      menu.push(await measureMenu(browser, server.url, dpr));
      level.push(await measureLevel(browser, server.url, dpr));
    }
    console.log(`pixel ratio ${dpr}, ${runs} runs (medians, ms)`);
    row("  menu (its pages, then loading + selection ahead)", menu);
    row("  DSLR level from the selection (drawn during the loading scene)", level);
  }
} finally {
  await browser.close();
  server.server.close();
}

// Figures of the web build: the download (each file and each kind, raw and gzip) and the time
// to the first frame in headless Chromium, phone profile, fresh browser context (empty cache)
// each load: on loopback, or with --slow on a slow phone network (1.6 Mbit/s down, 750 kbit/s
// up, 150 ms round trip). Each load also counts the bytes that travelled (as the browser got
// them, compressed) before the first frame, and after it until every pack was in, per file.
// Given two builds, their loads alternate in one run (A B, B A, ...), so a busy machine slows
// both alike, and the medians are compared.
//
//   node web/measure.mjs [--runs N] [--slow] [--dir DIST] [--dir OTHER_DIST]
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { kindOrder, measure } from "./download_budget.mjs";
import { serve } from "./serve.mjs";
import { launchBrowser, phoneProfile } from "./tests/phone.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

function options(argv) {
  const out = { runs: 9, dirs: [], slow: false };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--runs" && /^\d+$/.test(argv[i + 1] || "")) out.runs = Number(argv[++i]);
    else if (argv[i] === "--slow") out.slow = true;
    else if (argv[i] === "--dir" && argv[i + 1]) out.dirs.push(resolve(argv[++i]));
    else throw new Error("usage: node web/measure.mjs [--runs N] [--slow] [--dir DIST] [--dir OTHER]");
  }
  if (out.dirs.length === 0) out.dirs.push(join(here, "dist"));
  return out;
}

const bytes = (n) => `${n.toLocaleString("en-US")} B`.padStart(13);

function downloadSizes(dir) {
  const rows = readdirSync(dir)
    .filter((name) => statSync(join(dir, name)).isFile() && !/\.(br|gz)$/.test(name))
    .sort()
    .map((name) => {
      const data = readFileSync(join(dir, name));
      return { name, raw: data.length, gzip: gzipSync(data, { level: 9 }).length };
    });
  console.log(`download of ${dir}`);
  console.log("  file                    raw          gzip");
  for (const r of rows) console.log(`  ${r.name.padEnd(16)}${bytes(r.raw)} ${bytes(r.gzip)}`);
  const figures = measure(dir);
  console.log(`  ${"total".padEnd(16)}${bytes(figures.rawTotal)} ${bytes(figures.total)}`);
  console.log("  by kind (inside the data package, each kind's files gzipped together)");
  const kinds = [...new Set([...kindOrder, ...Object.keys(figures.kinds)])];
  for (const kind of kinds.filter((k) => k in figures.kinds)) {
    const [raw, gzip] = [figures.rawKinds[kind], figures.kinds[kind]];
    console.log(`  ${kind.padEnd(16)}${bytes(raw)} ${bytes(gzip)}`);
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(values).toFixed(0)} ms (min ${sorted[0].toFixed(0)}, max ${sorted[
    sorted.length - 1
  ].toFixed(0)})`;
}

async function coldLoad(browser, url, slow) {
  const context = await browser.newContext(phoneProfile);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    if (slow) await cdp.send("Network.emulateNetworkConditions", slowNetwork);
    // Bytes as they travelled (compressed), per file, and whether before the first frame.
    const requests = new Map();
    const travelled = [];
    let framed = false;
    cdp.on("Network.requestWillBeSent", (e) => {
      if (/^https?:/.test(e.request.url)) requests.set(e.requestId, e.request.url);
    });
    cdp.on("Network.loadingFinished", (e) => {
      if (!requests.has(e.requestId)) return;
      const name = new URL(requests.get(e.requestId)).pathname.replace(/^.*\//, "");
      travelled.push({ name: name || "index.html", bytes: e.encodedDataLength, framed });
    });
    await page.goto(url);
    await page.waitForFunction(() => window.fixbench && window.fixbench.firstFrameAt, null, {
      timeout: 60000,
      polling: 10,
    });
    framed = true;
    const figures = await page.evaluate(() => ({
      loaded: fixbench.loadedAt,
      runtime: fixbench.runtimeAt,
      firstFrame: fixbench.firstFrameAt,
      steps: fixbench.startup || {},
      // The menu's atlas pages, drawn from the SVGs before the first frame (builds that draw
      // their art in the browser only).
      art: fixbench.art ? fixbench.art().work : null,
    }));
    // The packs that follow the first frame (builds that have them): until the worker keeps
    // the game, which it does once every pack is in.
    if (await page.evaluate(() => "wantPack" in window.fixbench)) {
      await page.waitForFunction(() => navigator.serviceWorker.controller || fixbench.keptAt, null, {
        timeout: 120000,
        polling: 100,
      }).catch(() => {});
    }
    figures.travelled = travelled;
    return figures;
  } finally {
    await context.close();
  }
}

// A common "slow 4G / fast 3G" phone network, as the DevTools protocol takes it.
const slowNetwork = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6e6 / 8) | 0,
  uploadThroughput: (750e3 / 8) | 0,
};

async function firstFrames(dirs, runs, slow) {
  const servers = await Promise.all(dirs.map((dir) => serve({ dir })));
  const browser = await launchBrowser();
  const loads = dirs.map(() => []);
  try {
    for (let i = 0; i < runs; ++i) {
      // A B, then B A: neither build always goes first.
      const order = dirs.map((_, k) => k);
      if (i % 2 === 1) order.reverse();
      for (const k of order) loads[k].push(await coldLoad(browser, servers[k].url, slow));
    }
  } finally {
    await browser.close();
    for (const { server } of servers) server.close();
  }
  dirs.forEach((dir, k) => {
    const runsOf = loads[k];
    const network = slow ? "1.6 Mbit/s, 150 ms round trip" : "loopback";
    console.log(`first frame of ${dir}, ${runs} cold loads on ${network} (ms after navigation start):`);
    console.log(`  download complete  ${summary(runsOf.map((r) => r.loaded))}`);
    console.log(`  runtime ready      ${summary(runsOf.map((r) => r.runtime))}`);
    console.log(`  first frame        ${summary(runsOf.map((r) => r.firstFrame))}`);
    console.log("  inside the game, from main() to the first frame:");
    for (const step of Object.keys(runsOf[0].steps)) {
      const values = runsOf.map((r) => r.steps[step]).filter((v) => v !== undefined);
      console.log(`    ${step.padEnd(18)} ${summary(values)}`);
    }
    const before = runsOf.map((r) => r.travelled.filter((t) => !t.framed));
    const total = (list) => list.reduce((sum, t) => sum + t.bytes, 0);
    console.log(`  bytes travelled before the first frame: median ${bytes(median(before.map(total)))}`);
    for (const t of before[0]) console.log(`    ${t.name.padEnd(22)}${bytes(t.bytes)}`);
    const after = runsOf[0].travelled.filter((t) => t.framed && t.bytes > 0);
    if (after.length) {
      console.log(`  after the first frame (first load), ${bytes(total(after))} in all:`);
      for (const t of after) console.log(`    ${t.name.padEnd(22)}${bytes(t.bytes)}`);
    }
    const art = runsOf.filter((r) => r.art && r.art.length).map((r) => r.art);
    if (art.length) {
      const sum = (work, key) => work.reduce((t, w) => t + (w[key] || 0), 0);
      const most = (work, key) => Math.max(...work.map((w) => w[key]));
      console.log(`  the menu's art drawn from SVGs (${sum(art[0], "sprites")} sprites):`);
      // Drawing before the first frame (the game waits for the menu's pages, the loader shows)
      // and drawing inside frames that showed the game are counted apart.
      console.log(`    while game waits   ${summary(art.map((w) => sum(w, "waitingMs")))}`);
      console.log(`    inside frames      ${summary(art.map((w) => sum(w, "busyMs")))}`);
      console.log(`    start to end       ${summary(art.map((w) => sum(w, "wallMs")))}`);
      console.log(`    longest step       ${summary(art.map((w) => most(w, "longestStepMs")))}`);
      console.log(`    longest frame      ${summary(art.map((w) => most(w, "longestFrameMs")))}`);
    }
  });
  if (dirs.length === 2) {
    const [a, b] = loads.map((runsOf) => median(runsOf.map((r) => r.firstFrame)));
    console.log(`first frame, median of the first build / the second: ${(a / b).toFixed(2)}`);
  }
}

const { runs, dirs, slow } = options(process.argv.slice(2));
for (const dir of dirs) downloadSizes(dir);
await firstFrames(dirs, runs, slow);

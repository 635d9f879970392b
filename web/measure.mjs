// Figures of the web build: the download (each file, raw and gzip) and the time to the first
// frame in headless Chromium on loopback, phone profile, fresh browser context (empty cache)
// each run.
//
//   node web/measure.mjs [--runs N] [--dir DIST]
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { serve } from "./serve.mjs";
import { launchBrowser, phoneProfile } from "./tests/phone.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

function options(argv) {
  const out = { runs: 7, dir: join(here, "dist") };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--runs" && /^\d+$/.test(argv[i + 1] || "")) out.runs = Number(argv[++i]);
    else if (argv[i] === "--dir" && argv[i + 1]) out.dir = argv[++i];
    else throw new Error("usage: node web/measure.mjs [--runs N] [--dir DIST]");
  }
  return out;
}

const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8);

function downloadSizes(dir) {
  const rows = readdirSync(dir)
    .filter((name) => statSync(join(dir, name)).isFile())
    .sort()
    .map((name) => {
      const bytes = readFileSync(join(dir, name));
      return { name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    });
  const total = rows.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip }), {
    raw: 0,
    gzip: 0,
  });
  console.log("download (KiB)       raw     gzip");
  for (const r of rows) console.log(`  ${r.name.padEnd(16)}${kb(r.raw)} ${kb(r.gzip)}`);
  console.log(`  ${"total".padEnd(16)}${kb(total.raw)} ${kb(total.gzip)}`);
  console.log(`  (total: ${total.raw} bytes raw, ${total.gzip} bytes gzip)`);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(0)} ms (min ${sorted[0].toFixed(0)}, max ${sorted[
    sorted.length - 1
  ].toFixed(0)})`;
}

async function firstFrames(dir, runs) {
  const { server, url } = await serve({ dir });
  const browser = await launchBrowser();
  const loaded = [];
  const runtime = [];
  const firstFrame = [];
  const steps = {};
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext(phoneProfile);
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.fixbench && window.fixbench.firstFrameAt, null, {
        timeout: 20000,
      });
      const t = await page.evaluate(() => [
        fixbench.loadedAt,
        fixbench.runtimeAt,
        fixbench.firstFrameAt,
      ]);
      const startup = await page.evaluate(() => fixbench.startup);
      for (const [step, ms] of Object.entries(startup || {})) (steps[step] ||= []).push(ms);
      loaded.push(t[0]);
      runtime.push(t[1]);
      firstFrame.push(t[2]);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`first frame, ${runs} loads (ms after navigation start, gzip over loopback):`);
  console.log(`  download complete  ${summary(loaded)}`);
  console.log(`  runtime ready      ${summary(runtime)}`);
  console.log(`  first frame        ${summary(firstFrame)}`);
  console.log("inside the game, from main() to the first frame:");
  for (const [step, values] of Object.entries(steps)) {
    console.log(`  ${step.padEnd(18)} ${summary(values)}`);
  }
}

const { runs, dir } = options(process.argv.slice(2));
downloadSizes(dir);
await firstFrames(dir, runs);

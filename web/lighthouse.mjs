// Lighthouse's view of the start: its performance score and the figures it is made of, for
// the mobile form factor with simulated throttling, against the site as web/serve.mjs serves
// it, in Debian's Chromium. Given two builds, their runs alternate and the medians are
// compared.
//
//   node web/lighthouse.mjs [--runs N] [--dir DIST] [--dir OTHER_DIST]
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";

import { serve } from "./serve.mjs";
import { findChromium } from "./tests/phone.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));

function options(argv) {
  const out = { runs: 3, dirs: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--runs" && /^\d+$/.test(argv[i + 1] || "")) out.runs = Number(argv[++i]);
    else if (argv[i] === "--dir" && argv[i + 1]) out.dirs.push(resolve(argv[++i]));
    else throw new Error("usage: node web/lighthouse.mjs [--runs N] [--dir DIST] [--dir OTHER]");
  }
  if (out.dirs.length === 0) out.dirs.push(join(here, "dist"));
  return out;
}

const figures = {
  "first-contentful-paint": "first contentful paint",
  "largest-contentful-paint": "largest contentful paint",
  "speed-index": "speed index",
  "total-blocking-time": "total blocking time",
  interactive: "time to interactive",
};

async function audit(url) {
  const chrome = await chromeLauncher.launch({
    chromePath: findChromium(),
    chromeFlags: [
      "--headless=new",
      "--no-first-run",
      "--disable-background-networking",
      // Chromium keeps no sandbox for root (CI runs as root), as playwright does too.
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
    ],
    maxConnectionRetries: 200, // a busy machine starts Chromium slowly
  });
  try {
    const result = await lighthouse(url, {
      port: chrome.port,
      onlyCategories: ["performance"],
      formFactor: "mobile",
      throttlingMethod: "simulate",
      logLevel: "error",
    });
    const lhr = result.lhr;
    const run = { score: lhr.categories.performance.score };
    for (const id of Object.keys(figures)) run[id] = lhr.audits[id].numericValue;
    return run;
  } finally {
    await chrome.kill();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { runs, dirs } = options(process.argv.slice(2));
const servers = await Promise.all(dirs.map((dir) => serve({ dir })));
const results = dirs.map(() => []);
try {
  for (let i = 0; i < runs; ++i) {
    const order = dirs.map((_, k) => k);
    if (i % 2 === 1) order.reverse();
    for (const k of order) results[k].push(await audit(servers[k].url));
  }
} finally {
  for (const { server } of servers) server.close();
}
dirs.forEach((dir, k) => {
  const list = results[k];
  console.log(`lighthouse of ${dir}, ${runs} runs (mobile, simulated throttling), medians:`);
  const scores = list.map((r) => r.score.toFixed(2)).join(" ");
  console.log(`  performance score        ${median(list.map((r) => r.score)).toFixed(2)}  (${scores})`);
  for (const [id, label] of Object.entries(figures)) {
    console.log(`  ${label.padEnd(24)} ${median(list.map((r) => r[id])).toFixed(0)} ms`);
  }
});

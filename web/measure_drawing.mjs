// What drawing the DSLR level costs the browser, in headless Chromium on a phone-sized page
// (844 x 390 CSS px) at pixel ratios 2 and 3: the GPU process's CPU time per frame the page
// shows (Chromium draws WebGL with SwiftShader, on the CPU, on this machine) and the frame
// rate, over a few seconds with the level left alone and over a drag (the screws tapped out,
// then the back cover held and moved in circles). Builds given with --dir take turns, a fresh
// browser each run. Medians of the runs.
//
//   node web/measure_drawing.mjs [--runs N] [--dpr 2,3] [--seconds S] --dir DIST [--dir DIST]
import { readFileSync, readdirSync } from "node:fs";

import { serve } from "./serve.mjs";
import { launchBrowser, Phone, phoneProfile } from "./tests/phone.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const dirs = args.flatMap((a, i) => (a === "--dir" && i + 1 < args.length ? [args[i + 1]] : []));
const runs = Number(option("--runs", "3"));
const seconds = Number(option("--seconds", "4"));
const ratios = option("--dpr", "2,3").split(",").map(Number);
if (!dirs.length) {
  console.error("usage: node web/measure_drawing.mjs [--runs N] [--dpr 2,3] [--seconds S] --dir DIST ...");
  process.exit(2);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The browser's own process: the one whose command line carries this run's mark.
function browserProcess(mark) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      if (command.includes(mark) && !command.includes("--type=")) return Number(entry);
    } catch {
      // gone meanwhile
    }
  }
  throw new Error("the browser's process is not found");
}

// CPU seconds (user + system) of the browser's GPU process, found among its descendants.
const ticksPerSecond = 100;
function gpuProcessSeconds(browserPid) {
  const parents = new Map();
  const commands = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), { ppid: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) });
      commands.set(Number(entry), readFileSync(`/proc/${entry}/cmdline`, "utf8"));
    } catch {
      // gone meanwhile
    }
  }
  const descends = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 10; p = parents.get(p)?.ppid ?? 0, ++hops)
      if (p === browserPid) return true;
    return false;
  };
  for (const [pid, command] of commands)
    if (command.includes("--type=gpu-process") && descends(pid)) return parents.get(pid).cpu / ticksPerSecond;
  throw new Error("no GPU process found");
}

// The page's frames over `ms`: their count and the median interval between them.
const countFrames = (page, ms) =>
  page.evaluate(
    (span) =>
      new Promise((resolve) => {
        const times = [];
        const start = performance.now();
        const step = (t) => {
          times.push(t);
          if (t - start < span) requestAnimationFrame(step);
          else {
            const gaps = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
            resolve({ frames: times.length - 1, interval: gaps[Math.floor(gaps.length / 2)] || 0 });
          }
        };
        requestAnimationFrame(step);
      }),
    ms
  );

async function measure(phone, pid, during) {
  const before = gpuProcessSeconds(pid);
  const [counted] = await Promise.all([countFrames(phone.page, seconds * 1000), during()]);
  const cpu = gpuProcessSeconds(pid) - before;
  return { msPerFrame: (cpu * 1000) / Math.max(1, counted.frames), fps: counted.frames / seconds, interval: counted.interval };
}

async function run(browser, pid, url, dpr) {
  const context = await browser.newContext({ ...phoneProfile, deviceScaleFactor: dpr });
  const page = await context.newPage();
  const phone = new Phone(context, page, await context.newCDPSession(page));
  await phone.load(`${url}?scene=3`);
  await phone.waitForScene(3);
  await page.waitForFunction(() => !window.fixbench.art().pages.some((p) => p.drawing), null, { timeout: 120000 });
  await phone.waitGame(1);
  const alone = await measure(phone, pid, async () => {});
  for (let i = 0; i < 4; ++i) {
    await phone.tapAt((await phone.probe(`DSLRManager.Nuts[${i}]`)).touch);
    await phone.waitGame(0.3);
  }
  await phone.waitGame(1.5);
  const cover = (await phone.probe("DSLRManager.cameraBack")).touch;
  await phone.touchStart(cover);
  let stop = false;
  const drag = await measure(phone, pid, async () => {
    const t0 = Date.now();
    while (Date.now() - t0 < seconds * 1000 && !stop) {
      const a = ((Date.now() - t0) / 1000) * Math.PI * 2;
      await phone.touchMove({ x: cover.x + 60 * Math.cos(a), y: cover.y + 40 * Math.sin(a) });
      await phone.frames(1);
    }
  });
  stop = true;
  await phone.touchEnd();
  await context.close();
  return { alone, drag };
}

const servers = [];
for (const dir of dirs) servers.push(await serve({ dir }));
const results = dirs.map(() => ratios.map(() => []));
try {
  for (let r = 0; r < runs; ++r)
    for (let d = 0; d < dirs.length; ++d) {
      // Alternated, each build first in every other run.
      const which = r % 2 ? dirs.length - 1 - d : d;
      // An unknown switch, ignored by the browser, finds its process.
      const mark = `--fb-measure-drawing-${process.pid}-${r}-${d}`;
      const browser = await launchBrowser([mark]);
      const pid = browserProcess(mark);
      try {
        for (let k = 0; k < ratios.length; ++k)
          results[which][k].push(await run(browser, pid, servers[which].url, ratios[k]));
      } finally {
        await browser.close();
      }
    }
  for (let d = 0; d < dirs.length; ++d)
    for (let k = 0; k < ratios.length; ++k) {
      const list = results[d][k];
      const cell = (part) =>
        `GPU process ${median(list.map((x) => x[part].msPerFrame)).toFixed(1)} ms/frame, ` +
        `${median(list.map((x) => x[part].fps)).toFixed(1)} fps, median interval ${median(list.map((x) => x[part].interval)).toFixed(1)} ms`;
      console.log(`${dirs[d]} pixel ratio ${ratios[k]}: left alone: ${cell("alone")}; drag: ${cell("drag")}`);
    }
} finally {
  for (const s of servers) s.server.close();
}

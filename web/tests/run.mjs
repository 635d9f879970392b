// Runs the browser tests when everything they need is there, and skips (exit status 77, which
// CTest reads as "skipped") when something is missing: Node 20, playwright-core (npm ci in
// web/), Chromium on PATH, and a web build (web/build.sh).
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, "..");
const skip = 77;

function missing(what) {
  process.stdout.write(`browser tests skipped: ${what}\n`);
  process.exit(skip);
}

const [major] = process.versions.node.split(".").map(Number);
if (major < 20) missing(`Node ${process.versions.node} is older than 20`);
if (!existsSync(join(web, "node_modules", "playwright-core"))) {
  missing("playwright-core is not installed (run npm ci in web/, or web/build.sh)");
}
const { findChromium } = await import("./phone.mjs");
if (!findChromium()) missing("no chromium on PATH (install the chromium package, or set CHROMIUM)");
const dist = process.env.FB_WEB_DIST || join(web, "dist");
if (!existsSync(join(dist, "index.html"))) missing(`no web build in ${dist} (run web/build.sh)`);

// The shell's and engine's tests, then each level's own file under levels/ (levels/watch.test.mjs).
const levelDir = join(here, "levels");
const levelFiles = existsSync(levelDir)
  ? readdirSync(levelDir)
      .filter((f) => f.endsWith(".test.mjs"))
      .sort()
      .map((f) => join(levelDir, f))
  : [];
// Files named on the command line run instead (whole_game.test.mjs and offline.test.mjs, which
// CTest runs apart).
const named = process.argv.slice(2).map((f) => join(here, f));
const files = named.length
  ? named
  : [join(here, "browser.test.mjs"), join(here, "slow_network.test.mjs"), ...levelFiles];
const run = spawnSync(
  process.execPath,
  ["--test", "--test-concurrency=1", ...files],
  { stdio: "inherit", env: { ...process.env, FB_WEB_DIST: dist } }
);
process.exit(run.status === null ? 1 : run.status);

// Runs the browser tests when everything they need is there (prerequisites.mjs): otherwise it
// skips them (exit status 77), or under CI=true fails.
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { findChromium, missingPrerequisite, verdict } from "./prerequisites.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, "..");
const dist = process.env.FB_WEB_DIST || join(web, "dist");
const lacking = missingPrerequisite({
  nodeVersion: process.versions.node,
  webDir: web,
  chromium: findChromium(),
  dist,
});
if (lacking) {
  const { status, line } = verdict(lacking);
  process.stdout.write(`${line}\n`);
  process.exit(status);
}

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

// What the browser tests need before they can run: Node 20, playwright-core (npm ci in web/),
// Chromium, and a web build (web/build.sh). On a developer's machine a missing one skips the
// tests (exit status 77, which CTest reads as "skipped"); under CI=true it fails the run, so a
// machine that cannot play the web build never passes for one that did.
import { accessSync, constants, existsSync } from "node:fs";
import { delimiter, join } from "node:path";

export const skipStatus = 77;
export const failStatus = 1;

function executable(path) {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

// Chromium as $CHROMIUM names it (when that is a program), else the first chromium on PATH.
export function findChromium(env = process.env) {
  if (env.CHROMIUM) return executable(env.CHROMIUM) ? env.CHROMIUM : null;
  for (const dir of (env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      if (executable(candidate)) return candidate;
    }
  }
  return null;
}

// The first thing missing, in words for the log, or null when everything is there.
export function missingPrerequisite({ nodeVersion, webDir, chromium, dist }) {
  const [major] = nodeVersion.split(".").map(Number);
  if (major < 20) return `Node ${nodeVersion} is older than 20`;
  if (!existsSync(join(webDir, "node_modules", "playwright-core"))) {
    return "playwright-core is not installed (run npm ci in web/, or web/build.sh)";
  }
  if (!chromium) return "no chromium on PATH (install the chromium package, or set CHROMIUM)";
  if (!existsSync(join(dist, "index.html"))) return `no web build in ${dist} (run web/build.sh)`;
  return null;
}

// How a run that lacks `what` ends: skipped, or failed under CI.
export function verdict(what, env = process.env) {
  return env.CI === "true"
    ? { status: failStatus, line: `browser tests cannot run under CI: ${what}` }
    : { status: skipStatus, line: `browser tests skipped: ${what}` };
}

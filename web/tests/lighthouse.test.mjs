// Lighthouse's accessibility and SEO audits of the page on a phone (its mobile form factor),
// served as web/serve.sh serves it, in Debian's Chromium. Both must score 1: every audit
// that fails is named.
//
// Environment: FB_WEB_DIST (default web/dist), CHROMIUM.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { serve } from "../serve.mjs";
import { findChromium } from "./phone.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.FB_WEB_DIST || join(here, "..", "dist");
const cli = join(here, "..", "node_modules", "lighthouse", "cli", "index.js");

describe("Lighthouse on a phone", () => {
  let server;
  let out;

  before(async () => {
    server = await serve({ dir: dist });
    out = mkdtempSync(join(tmpdir(), "fb-lighthouse-"));
  });

  after(() => {
    if (server) server.server.close();
    if (out) rmSync(out, { recursive: true, force: true });
  });

  const skip = !existsSync(cli) && "lighthouse is not installed (npm ci in web/)";
  it("scores 1 for accessibility and SEO", { skip }, async () => {
    const report = join(out, "report.json");
    // Run beside this process, whose server answers the page meanwhile.
    await promisify(execFile)(
      process.execPath,
      [
        cli,
        server.url,
        `--chrome-path=${findChromium()}`,
        "--chrome-flags=--headless=new --no-sandbox --disable-background-networking --no-first-run",
        "--only-categories=accessibility,seo",
        "--form-factor=mobile",
        "--output=json",
        `--output-path=${report}`,
        "--quiet",
      ],
      { timeout: 240000 }
    );
    const result = JSON.parse(readFileSync(report, "utf8"));
    const failing = Object.values(result.audits)
      .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === "binary")
      .map((a) => `${a.id}: ${a.title}`);
    for (const name of ["accessibility", "seo"]) {
      assert.equal(result.categories[name].score, 1, `${name}: ${failing.join("; ")}`);
    }
  });
});

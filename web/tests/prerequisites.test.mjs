// The browser tests' prerequisites, each faked missing in turn: a developer's machine skips,
// CI fails. Runs without a browser (node --test).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { findChromium, missingPrerequisite, verdict } from "./prerequisites.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), `fb-prereq-${process.pid}-`));
after(() => rmSync(scratch, { recursive: true, force: true }));

// A web folder with playwright-core installed, a chromium program and a built site.
const web = join(scratch, "web");
mkdirSync(join(web, "node_modules", "playwright-core"), { recursive: true });
const dist = join(web, "dist");
mkdirSync(dist);
writeFileSync(join(dist, "index.html"), "<!doctype html>");
const bin = join(scratch, "bin");
mkdirSync(bin);
writeFileSync(join(bin, "chromium"), "#!/bin/sh\n");
chmodSync(join(bin, "chromium"), 0o755);
const complete = { nodeVersion: "20.11.1", webDir: web, chromium: join(bin, "chromium"), dist };

describe("browser test prerequisites", () => {
  it("names the first thing missing", () => {
    const cases = [
      [{}, null],
      [{ nodeVersion: "18.19.0" }, /Node 18\.19\.0 is older than 20/],
      [{ webDir: scratch }, /playwright-core is not installed/],
      [{ chromium: null }, /no chromium/],
      [{ dist: join(scratch, "nowhere") }, /no web build in/],
    ];
    for (const [change, expected] of cases) {
      const found = missingPrerequisite({ ...complete, ...change });
      if (expected === null) assert.equal(found, null);
      else assert.match(found ?? "", expected, JSON.stringify(change));
    }
  });

  it("finds chromium on PATH, and only a CHROMIUM that is a program", () => {
    assert.equal(findChromium({ PATH: bin }), join(bin, "chromium"));
    assert.equal(findChromium({ PATH: scratch }), null);
    assert.equal(findChromium({ CHROMIUM: join(scratch, "no-such-chromium"), PATH: bin }), null);
  });

  it("skips on a developer's machine and fails under CI", () => {
    assert.equal(verdict("x", {}).status, 77);
    assert.equal(verdict("x", { CI: "false" }).status, 77);
    assert.equal(verdict("x", { CI: "true" }).status, 1);
    assert.match(verdict("no chromium", { CI: "true" }).line, /cannot run under CI: no chromium/);
  });

  // The runner itself, with Chromium faked missing: whatever else this machine has, CI fails.
  it("the runner fails under CI when Chromium is missing", () => {
    const run = (ci) =>
      spawnSync(process.execPath, [join(here, "run.mjs")], {
        env: { PATH: "", CHROMIUM: join(scratch, "no-such-chromium"), ...(ci ? { CI: "true" } : {}) },
        encoding: "utf8",
      });
    const strict = run(true);
    assert.equal(strict.status, 1, strict.stdout + strict.stderr);
    assert.match(strict.stdout, /browser tests cannot run under CI/);
    const relaxed = run(false);
    assert.equal(relaxed.status, 77, relaxed.stdout + relaxed.stderr);
    assert.match(relaxed.stdout, /browser tests skipped/);
  });
});

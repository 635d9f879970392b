// The download budget check on a small site made here: a page, a script holding the data
// package's table as the file packager writes it, a wasm and a data package of art, scenes and
// sounds. Runs without a browser (node --test).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, it } from "node:test";
import { fileURLToPath } from "node:url";

const checker = fileURLToPath(new URL("../download_budget.mjs", import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), `fb-budget-${process.pid}-`));
after(() => rmSync(scratch, { recursive: true, force: true }));

// Bytes that gzip cannot shrink, the same on every run.
function noise(length, seed) {
  const out = Buffer.alloc(length);
  let x = seed >>> 0 || 1;
  for (let i = 0; i < length; ++i) {
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    out[i] = x & 0xff;
  }
  return out;
}

let sites = 0;
// A site whose data package holds these files ({path: bytes}); `quoted` writes the table's
// keys in quotes (an unminified script), else bare (closure's output), where closure also
// writes a round number short: 690000 as 69E4.
function makeSite(files, { quoted = false, tableEnd = null } = {}) {
  const dir = join(scratch, `site${++sites}`);
  mkdirSync(dir);
  const key = (k) => (quoted ? `"${k}"` : k);
  const number = (n) => {
    if (quoted || n === 0) return `${n}`;
    const zeros = /0*$/.exec(`${n}`)[0].length;
    return zeros >= 3 ? `${n / 10 ** zeros}E${zeros}` : `${n}`;
  };
  let at = 0;
  const entries = Object.entries(files).map(([path, bytes]) => {
    const entry = `{${key("filename")}:"${path}",${key("start")}:${number(at)},${key("end")}:${number(
      at + bytes.length
    )}}`;
    at += bytes.length;
    return entry;
  });
  if (tableEnd !== null) {
    const range = `${key("start")}:${tableEnd},${key("end")}:${tableEnd + 1}`;
    entries.push(`{${key("filename")}:"/content/x",${range}}`);
  }
  const script = `var a=1;loadPackage({${key("files")}:[${entries.join(",")}],${key(
    "remote_package_size"
  )}:${at}});`;
  writeFileSync(join(dir, "index.html"), "<!doctype html><title>game</title>");
  writeFileSync(join(dir, "fixbench.js"), script);
  writeFileSync(join(dir, "fixbench.wasm"), noise(3000, 7));
  writeFileSync(join(dir, "fixbench.data"), Buffer.concat(Object.values(files)));
  return dir;
}

function check(dist, record, ...extra) {
  const run = spawnSync(process.execPath, [checker, "--dist", dist, "--record", record, ...extra], {
    encoding: "utf8",
  });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// The first picture ends at 4000, which closure's table writes 4E3.
const baseFiles = () => ({
  "/content/atlas0.png": noise(4000, 1),
  "/content/atlas.json": Buffer.from('{"pages":["atlas0.png"]}'),
  "/content/scenes/0.json": Buffer.from('{"objects":[]}'.repeat(50)),
  "/content/sounds/Click.ogg": noise(1500, 2),
  "/content/glyphs.png": noise(800, 3),
});

function recordFor(dist, budget) {
  const record = join(dist, "..", `${dist.split("/").pop()}-record.json`);
  writeFileSync(record, JSON.stringify({ budget, total: 0, kinds: {} }));
  assert.equal(check(dist, record, "--write").status, 0);
  return record;
}

describe("download budget", () => {
  it("records the figures by kind, keeping the record's budget", () => {
    const dist = makeSite(baseFiles());
    const record = recordFor(dist, 20000);
    const saved = JSON.parse(readFileSync(record, "utf8"));
    assert.equal(saved.budget, 20000);
    const kinds = ["code", "glue", "page", "art", "sounds", "fonts", "scenes"];
    assert.deepEqual(Object.keys(saved.kinds), kinds);
    assert.ok(saved.kinds.art > 4000 && saved.kinds.art < 4200, `art ${saved.kinds.art}`);
    assert.ok(saved.kinds.scenes < 200, "the scene text compresses");
    const sum = Object.values(saved.kinds).reduce((a, b) => a + b, 0);
    assert.ok(Math.abs(sum - saved.total) < 200, `kinds ${sum} against total ${saved.total}`);
    const again = check(dist, record);
    assert.equal(again.status, 0, again.err);
    assert.match(again.out, /within the budget/);
  });

  it("fails past the budget and names the kinds that grew, most growth first", () => {
    const dist = makeSite(baseFiles());
    const record = recordFor(dist, 1); // budget rewritten below, just above today's total
    const saved = JSON.parse(readFileSync(record, "utf8"));
    writeFileSync(record, JSON.stringify({ ...saved, budget: saved.total + 500 }));
    const grown = {
      ...baseFiles(),
      "/content/atlas0.png": noise(6000, 1), // +2,000 B
      "/content/sounds/Click.ogg": noise(2500, 2), // +1,000 B
    };
    const bigger = makeSite(grown);
    const run = check(bigger, record);
    assert.equal(run.status, 1);
    assert.match(run.err, /over the budget/);
    assert.match(run.err, /grew: art \+2,0\d\d B, sounds \+1,0\d\d B/);
    assert.doesNotMatch(run.err, /scenes|fonts/, "what did not grow is not named");
    // The table lists the grown kinds first as well.
    const kinds = run.out.split("\n").slice(2).map((line) => line.trim().split(/\s+/)[0]);
    assert.deepEqual(kinds.slice(0, 2), ["art", "sounds"]);
  });

  // Each row: a site that cannot be measured, and what the check says.
  const broken = [
    [
      "a table with a hole",
      () => makeSite(baseFiles(), { tableEnd: 1_000_000 }),
      /gap or overlap/,
    ],
    [
      "a script without a table",
      () => {
        const dir = makeSite(baseFiles());
        writeFileSync(join(dir, "fixbench.js"), "var a=1;");
        return dir;
      },
      /no script of the site holds/,
    ],
  ];
  for (const [name, site, message] of broken) {
    it(`fails on ${name}`, () => {
      const dist = site();
      const run = check(dist, join(dist, "none.json"));
      assert.equal(run.status, 1);
      assert.match(run.err, message);
    });
  }

  it("reads the unminified script's quoted table the same way", () => {
    const bare = makeSite(baseFiles());
    const quoted = makeSite(baseFiles(), { quoted: true });
    const record = recordFor(bare, 100000);
    const run = check(quoted, record);
    assert.equal(run.status, 0, run.err);
    for (const kind of ["art", "sounds", "fonts", "scenes", "other"]) {
      assert.doesNotMatch(run.out, new RegExp(`${kind} .*\\+`), `${kind} unchanged`);
    }
  });

  it("is skipped where there is no web build", () => {
    const run = check(join(scratch, "nothing-here"), join(scratch, "none.json"));
    assert.equal(run.status, 77);
    assert.match(run.out, /skipped/);
  });
});

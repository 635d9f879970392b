// The web download's budget: the gzip -9 size of every file the page downloads, summed, must
// stay within the budget kept in web/download-budget.json. Past it, this names what grew
// since the figures recorded there, by kind: the game's code (wasm), its glue (js), the page
// (index.html and the site's other files), and inside the data package and the content packs
// (the sounds and levels that follow the menu) their art, sounds, fonts,
// scenes and other files.
//
//   node web/download_budget.mjs [--dist DIR] [--record FILE]           check (CTest runs this)
//   node web/download_budget.mjs [--dist DIR] [--record FILE] --write   record today's figures
//
// Exit status: 0 within the budget (or recorded), 1 past it or on an error, 77 (CTest's
// "skipped") when there is no web build to measure.
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { extname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const here = fileURLToPath(new URL(".", import.meta.url));
const skipped = 77;
const defaultBudget = 512000;
export const kindOrder = ["code", "glue", "page", "art", "sounds", "fonts", "scenes", "other"];

function options(argv) {
  const out = {
    dist: process.env.FB_WEB_DIST || join(here, "dist"),
    record: join(here, "download-budget.json"),
    write: false,
  };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--dist" && argv[i + 1]) out.dist = argv[++i];
    else if (argv[i] === "--record" && argv[i + 1]) out.record = argv[++i];
    else if (argv[i] === "--write") out.write = true;
    else {
      throw new Error(
        "usage: node web/download_budget.mjs [--dist DIR] [--record FILE] [--write]"
      );
    }
  }
  return out;
}

const gzipLength = (bytes) => gzipSync(bytes, { level: 9 }).length;

function siteKind(name) {
  const ext = extname(name);
  if (ext === ".wasm") return "code";
  if (ext === ".js") return "glue";
  return "page";
}

function dataKind(path) {
  const name = path.replace(/^\/content\//, "");
  const ext = extname(name);
  if (name.startsWith("glyphs")) return "fonts";
  if (name.startsWith("sounds/") || ext === ".ogg" || ext === ".wav") return "sounds";
  if (name.startsWith("scenes/")) return "scenes";
  if ([".png", ".svg", ".webp", ".jpg"].includes(ext) || name.startsWith("atlas")) return "art";
  return "other";
}

// The file packager writes the data package's table of contents into the script that loads
// it: each file's name and byte range, in either quoted or (after closure) bare key form;
// closure writes a round offset such as 690000 as 69E4.
function packageTable(scripts, dataSize) {
  const entry =
    /"?filename"?\s*:\s*"([^"]+)"\s*,\s*"?start"?\s*:\s*(\d+(?:E\d+)?)\s*,\s*"?end"?\s*:\s*(\d+(?:E\d+)?)/g;
  for (const text of scripts) {
    const files = [...text.matchAll(entry)].map((m) => ({
      path: m[1],
      start: Number(m[2]),
      end: Number(m[3]),
    }));
    if (files.length === 0) continue;
    files.sort((a, b) => a.start - b.start);
    let at = 0;
    for (const f of files) {
      if (f.start !== at || f.end < f.start) {
        throw new Error(`the data package's table has a gap or overlap at ${f.path}`);
      }
      at = f.end;
    }
    if (at !== dataSize) {
      throw new Error(`the data package's table covers ${at} B of its ${dataSize} B`);
    }
    return files;
  }
  throw new Error("no script of the site holds the data package's table of files");
}

// The files of a content pack (web/cmake/split_content.mjs): "FBPK", a little-endian u32
// count, per file a u16 path length, the path and a u32 size, then the files' bytes.
export function packTable(pack) {
  if (pack.length < 8 || pack.toString("latin1", 0, 4) !== "FBPK") {
    throw new Error("a .pack file that is not a content pack");
  }
  const count = pack.readUInt32LE(4);
  let at = 8;
  const entries = [];
  for (let i = 0; i < count; ++i) {
    const length = pack.readUInt16LE(at);
    const path = pack.toString("utf8", at + 2, at + 2 + length);
    const size = pack.readUInt32LE(at + 2 + length);
    entries.push({ path, size });
    at += 6 + length;
  }
  return entries.map(({ path, size }) => {
    const start = at;
    at += size;
    if (at > pack.length) throw new Error(`the content pack ends inside ${path}`);
    return { path, start, end: at };
  });
}

// Figures of one build: the total as downloaded (each file gzipped on its own) and the same
// bytes by kind, gzip (`kinds`) and raw (`rawKinds`). Inside the data package each kind's
// files are gzipped together, in package order, so the kinds add up to about the package's
// own gzip size, not exactly.
export function measure(dist) {
  // The .br and .gz copies are other encodings of the files beside them, not more download.
  const names = readdirSync(dist)
    .filter((name) => statSync(join(dist, name)).isFile() && !/\.(br|gz)$/.test(name))
    .sort();
  const kinds = {};
  const rawKinds = {};
  const add = (kind, raw, gzip) => {
    kinds[kind] = (kinds[kind] || 0) + gzip;
    rawKinds[kind] = (rawKinds[kind] || 0) + raw;
  };
  let total = 0;
  let rawTotal = 0;
  const scripts = [];
  const packages = [];
  for (const name of names) {
    const bytes = readFileSync(join(dist, name));
    const gzip = gzipLength(bytes);
    total += gzip;
    rawTotal += bytes.length;
    if (extname(name) === ".data") packages.push({ bytes });
    else if (extname(name) === ".pack") packages.push({ bytes, table: packTable(bytes) });
    else add(siteKind(name), bytes.length, gzip);
    if (extname(name) === ".js") scripts.push(bytes.toString("latin1"));
  }
  for (const { bytes: data, table } of packages) {
    const byKind = {};
    for (const f of table || packageTable(scripts, data.length)) {
      (byKind[dataKind(f.path)] ||= []).push(data.subarray(f.start, f.end));
    }
    for (const [kind, parts] of Object.entries(byKind)) {
      const joined = Buffer.concat(parts);
      add(kind, joined.length, gzipLength(joined));
    }
  }
  return { total, rawTotal, kinds, rawKinds };
}

const bytes = (n) => `${n.toLocaleString("en-US")} B`;
const signed = (n) => (n > 0 ? `+${bytes(n)}` : n < 0 ? `-${bytes(-n)}` : "±0 B");

// The kinds that grew since the record come first, most growth first; then the rest in their
// usual order.
export function compare(now, record) {
  const names = [...new Set([...kindOrder, ...Object.keys(now.kinds)])].filter(
    (k) => k in now.kinds || k in record.kinds
  );
  const rows = names.map((kind) => {
    const was = record.kinds[kind] || 0;
    const is = now.kinds[kind] || 0;
    return { kind, was, is, growth: is - was };
  });
  const grew = rows.filter((r) => r.growth > 0).sort((a, b) => b.growth - a.growth);
  const rest = rows.filter((r) => r.growth <= 0);
  return { grew, rows: [...grew, ...rest] };
}

function table(rows) {
  const lines = ["  kind       gzip now       recorded       change"];
  for (const r of rows) {
    lines.push(
      `  ${r.kind.padEnd(8)}${bytes(r.is).padStart(14)}${bytes(r.was).padStart(15)}` +
        `${signed(r.growth).padStart(13)}`
    );
  }
  return lines.join("\n");
}

function main() {
  const opts = options(process.argv.slice(2));
  if (!existsSync(join(opts.dist, "index.html"))) {
    console.log(`download budget skipped: no web build in ${opts.dist} (run web/build.sh)`);
    return skipped;
  }
  const now = measure(opts.dist);
  const old = existsSync(opts.record) ? JSON.parse(readFileSync(opts.record, "utf8")) : null;
  const budget = (old && old.budget) || defaultBudget;
  if (opts.write) {
    const kinds = Object.fromEntries(
      [...new Set([...kindOrder, ...Object.keys(now.kinds)])]
        .filter((k) => k in now.kinds)
        .map((k) => [k, now.kinds[k]])
    );
    const record = {
      about: "gzip -9 of each file the page downloads; node web/download_budget.mjs --write",
      budget,
      total: now.total,
      kinds,
    };
    writeFileSync(opts.record, JSON.stringify(record, null, 2) + "\n");
    console.log(`recorded ${bytes(now.total)} (budget ${bytes(budget)}) in ${opts.record}`);
    return 0;
  }
  if (!old) {
    console.error(`no record in ${opts.record}: make one with --write`);
    return 1;
  }
  const { grew, rows } = compare(now, old);
  console.log(`web download ${opts.dist}: ${bytes(now.total)} gzip (recorded ${bytes(old.total)})`);
  console.log(table(rows));
  if (now.total <= budget) {
    console.log(`within the budget: ${bytes(now.total)} of ${bytes(budget)}`);
    return 0;
  }
  const what = grew.length
    ? grew.map((r) => `${r.kind} ${signed(r.growth)}`).join(", ")
    : "nothing since the record, which is past the budget too";
  console.error(
    `over the budget: ${bytes(now.total)} > ${bytes(budget)} by ${bytes(now.total - budget)}; ` +
      `grew: ${what}`
  );
  return 1;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  try {
    process.exitCode = main();
  } catch (error) {
    console.error(`download budget: ${error.message}`);
    process.exitCode = 1;
  }
}

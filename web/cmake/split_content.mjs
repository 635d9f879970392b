// Splits the gathered web content into the first download and the packs that follow it.
//
//   node split_content.mjs --from DIR --first DIR --packs DIR --stamp FILE
//                          --first-scenes menu,loading,selection [--first-sounds music/menu]
//
// The first download (a folder that becomes the data package) holds what the menu draws and
// plays: the project, the atlas layout, the clips, the glyphs, the scenes named by
// --first-scenes with the shared templates, every art folder that is not a level's, and the
// sounds named by --first-sounds (none when not given). Each other scene file scenes/<name>.json goes with its art
// folder art/<name>/ into the pack <name>.pack, and the other sounds into sounds.pack. The
// first download lists what the packs bring in later.txt ("<pack> <path>" a line, in the
// order the page fetches them: the sounds, then the levels in build order).
//
// A pack is "FBPK", a little-endian u32 count, per file a u16 path length, the path and a u32
// size, then the files' bytes (platform/device/web/content_packs.h reads it). The stamp is
// touched only when the first download changed, so the game is linked again only then.
import { createHash } from "node:crypto";
import {
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  rmSync,
  statSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync, inflateSync } from "node:zlib";

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ["from", "first", "packs", "stamp", "first-scenes"]) {
    if (!(name in options)) throw new Error(`--${name} is missing`);
  }
  return options;
}

function listFiles(root, under = "") {
  const out = [];
  for (const entry of readdirSync(join(root, under), { withFileTypes: true })) {
    const path = under ? `${under}/${entry.name}` : entry.name;
    if (entry.isDirectory()) out.push(...listFiles(root, path));
    else if (entry.isFile()) out.push(path);
  }
  return out.sort();
}

export function makePack(files) {
  const table = [];
  for (const { path, bytes } of files) {
    const name = Buffer.from(path, "utf8");
    const head = Buffer.alloc(6);
    head.writeUInt16LE(name.length, 0);
    head.writeUInt32LE(bytes.length, 2);
    table.push(head.subarray(0, 2), name, head.subarray(2));
  }
  const top = Buffer.alloc(8);
  top.write("FBPK", 0, "latin1");
  top.writeUInt32LE(files.length, 4);
  return Buffer.concat([top, ...table, ...files.map((f) => f.bytes)]);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// The same PNG with its pixels deflated at zlib's strongest setting (the glyph atlas comes
// from its baker at a quicker one), or the PNG as it was when that is no smaller. The picture
// is untouched: the same rows, filters and chunks.
export function smallerPng(png) {
  const chunks = [];
  for (let at = 8; at + 12 <= png.length; ) {
    const length = png.readUInt32BE(at);
    chunks.push({ type: png.toString("latin1", at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  const idat = chunks.filter((c) => c.type === "IDAT");
  if (idat.length === 0) return png;
  const pixels = deflateSync(inflateSync(Buffer.concat(idat.map((c) => c.data))), {
    level: 9,
    memLevel: 9,
  });
  const out = [png.subarray(0, 8)];
  let wrote = false;
  for (const chunk of chunks) {
    if (chunk.type === "IDAT" && wrote) continue;
    const data = chunk.type === "IDAT" ? pixels : chunk.data;
    wrote ||= chunk.type === "IDAT";
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(chunk.type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    out.push(head, data, crc);
  }
  const smaller = Buffer.concat(out);
  return smaller.length < png.length ? smaller : png;
}

// Writes `bytes` unless the file already holds them; whether it wrote.
function writeIfChanged(path, bytes) {
  if (existsSync(path)) {
    const old = readFileSync(path);
    if (old.equals(bytes)) return false;
  }
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return true;
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  const firstScenes = new Set(options["first-scenes"].split(","));
  const firstSounds = new Set((options["first-sounds"] || "").split(",").filter(Boolean));
  const project = JSON.parse(readFileSync(join(options.from, "project.json"), "utf8"));
  const levels = project.scenes
    .map((file) => /^scenes\/([^/]+)\.json$/.exec(file))
    .filter((match) => match && !firstScenes.has(match[1]))
    .map((match) => match[1]);

  const packOf = (path) => {
    for (const level of levels) {
      if (path === `scenes/${level}.json` || path.startsWith(`art/${level}/`)) return level;
    }
    const sound = /^sounds\/(.+)\.(ogg|wav|txt)$/.exec(path);
    if (sound && !firstSounds.has(sound[1])) return "sounds";
    return null;
  };

  const packs = new Map([["sounds", []], ...levels.map((level) => [level, []])]);
  const first = [];
  for (const path of listFiles(options.from)) {
    const pack = packOf(path);
    if (pack) packs.get(pack).push(path);
    else first.push(path);
  }

  const later = [];
  mkdirSync(options.packs, { recursive: true });
  for (const [name, paths] of packs) {
    if (paths.length === 0) continue;
    const files = paths.map((path) => ({ path, bytes: readFileSync(join(options.from, path)) }));
    writeIfChanged(join(options.packs, `${name}.pack`), makePack(files));
    for (const path of paths) later.push(`${name} ${path}\n`);
  }
  for (const stale of readdirSync(options.packs)) {
    if (!packs.has(stale.replace(/\.pack$/, "")) || packs.get(stale.replace(/\.pack$/, "")).length === 0)
      rmSync(join(options.packs, stale), { force: true, recursive: true });
  }

  let changed = false;
  const wanted = new Set([...first, "later.txt"]);
  mkdirSync(options.first, { recursive: true });
  for (const old of listFiles(options.first)) {
    if (!wanted.has(old)) {
      rmSync(join(options.first, old));
      changed = true;
    }
  }
  for (const path of first) {
    let bytes = readFileSync(join(options.from, path));
    if (path.endsWith(".png")) bytes = smallerPng(bytes);
    changed = writeIfChanged(join(options.first, path), bytes) || changed;
  }
  changed = writeIfChanged(join(options.first, "later.txt"), Buffer.from(later.join(""))) || changed;

  if (changed || !existsSync(options.stamp)) {
    writeFileSync(options.stamp, createHash("sha1").update(later.join("")).digest("hex") + "\n");
    const now = new Date();
    utimesSync(options.stamp, now, now);
    const size = (paths) => paths.reduce((sum, p) => sum + statSync(join(options.from, p)).size, 0);
    process.stdout.write(
      `Web data: ${first.length} files (${size(first)} B) first, ` +
        `${[...packs.values()].filter((p) => p.length).length} packs after\n`
    );
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();

// Serves the web build (web/dist) as static files.
//
//   node web/serve.mjs [--port N] [--dir DIST] [--lan]
//
// Listens on 127.0.0.1 only, unless --lan is given: then on every interface, so a phone on the
// same network can open one of the addresses printed. Files are sent compressed when the
// browser accepts it: the build's brotli or gzip copy beside the file where there is one, else
// gzip made here; with the types browsers insist on (application/wasm for streaming).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const here = fileURLToPath(new URL(".", import.meta.url));

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
};

// Compressed copies, made on first request and kept while the file is unchanged.
const gzipped = new Map();

function usage() {
  return "usage: node web/serve.mjs [--port N] [--dir DIST] [--lan]\n";
}

export function parseArguments(argv) {
  const options = { port: 8080, dir: join(here, "dist"), lan: false };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === "--lan") {
      options.lan = true;
    } else if (arg === "--port" && i + 1 < argv.length && /^\d+$/.test(argv[i + 1])) {
      options.port = Number(argv[++i]);
    } else if (arg === "--dir" && i + 1 < argv.length) {
      options.dir = resolve(argv[++i]);
    } else if (arg === "--help" || arg === "-h") {
      options.help = true;
    } else {
      throw new Error(`unknown option ${arg}\n${usage()}`);
    }
  }
  if (options.port > 65535) throw new Error("--port wants a number from 0 to 65535");
  return options;
}

// The page's own Content-Security-Policy (the build writes it into index.html), sent as a
// header with every file, and with what only a header can say: no other site may frame the
// game. Read again when the page changes.
const policies = new Map();
async function policyOf(root) {
  const page = join(root, "index.html");
  let key;
  try {
    const info = await stat(page);
    key = `${page}:${info.mtimeMs}:${info.size}`;
  } catch {
    return "default-src 'none'";
  }
  let policy = policies.get(key);
  if (!policy) {
    const text = await readFile(page, "utf8");
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(text);
    // A page without one is served under the strictest policy rather than none.
    policy = (meta ? meta[1] : "default-src 'none'") + "; frame-ancestors 'none'";
    policies.set(key, policy);
  }
  return policy;
}

// The build's own compressed copy of a file (file.br, file.gz: web/cmake/precompress.mjs),
// when the browser takes that encoding and the copy is not older than the file.
async function precompressed(file, info, accepted) {
  for (const [encoding, ext] of [
    ["br", ".br"],
    ["gzip", ".gz"],
  ]) {
    if (!new RegExp(`\\b${encoding}\\b`).test(accepted)) continue;
    try {
      const copy = await stat(file + ext);
      if (copy.isFile() && copy.mtimeMs >= info.mtimeMs) {
        return { encoding, body: await readFile(file + ext) };
      }
    } catch {
      // no copy: compressed here instead
    }
  }
  return null;
}

async function send(request, response, root) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (path.endsWith("/")) path += "index.html";
  const file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(403).end();
    return;
  }
  let info;
  try {
    info = await stat(file);
  } catch {
    info = null;
  }
  if (!info || !info.isFile()) {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const type = types[extname(file)] || "application/octet-stream";
  // The page names the game's files with their checksum (?v=), so those may be kept; the rest
  // (the page, the service worker, the manifest and its icons) is checked anew at every use.
  const versioned = new URL(request.url, "http://localhost").searchParams.has("v");
  const headers = {
    "Content-Security-Policy": await policyOf(root),
    "Content-Type": type,
    "Cache-Control": versioned ? "max-age=3600" : "no-cache",
    "X-Content-Type-Options": "nosniff",
    Vary: "Accept-Encoding",
  };
  let body;
  const accepted = request.headers["accept-encoding"] || "";
  const acceptsGzip = /\bgzip\b/.test(accepted);
  const copy = await precompressed(file, info, accepted);
  if (copy) {
    body = copy.body;
    headers["Content-Encoding"] = copy.encoding;
  } else if (acceptsGzip && type !== "image/png") {
    const key = `${file}:${info.mtimeMs}:${info.size}`;
    body = gzipped.get(key);
    if (!body) {
      body = gzipSync(await readFile(file), { level: 9 });
      gzipped.set(key, body);
    }
    headers["Content-Encoding"] = "gzip";
  } else {
    body = await readFile(file);
  }
  headers["Content-Length"] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === "HEAD" ? undefined : body);
}

// Starts serving `dir`; resolves to { server, url } once listening.
export function serve({ dir, port = 0, lan = false }) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    send(request, response, root).catch((error) => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
      console.error(`serve: ${request.url}: ${error.message}`);
    });
  });
  const host = lan ? "0.0.0.0" : "127.0.0.1";
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolvePromise({ server, url: `http://127.0.0.1:${address.port}/`, port: address.port });
    });
  });
}

function lanAddresses(port) {
  const out = [];
  for (const entries of Object.values(networkInterfaces())) {
    for (const entry of entries || []) {
      if (entry.family === "IPv4" && !entry.internal) out.push(`http://${entry.address}:${port}/`);
    }
  }
  return out;
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    process.stderr.write(`serve: ${error.message}\n`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(usage());
    return;
  }
  try {
    await stat(join(options.dir, "index.html"));
  } catch {
    process.stderr.write(`serve: ${options.dir} has no index.html; run web/build.sh first\n`);
    process.exit(1);
  }
  const { url, port } = await serve(options);
  process.stdout.write(`Fixbench is served at ${url}\n`);
  if (options.lan) {
    const addresses = lanAddresses(port);
    if (addresses.length) {
      process.stdout.write("On a phone on the same network, open one of:\n");
      for (const address of addresses) process.stdout.write(`  ${address}\n`);
    } else {
      process.stdout.write("No network address found besides loopback.\n");
    }
  }
  process.stdout.write("Stop with Ctrl+C.\n");
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    process.stderr.write(`serve: ${error.message}\n`);
    process.exit(1);
  });
}

// A static server for the built site on 127.0.0.1, for scripts/play --web and the browser tests.
//   node serve.mjs SITE [PORT]   serves until stopped, with a line giving the address
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".css": "text/css", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".woff2": "font/woff2", ".ogg": "audio/ogg", ".png": "image/png",
};

// Text and WebAssembly go gzipped to a browser that takes it, as a static host sends them; the
// sounds and fonts are compressed already.
const compressible = new Set([".html", ".js", ".wasm", ".css", ".json", ".webmanifest", ".svg"]);
const gzipped = new Map();  // file -> {mtimeMs, bytes}

function gzipOf(file, mtimeMs) {
  let kept = gzipped.get(file);
  if (!kept || kept.mtimeMs !== mtimeMs) gzipped.set(file, kept = { mtimeMs, bytes: gzipSync(readFileSync(file)) });
  return kept.bytes;
}

// Serves `site` at `port` (0: any free one). `log` gathers the paths asked for; the paths in
// `refused` (a Set the caller may change) are answered 404, as a broken host would.
export async function serve(site, port = 0, refused = new Set()) {
  site = resolve(site);
  const log = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    log.push(path);
    if (refused.has(path)) return res.writeHead(404).end();
    const file = normalize(join(site, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(site)) return res.writeHead(403).end();
    try {
      const stat = statSync(file);
      if (!stat.isFile()) throw new Error("not a file");
      const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache",
                        "Vary": "Accept-Encoding" };
      if (compressible.has(extname(file)) && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        res.writeHead(200, { ...headers, "Content-Encoding": "gzip" });
        return res.end(gzipOf(file, stat.mtimeMs));
      }
      res.writeHead(200, headers);
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok, fail) => server.once("error", fail).listen(port, "127.0.0.1", ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, log, refused, close: () => new Promise((ok) => { server.closeAllConnections?.(); server.close(ok); }) };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port] = process.argv.slice(2);
  const s = await serve(site, Number(port || 0));
  console.log(`Redox Quest is served at ${s.url} (Ctrl-C stops it)`);
}

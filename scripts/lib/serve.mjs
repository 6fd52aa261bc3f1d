// A static file server for the web build, bound to the loopback address only. Files are sent
// compressed when the browser accepts it, as any real host would, so sizes measured through it are
// what a player downloads: the build's own brotli or gzip copy (FILE.br, FILE.gz) where one is as
// new as the file, else gzip made on the spot.
//
//   node scripts/lib/serve.mjs FOLDER [PORT]   (PORT 0: any free port; prints the address)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

// Which encodings the request accepts, by name; "q=0" refuses one.
function accepted(header) {
  const names = new Set();
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

// The build's compressed copy of a file, if there is one no older than the file itself.
async function precompressed(file, suffix) {
  try {
    const [original, copy] = await Promise.all([stat(file), stat(file + suffix)]);
    return copy.mtimeMs >= original.mtimeMs ? await readFile(file + suffix) : null;
  } catch {
    return null;
  }
}

// Resolves to { server, url } once listening.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    // Nothing outside the page's folder, however the path is spelled.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404, { "content-type": "text/plain" }).end("not found\n");
      return;
    }
    const headers = {
      "content-type": kTypes[extname(file)] || "application/octet-stream",
      "cache-control": "no-cache",
      vary: "accept-encoding",
    };
    const encodings = accepted(request.headers["accept-encoding"]);
    for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      const copy = encodings.has(name) ? await precompressed(file, suffix) : null;
      if (copy) {
        body = copy;
        headers["content-encoding"] = name;
        break;
      }
    }
    if (!headers["content-encoding"] && encodings.has("gzip")) {
      body = gzipSync(body, { level: 9 });
      headers["content-encoding"] = "gzip";
    }
    headers["content-length"] = body.length;
    response.writeHead(200, headers).end(body);
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node scripts/lib/serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  serve(folder, port === undefined ? 8080 : Number(port)).then(
    ({ url }) => console.log(`Deskforge is served on ${url} (this machine only; Ctrl-C stops it)`),
    (error) => {
      console.error(`cannot serve ${folder}: ${error.message}`);
      process.exit(1);
    },
  );
}

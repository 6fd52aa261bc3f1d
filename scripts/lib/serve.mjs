// A static file server for the web build, bound to the loopback address only. Files are sent
// gzip-compressed when the browser accepts it, as any real host would, so sizes measured through it
// are what a player downloads.
//
//   node scripts/lib/serve.mjs FOLDER [PORT]   (PORT 0: any free port; prints the address)
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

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
    };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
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

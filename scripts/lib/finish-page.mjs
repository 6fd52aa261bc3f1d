// The web build's last step, after emscripten has linked the page and the icons are drawn: names the
// build by a hash of everything the player downloads, writes that name and the files' sizes into
// the page (its loading bar counts bytes against them) and into the service worker (which caches
// the build under that name), and writes the brotli and gzip copies that scripts/play --web serves.
//
//   node scripts/lib/finish-page.mjs PAGE_FOLDER TEMPLATE_FOLDER
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [page, templates] = process.argv.slice(2);
if (!page || !templates) {
  console.error("usage: node scripts/lib/finish-page.mjs PAGE_FOLDER TEMPLATE_FOLDER");
  process.exit(2);
}

const kHtmlBuild = /(<script id="deskforge-build" type="application\/json">)[^<]*(<\/script>)/;
const kWorkerBuild = /\/\*build\*\/[^]*?\/\*build\*\//;

function mustReplace(text, pattern, by, where) {
  if (!pattern.test(text)) throw new Error(`${where} has no build block to fill`);
  return text.replace(pattern, by);
}

copyFileSync(join(templates, "manifest.webmanifest"), join(page, "manifest.webmanifest"));
// The page as emscripten wrote it, its build block back to the template's, so that running this
// twice names the same build.
const html = mustReplace(readFileSync(join(page, "index.html"), "utf8"), kHtmlBuild, "$1{}$2", "index.html");
const worker = readFileSync(join(templates, "sw.js"), "utf8");
const downloads = ["index.js", "index.wasm", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
const hash = createHash("sha256").update(html).update(worker);
for (const file of downloads) hash.update(file).update(readFileSync(join(page, file)));
const version = hash.digest("hex").slice(0, 16);

// The script and the game carry the build in their address, so that no cache between the server and
// the player can hand an older one to this page.
const sizes = {};
for (const file of ["index.js", "index.wasm"]) sizes[file] = readFileSync(join(page, file)).length;
const build = JSON.stringify({ version, sizes });
writeFileSync(join(page, "index.html"), html.replace(kHtmlBuild, `$1${build}$2`));
const files = ["index.html", `index.js?v=${version}`, `index.wasm?v=${version}`, "manifest.webmanifest",
               "icon-192.png", "icon-512.png"];
writeFileSync(join(page, "sw.js"),
              mustReplace(worker, kWorkerBuild, JSON.stringify({ version, files }), "sw.js"));

for (const file of ["index.html", "index.js", "index.wasm", "sw.js", "manifest.webmanifest"]) {
  const bytes = readFileSync(join(page, file));
  writeFileSync(join(page, file + ".br"), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
  writeFileSync(join(page, file + ".gz"), gzipSync(bytes, { level: 9 }));
}
console.log(`finish-page: build ${version} in ${page}`);

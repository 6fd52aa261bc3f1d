// The page as a phone app: what it says while the game downloads and when it cannot run, the
// install that starts with no network, and what a screen reader hears. The page is the real
// build, served from a copy where a test must change the files or the server.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, get } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { launch, openGame, pageFolder } from "./harness.mjs";
import { serve } from "../../scripts/lib/serve.mjs";

let env;
const scratch = [];
before(async () => {
  env = await launch();
});
after(async () => {
  await env?.close();
  for (const folder of scratch) rmSync(folder, { recursive: true, force: true });
});

// A copy of the built page that a test may change.
function pageCopy() {
  const folder = mkdtempSync(join(tmpdir(), "deskforge-page-"));
  scratch.push(folder);
  cpSync(pageFolder, folder, { recursive: true });
  return folder;
}

function buildOf(html) {
  return JSON.parse(/<script id="deskforge-build" type="application\/json">([^<]*)<\/script>/.exec(html)[1]);
}

// One GET on the loopback server: status, headers and the body as sent.
function fetchRaw(url, headers = {}) {
  return new Promise((done, failed) => {
    get(url, { headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on("error", failed);
  });
}

async function until(page, line, expected, timeout = 10000) {
  await page.waitForFunction(([l, e]) => window.Module.deskforgeConsole(l) === e, [line, expected], { timeout, polling: 50 });
}

const ready = { timeout: 20000 };

test("the manifest installs the game with its own icons, and the server sends the build's brotli and gzip copies", async () => {
  const manifest = JSON.parse(readFileSync(join(pageFolder, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "Deskforge");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "any");
  assert.equal(manifest.start_url, "./");
  for (const size of [192, 512]) {
    const icons = manifest.icons.filter((icon) => icon.sizes === `${size}x${size}`);
    assert.deepEqual(icons.map((icon) => icon.purpose).sort(), ["any", "maskable"]);
    const png = readFileSync(join(pageFolder, icons[0].src));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icons[0].src);
  }

  const wasm = readFileSync(join(pageFolder, "index.wasm"));
  const cases = [
    { accept: "gzip, deflate, br", encoding: "br", decode: brotliDecompressSync },
    { accept: "gzip;q=1.0, br;q=0", encoding: "gzip", decode: gunzipSync },
    { accept: "identity", encoding: undefined, decode: (body) => body },
  ];
  for (const { accept, encoding, decode } of cases) {
    const answer = await fetchRaw(`${env.url}index.wasm?v=anything`, { "accept-encoding": accept });
    assert.equal(answer.status, 200, accept);
    assert.equal(answer.headers["content-encoding"], encoding, accept);
    assert.equal(answer.headers["content-type"], "application/wasm", accept);
    assert.match(answer.headers.vary, /accept-encoding/);
    assert.ok(decode(answer.body).equals(wasm), `the body sent for ${accept} is not the game`);
  }
  assert.ok((await fetchRaw(`${env.url}index.wasm`, { "accept-encoding": "br" })).body.length < wasm.length * 0.45);
  assert.equal((await fetchRaw(`${env.url}manifest.webmanifest`)).headers["content-type"], "application/manifest+json");

  const game = await openGame(env);
  assert.match(await game.page.evaluate(() => document.querySelector('link[rel="manifest"]').href), /manifest\.webmanifest$/);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("loaded once, the game is installable, starts and reaches the office with no network, and a new build replaces the cache", async () => {
  const folder = pageCopy();
  let { server, url } = await serve(folder, 0);
  const port = new URL(url).port;
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  const cacheNames = () => page.evaluate(() => caches.keys());
  const built = buildOf(readFileSync(join(folder, "index.html"), "utf8")).version;
  try {
    await page.goto(`${url}?seed=7`);
    await page.waitForFunction(() => window.Module.deskforgeReady === true, null, ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, ready);
    assert.deepEqual(await cacheNames(), [`deskforge-${built}`]);
    const kept = await page.evaluate((name) => caches.open(name).then((c) => c.keys()).then((r) => r.map((q) => new URL(q.url).pathname + new URL(q.url).search)), `deskforge-${built}`);
    // Chromium's own judgement of the install: nothing against it but the tests' private window.
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send("Page.getAppManifest")).errors, []);
    const against = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors.map((e) => e.errorId);
    assert.deepEqual(against.filter((id) => id !== "in-incognito"), []);
    for (const file of ["/index.html", `/index.js?v=${built}`, `/index.wasm?v=${built}`, "/manifest.webmanifest", "/icon-192.png", "/icon-512.png"])
      assert.ok(kept.includes(file), `${file} is not kept: ${kept}`);

    // No server at all, and the browser offline.
    await new Promise((done) => server.close(done));
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.Module.deskforgeReady === true, null, ready);
    await page.evaluate(() => window.Module.deskforgeConsole("click StartBusiness"));
    await until(page, "scene", "Office1");

    // The next build on the same address: a new worker takes over and leaves only its own cache.
    const next = "0123456789abcdef";
    for (const file of ["index.html", "sw.js"]) {
      writeFileSync(join(folder, file), readFileSync(join(folder, file), "utf8").replaceAll(built, next));
      rmSync(join(folder, file + ".br"));
      rmSync(join(folder, file + ".gz"));
    }
    ({ server } = await serve(folder, Number(port)));
    await context.setOffline(false);
    await page.reload();
    for (const start = Date.now(); ; await page.waitForTimeout(100)) {
      const names = await cacheNames();
      if (names.length === 1 && names[0] === `deskforge-${next}`) break;
      assert.ok(Date.now() - start < 20000, `the new build did not replace the cache: ${names}`);
    }
    await page.reload();
    await page.waitForFunction(() => window.Module.deskforgeReady === true, null, ready);
    assert.equal(await page.evaluate(() => JSON.parse(document.getElementById("deskforge-build").textContent).version), next);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
  }
});

test("the loading screen counts the bytes, then says Starting..., and the console answers null until the game is ready", async () => {
  // A server that sends half of the game and holds the rest until the test lets it go.
  let release;
  const held = new Promise((done) => { release = done; });
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
    let body;
    try {
      body = readFileSync(join(pageFolder, path));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const type = path.endsWith(".html") ? "text/html" : path.endsWith(".wasm") ? "application/wasm" : "application/octet-stream";
    response.writeHead(200, { "content-type": type, "content-length": body.length, "cache-control": "no-store" });
    if (path !== "index.wasm") return response.end(body);
    response.write(body.subarray(0, body.length >> 1));
    held.then(() => response.end(body.subarray(body.length >> 1)));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.loadingTexts = [];
      document.addEventListener("DOMContentLoaded", () => {
        const text = document.getElementById("loading-text");
        new MutationObserver(() => window.loadingTexts.push(text.textContent)).observe(text, { childList: true, characterData: true, subtree: true });
      });
    });
    const sizes = buildOf(readFileSync(join(pageFolder, "index.html"), "utf8")).sizes;
    const half = sizes["index.wasm"] >> 1;
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=7`, { waitUntil: "domcontentloaded" });
    await page.waitForFunction((n) => Number(document.getElementById("loading-bar").value) >= n, sizes["index.js"] + half, ready);
    const bar = await page.evaluate(() => [document.getElementById("loading-bar").value, document.getElementById("loading-bar").max]);
    assert.ok(bar[0] < bar[1], `the bar is full with half the game: ${bar}`);
    assert.equal(bar[1], sizes["index.js"] + sizes["index.wasm"]);
    const mb = (n) => (n / 1e6).toFixed(1);
    assert.equal(await page.locator("#loading-bytes").innerText(), `${mb(sizes["index.js"] + half)} of ${mb(bar[1])} MB`);
    assert.ok(await page.locator("#loading").isVisible());
    assert.equal(await page.evaluate(() => window.Module.deskforgeConsole("scene")), null);
    assert.equal(await page.evaluate(() => Promise.race([window.Module.deskforgeWhenReady.then(() => "ready"), new Promise((d) => setTimeout(d, 200, "waiting"))])), "waiting");

    release();
    assert.equal(await page.evaluate(() => window.Module.deskforgeWhenReady.then(() => window.Module.deskforgeConsole("scene"))), "HomeScene");
    assert.equal(await page.locator("#loading").isVisible(), false);
    assert.deepEqual(await page.evaluate(() => window.loadingTexts.filter((t) => t === "Starting...")), ["Starting..."]);
  } finally {
    await context.close();
    server.close();
  }
});

test("a game file that does not arrive gets a screen with a retry, and the retry starts the game once it is there", async () => {
  const folder = pageCopy();
  for (const file of ["index.wasm", "index.wasm.br", "index.wasm.gz"]) rmSync(join(folder, file));
  const { server, url } = await serve(folder, 0);
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const page = await context.newPage();
    await page.goto(`${url}?seed=7`);
    await page.locator("#retry").waitFor({ state: "visible" });
    assert.match(await page.locator("#failed").innerText(), /Deskforge could not be downloaded[^]*Check that you are online/);
    assert.match(await page.locator("#failed-why").innerText(), /index\.wasm: the server answered 404/);
    assert.equal(await page.locator("#loading").isVisible(), false);
    assert.equal(await page.evaluate(() => Boolean(window.Module.calledRun)), false);

    cpSync(join(pageFolder, "index.wasm"), join(folder, "index.wasm"));
    await page.locator("#retry").click();
    await page.waitForFunction(() => window.Module.deskforgeReady === true, null, ready);
    assert.equal(await page.evaluate(() => window.Module.deskforgeConsole("scene")), "HomeScene");
    assert.equal(await page.locator("#failed").isVisible(), false);
  } finally {
    await context.close();
    server.close();
  }
});

test("a browser without WebGL2 is told what to try, and nothing of the game is downloaded", async () => {
  const context = await env.browser.newContext({ viewport: { width: 412, height: 915 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    const asked = [];
    page.on("request", (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(`${env.url}?seed=7`);
    await page.locator("#nogl").waitFor({ state: "visible" });
    const said = await page.locator("#nogl").innerText();
    assert.match(said, /This browser cannot draw Deskforge/);
    assert.match(said, /hardware acceleration/);
    assert.match(said, /recent Chrome, Edge, Firefox or Safari/);
    assert.equal(await page.evaluate(() => window.Module.deskforgeWhenReady.then(() => "ready", () => "refused")), "refused");
    assert.equal(await page.locator("#loading").isVisible(), false);
    assert.equal(await page.evaluate(() => window.Module.deskforgeConsole("scene")), null);
    assert.deepEqual(asked.filter((path) => path.startsWith("/index.")), []);
  } finally {
    await context.close();
  }
});

test("a crash shows a reload and the game's last log lines to copy, and the reload plays on", async () => {
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 } });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const game = await openGame(env, { context });
  // A real fault inside the game: a key name read from an address past its memory.
  await game.page.evaluate(() => setTimeout(() => window.Module._deskforge_key(-16), 0));
  await game.page.locator("#crash").waitFor({ state: "visible" });
  assert.equal(await game.page.locator("#crash-title").innerText(), "Deskforge stopped working");
  const log = await game.page.locator("#crash-log").inputValue();
  assert.match(log, /memory access out of bounds/);
  assert.equal(await game.console("scene"), null);
  await game.page.locator("#copy-log").click();
  assert.equal(await game.page.evaluate(() => navigator.clipboard.readText()), log);

  await game.page.locator("#reload").click();
  await game.page.waitForFunction(() => window.Module && window.Module.deskforgeReady === true, null, ready);
  assert.equal(await game.page.locator("#crash").isVisible(), false);
  assert.equal(await game.console("scene"), "HomeScene");
  await context.close();
});

test("a screen reader finds the named game and hears every refused purchase and each dialog as it appears", async () => {
  const game = await openGame(env, {
    init: () => {
      // Every text the live region is given, in order, as a screen reader would be told it.
      window.heard = [];
      document.addEventListener("DOMContentLoaded", () => {
        const region = document.getElementById("announcer");
        new MutationObserver(() => region.textContent && window.heard.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
      });
    },
  });
  const { page } = game;
  assert.equal(await page.getByRole("application", { name: "Deskforge, a game studio in a 3D office" }).count(), 1);
  assert.equal(await page.locator("#announcer").getAttribute("aria-live"), "polite");

  assert.equal(await game.console("set int Revenue 10"), "");
  assert.equal(await game.console("click StartBusiness"), "");
  await until(page, "scene", "Office1");
  await page.evaluate(() => { window.heard.length = 0; });
  for (let i = 0; i < 2; ++i) {
    assert.equal(await game.console("click ShowInventory"), "");
    await until(page, "active InventorySlidingPanel", "1");
    assert.equal(await game.console("click PurchaseDeskButton"), "");
    await page.waitForFunction((n) => window.heard.length === n, i + 1, { timeout: 5000 });
  }
  assert.deepEqual(await page.evaluate(() => window.heard), ["Coins are less. Can not purchase this", "Coins are less. Can not purchase this"]);
  assert.equal(await page.locator("#announcer").innerText(), "Coins are less. Can not purchase this");

  assert.equal(await game.console("click BackButton"), "");
  await page.waitForFunction(() => window.heard.at(-1) === "Leave the office?", null, { timeout: 5000 });
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

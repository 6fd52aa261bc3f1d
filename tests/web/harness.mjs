// The browser tests' fixture: the built page served on the loopback address and Debian's chromium
// driven headless through Playwright, with SwiftShader for WebGL2.
import assert from "node:assert/strict";
import { chromium } from "playwright-core";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../scripts/lib/serve.mjs";

export const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const pageFolder = process.env.DESKFORGE_WEB_PAGE || join(root, "build", "web");

export function chromiumPath() {
  for (const path of [process.env.DESKFORGE_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (path && existsSync(path)) return path;
  throw new Error("no chromium found; run scripts/setup web");
}

export async function launch() {
  if (!existsSync(join(pageFolder, "index.html")))
    throw new Error(`${pageFolder}/index.html is missing; run scripts/build-web`);
  const { server, url } = await serve(pageFolder, 0);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium no longer falls back to SwiftShader by itself; WebGL2 needs it on a machine without a GPU.
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A fresh page of the game (its own localStorage unless a context is given), with every console
// error and page error collected, waiting for the first frame.
// Software WebGL pays for every pixel, so the tests play on a small screen unless they ask.
export async function openGame(env, { context, touch = true, size = { width: 640, height: 360 }, query = "seed=7", init } = {}) {
  const ctx = context || (await env.browser.newContext({ viewport: size, hasTouch: touch, isMobile: false }));
  const page = await ctx.newPage();
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  if (init) await page.addInitScript(init);
  await page.goto(`${env.url}?${query}`);
  await page.waitForFunction(() => window.Module && window.Module.deskforgeReady === true, null, { timeout: 20000 });
  return {
    page,
    context: ctx,
    errors,
    // One console line in the running game, its answer as the console prints it.
    console: (line) => page.evaluate((l) => window.Module.deskforgeConsole(l), line),
    async reload() {
      await page.reload();
      await page.waitForFunction(() => window.Module && window.Module.deskforgeReady === true, null, { timeout: 20000 });
    },
  };
}

// The CSS pixel of the centre of a UI node, from the rect the console reports in canvas pixels.
export async function centreOf(game, path) {
  const answer = await game.console(`rect ${path}`);
  const [x, y, w, h] = answer.split(" ").map(Number);
  assert.ok(w > 0 && h > 0, `rect ${path}: ${answer}`);
  return game.page.evaluate(([px, py]) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return [box.left + (px * box.width) / canvas.width, box.top + ((canvas.height - py) * box.height) / canvas.height];
  }, [x + w / 2, y + h / 2]);
}

export async function tap(game, path, how = "touch") {
  const [x, y] = await centreOf(game, path);
  if (how === "mouse") await game.page.mouse.click(x, y);
  else await game.page.touchscreen.tap(x, y);
}

// Waits until a console query gives the expected answer, as frames run in the browser.
export async function until(game, line, expected, timeout = 10000) {
  await game.page.waitForFunction(([l, e]) => window.Module.deskforgeConsole(l) === e, [line, expected], { timeout, polling: 50 });
}

// The web build's figures, printed as a table (nothing is asserted): the bytes the page transfers
// (brotli or gzip, as served), the time from navigation to the first frame, and frames per second in Office3
// with five employees at 1280 x 720 in headless chromium with SwiftShader (tests/web/office3.txt,
// the same scene scripts/bench-web measures the desktop window in).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, openGame, root } from "./harness.mjs";

const kOffice3Seconds = 5;
const kLoads = 5;

function row(what, value, target) {
  console.log(`${what.padEnd(44)} ${String(value).padStart(12)}   ${target}`);
}

const env = await launch();
try {
  // Transfer: every response of one fresh load, as the browser received it.
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  const sizes = new Map();
  cdp.on("Network.responseReceived", (e) => sizes.set(e.requestId, { url: e.response.url, bytes: 0 }));
  cdp.on("Network.loadingFinished", (e) => {
    if (sizes.has(e.requestId)) sizes.get(e.requestId).bytes = e.encodedDataLength;
  });
  await page.goto(`${env.url}?seed=1`);
  await page.waitForFunction(() => window.Module && window.Module.deskforgeReady === true, null, { timeout: 30000 });
  await page.waitForTimeout(300);
  await context.close();

  // First frame: the median of a few fresh loads.
  const firstFrames = [];
  for (let i = 0; i < kLoads; ++i) {
    const game = await openGame(env, { query: `seed=${i + 1}` });
    firstFrames.push(
      await game.page.evaluate(() => {
        return new Promise((done) => {
          if (window.Module.deskforgeFirstFrameAt !== undefined) done(window.Module.deskforgeFirstFrameAt);
        });
      }),
    );
    await game.context.close();
  }
  firstFrames.sort((a, b) => a - b);

  // Office3 with five employees at work, with and without multisampling.
  const office3 = readFileSync(join(root, "tests", "web", "office3.txt"), "utf8")
    .split("\n")
    .filter((line) => line.trim() && !line.startsWith("#"));
  const fps = {};
  for (const msaa of [4, 0]) {
    const game = await openGame(env, { query: `seed=3&msaa=${msaa}`, size: { width: 1280, height: 720 } });
    let scene = "";
    for (const line of office3) scene = await game.console(line);
    if (scene !== "Office3") throw new Error(`Office3 did not open: ${scene}`);
    fps[msaa] = await game.page.evaluate(
      (seconds) =>
        new Promise((done) => {
          let frames = 0;
          const start = performance.now();
          const count = (now) => {
            ++frames;
            if (now - start < seconds * 1000) requestAnimationFrame(count);
            else done((frames * 1000) / (now - start));
          };
          requestAnimationFrame(count);
        }),
      kOffice3Seconds,
    );
    await game.context.close();
  }

  console.log(`Deskforge web build, headless ${(await env.browser.version())} with SwiftShader`);
  console.log("");
  row("measure", "value", "target");
  let total = 0;
  for (const { url, bytes } of sizes.values()) {
    row(`  transfer ${new URL(url).pathname}`, `${(bytes / 1024).toFixed(1)} KiB`, "");
    total += bytes;
  }
  row("transfer, everything the page loads (br/gzip)", `${(total / 1048576).toFixed(2)} MiB`, "<= 2 MB");
  row(`navigation to first frame (median of ${kLoads})`, `${firstFrames[kLoads >> 1].toFixed(0)} ms`, "<= 3000 ms");
  const desktop = process.env.DESKFORGE_DESKTOP_FPS || "not measured";
  row("frames per second, Office3, 5 employees, 4x MSAA", fps[4].toFixed(1), `desktop window: ${desktop}`);
  row("frames per second, Office3, 5 employees, no MSAA", fps[0].toFixed(1), "(the page's choice on software GL)");
  console.log("");
  console.log(`The machine's load average while measuring: ${(await import("node:os")).loadavg().map((l) => l.toFixed(1)).join(" ")}`);
} finally {
  await env.close();
}

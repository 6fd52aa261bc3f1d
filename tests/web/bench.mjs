// The web build's figures, printed as a table (nothing is asserted): the bytes the page transfers
// (brotli or gzip, as served), the time from navigation to the first frame, and frames per second in
// Office3 with five employees in headless chromium with SwiftShader (tests/web/office3.txt, the same
// scene scripts/bench-web measures the desktop window in) at 1280 x 720 and on phone-sized canvases,
// with the CPU time the browser spent per frame drawn beside it.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, openGame, root } from "./harness.mjs";

const kOffice3Seconds = 5;
const kLoads = 5;

// CPU time (user and system, in ms) of the processes under this one: the browser's. On a loaded
// machine frames per second say as much about the neighbours as about the page, CPU time per frame
// much less so.
function browserCpuMs() {
  const parent = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    let up = parent.get(pid);
    while (up && up !== process.pid) up = parent.get(up);
    if (up === process.pid) sum += t;
  }
  return sum * 10;  // Linux counts 100 ticks a second
}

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

  // Office3 with five employees at work: at 1280 x 720 with and without multisampling fixed, and
  // as the quality setting adapts it; then on phone-sized canvases, upright and sideways. Each
  // counts the frames the game itself drew over a stretch of seconds, after the frames the
  // browser had queued while the scene was set up (the console's lines run frames of their own)
  // have drained.
  const office3 = readFileSync(join(root, "tests", "web", "office3.txt"), "utf8")
    .split("\n")
    .filter((line) => line.trim() && !line.startsWith("#"));
  const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 2.6 };
  const runs = [
    { name: "1280x720, 4x MSAA", query: "msaa=4", viewport: { width: 1280, height: 720 } },
    { name: "1280x720, no MSAA", query: "msaa=0", viewport: { width: 1280, height: 720 } },
    { name: "1280x720, adaptive", query: "", viewport: { width: 1280, height: 720 } },
    { name: "phone upright 412x915 @2.6, adaptive", query: "", viewport: { width: 412, height: 915 }, ...phone },
    { name: "phone sideways 915x412 @2.6, adaptive", query: "", viewport: { width: 915, height: 412 }, ...phone },
  ];
  const measured = {};
  for (const run of runs) {
    const { name, query, ...options } = run;
    const context = await env.browser.newContext(options);
    const game = await openGame(env, { context, query: `seed=3${query ? "&" + query : ""}` });
    let scene = "";
    for (const line of office3) scene = await game.console(line);
    if (scene !== "Office3") throw new Error(`Office3 did not open: ${scene}`);
    // Drain: the console's frames left the GPU seconds of work, during which the browser's frames
    // wait. Its own frames come again at a steady pace (three in a row under a second apart, a
    // second after the first one came) before the game's counts start over.
    await game.page.evaluate(
      () =>
        new Promise((done) => {
          let first, last;
          let steady = 0;
          const next = (now) => {
            if (first === undefined) first = now;
            steady = last !== undefined && now - last < 1000 ? steady + 1 : 0;
            last = now;
            if (now - first >= 1000 && steady >= 3) done();
            else requestAnimationFrame(next);
          };
          requestAnimationFrame(next);
        }),
    );
    await game.console("render");
    const cpuBefore = browserCpuMs();
    const intervals = await game.page.evaluate(
      (seconds) =>
        new Promise((done) => {
          const gaps = [];
          let last;
          const start = performance.now();
          const count = (now) => {
            if (last !== undefined) gaps.push(now - last);
            last = now;
            if (now - start < seconds * 1000) requestAnimationFrame(count);
            else done(gaps);
          };
          requestAnimationFrame(count);
        }),
      kOffice3Seconds,
    );
    const report = await game.console("render");
    // As the quality left it by the end: on a software rasteriser the canvas may be drawn coarser.
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return `${c.width}x${c.height}`;
    });
    const cpuMs = browserCpuMs() - cpuBefore;
    const field = (key) => Number((report.match(new RegExp(`\\b${key} ([0-9.]+)`)) || [])[1]);
    intervals.sort((a, b) => a - b);
    measured[name] = {
      fps: field("fps"),
      scale: field("scale"),
      msaa: field("msaa"),
      draws: field("draws"),
      canvas,
      cpu: field("frames") > 0 ? cpuMs / field("frames") : NaN,
      median: intervals.length ? intervals[intervals.length >> 1] : NaN,
    };
    await context.close();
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
  console.log("");
  console.log(
    `${"Office3, 5 employees".padEnd(40)} ${"fps".padStart(6)} ${"(>= 30)".padEnd(8)} ${"canvas".padStart(10)}` +
      ` ${"3D %".padStart(5)} ${"msaa".padStart(4)} ${"draws".padStart(6)} ${"median gap".padStart(11)}` +
      ` ${"CPU/frame".padStart(10)}   peer`,
  );
  const peers = {
    "1280x720, 4x MSAA": `desktop window, 4x MSAA: ${desktop} fps`,
    "1280x720, no MSAA": "1280x720, 4x MSAA",
    "1280x720, adaptive": "1280x720, no MSAA",
    "phone upright 412x915 @2.6, adaptive": "1280x720, adaptive",
    "phone sideways 915x412 @2.6, adaptive": "1280x720, adaptive",
  };
  for (const [name, m] of Object.entries(measured)) {
    const peer = peers[name];
    const ratio = measured[peer] ? ` (${(m.fps / measured[peer].fps).toFixed(2)}x)` : "";
    console.log(
      `${name.padEnd(40)} ${m.fps.toFixed(1).padStart(6)} ${(m.fps >= 30 ? "met" : "MISS").padEnd(8)}` +
        ` ${m.canvas.padStart(10)} ${String(m.scale).padStart(5)} ${String(m.msaa).padStart(4)}` +
        ` ${m.draws.toFixed(1).padStart(6)} ${(m.median.toFixed(1) + " ms").padStart(11)}` +
        ` ${(m.cpu.toFixed(0) + " ms").padStart(10)}   ${peer}${ratio}`,
    );
  }
  console.log("");
  console.log(`The machine's load average while measuring: ${(await import("node:os")).loadavg().map((l) => l.toFixed(1)).join(" ")}`);
} finally {
  await env.close();
}

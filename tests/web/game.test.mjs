// The game in headless Chromium: the real page, served on the loopback address, played by touch and
// mouse events the browser dispatches, and read through the console the page exposes.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openGame, centreOf, tap, tapWhenStill, until } from "./harness.mjs";
import { decodePng } from "./png.mjs";

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env?.close();
});

// Taps the desk of a slot where the player sees its click area.
async function tapDesk(game, slot) {
  const [x, y] = (await game.console(`deskat ${slot}`)).split(" ").map(Number);
  assert.ok(Number.isFinite(x) && Number.isFinite(y), `deskat ${slot}`);
  const [cx, cy] = await game.page.evaluate(([px, py]) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return [box.left + (px * box.width) / canvas.width, box.top + ((canvas.height - py) * box.height) / canvas.height];
  }, [x, y]);
  await game.page.touchscreen.tap(cx, cy);
}

// A phone's profile, held upright: 412 x 915 CSS pixels at 2.6 device pixels each.
function phoneContext() {
  return env.browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, hasTouch: true, isMobile: true });
}

async function touches(game) {
  const cdp = await game.context.newCDPSession(game.page);
  return (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
}

test("the page starts the game with no console error and answers console lines", async () => {
  const game = await openGame(env);
  assert.equal(await game.page.locator("#status").isVisible(), false);
  assert.equal(await game.console("scene"), "HomeScene");
  assert.equal(await game.console("get int Revenue 6000"), "6000");
  assert.equal(await game.console("set int Level 0"), "");
  assert.match(await game.console("nonsense"), /^error: \d+: unknown command "nonsense"/);
  const size = await game.page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return [canvas.width, canvas.height, window.devicePixelRatio];
  });
  assert.deepEqual(size, [640, 360, 1]);
  // On software WebGL the page draws without multisampling, which costs more than the rest.
  assert.match(await game.console("render"), / msaa 0 /);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

// Distinct colours among the pixels of a coarse grid over the page's screenshot.
async function colours(game) {
  const picture = decodePng(await game.page.screenshot());
  const seen = new Set();
  for (let y = 4; y < picture.height; y += 16)
    for (let x = 4; x < picture.width; x += 16) seen.add(picture.at(x, y).slice(0, 3).join(","));
  return { picture, seen };
}

test("the first frame shows the home screen where its rects are, and the office in full colour", async () => {
  const game = await openGame(env);
  const { picture } = await colours(game);
  // The Start button: its blue just inside each corner of its rect, and its caption's light
  // pixels along the middle.
  const [x, y, w, h] = (await game.console("rect StartBusiness")).split(" ").map(Number);
  const at = (fx, fy) => picture.at(Math.round(x + w * fx), Math.round(360 - (y + h * fy)));
  for (const [fx, fy] of [[0.06, 0.2], [0.94, 0.2], [0.06, 0.8], [0.94, 0.8]])
    assert.ok(at(fx, fy)[2] > at(fx, fy)[0] + 60, `the Start button is not blue at ${fx},${fy}: ${at(fx, fy)}`);
  let caption = 0;
  for (let fx = 0.2; fx < 0.8; fx += 0.005) if (at(fx, 0.5).slice(0, 3).every((c) => c > 200)) ++caption;
  assert.ok(caption > 5, "no caption on the Start button");
  await game.console("click StartBusiness");
  await until(game, "scene", "Office1");
  await game.page.waitForTimeout(300);
  const office = await colours(game);
  assert.ok(office.seen.size >= 40, `the office shows only ${office.seen.size} colours`);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

for (const how of ["touch", "mouse"]) {
  test(`a ${how} press on the Start button opens Office1`, async () => {
    const game = await openGame(env, { touch: how === "touch" });
    await tap(game, "StartBusiness", how);
    await until(game, "scene", "Office1");
    assert.deepEqual(game.errors, []);
    await game.context.close();
  });
}

test("only the first finger is the pointer: a second finger on Start does nothing", async () => {
  const game = await openGame(env);
  const touch = await touches(game);
  const [sx, sy] = await centreOf(game, "StartBusiness");
  await touch("touchStart", [{ x: 20, y: 20, id: 1 }]);
  await touch("touchStart", [{ x: 20, y: 20, id: 1 }, { x: sx, y: sy, id: 2 }]);
  await touch("touchEnd", [{ x: 20, y: 20, id: 1 }]);
  await touch("touchEnd", []);
  await game.page.waitForTimeout(300);
  assert.equal(await game.console("scene"), "HomeScene");
  await game.context.close();
});

test("a one-finger drag pans the office camera", async () => {
  const game = await openGame(env);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  const before = (await game.console("pos MainCamera")).split(" ").map(Number);
  const touch = await touches(game);
  const box = await game.page.evaluate(() => [window.innerWidth, window.innerHeight]);
  const y = box[1] * 0.55;
  await touch("touchStart", [{ x: box[0] * 0.3, y, id: 1 }]);
  for (let step = 1; step <= 12; ++step) {
    await touch("touchMove", [{ x: box[0] * 0.3 + step * 25, y, id: 1 }]);
    await game.page.waitForTimeout(20);
  }
  await touch("touchEnd", []);
  await game.page.waitForTimeout(200);
  const after = (await game.console("pos MainCamera")).split(" ").map(Number);
  assert.notEqual(after[0], before[0], `camera ${before} -> ${after}`);
  assert.equal(after[1], before[1]);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a finger that slides off a button or is cancelled presses nothing, and pans nothing", async () => {
  const game = await openGame(env);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  const before = await game.console("pos MainCamera");
  const touch = await touches(game);
  const [x, y] = await centreOf(game, "ShowProjects");
  await touch("touchStart", [{ x, y, id: 1 }]);
  for (let step = 1; step <= 8; ++step) {
    await touch("touchMove", [{ x: x + step * 30, y: y - step * 20, id: 1 }]);
    await game.page.waitForTimeout(20);
  }
  await touch("touchEnd", []);
  await game.page.waitForTimeout(300);
  assert.equal(await game.console("top"), "-");
  assert.equal(await game.console("pos MainCamera"), before);
  // The system takes the touch back (a gesture, a call): pointercancel, and no press.
  await touch("touchStart", [{ x, y, id: 2 }]);
  await game.page.waitForTimeout(100);
  await touch("touchCancel", []);
  await game.page.waitForTimeout(300);
  assert.equal(await game.console("top"), "-");
  // A plain tap still presses.
  await tap(game, "ShowProjects");
  await until(game, "top", "ProjectSlidingPanel");
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a project taken by taps is still there after a reload", async () => {
  const game = await openGame(env);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  await tap(game, "ShowAddProjectPanel");
  await tapWhenStill(game, "AddProject");
  await until(game, "get string Project_Ids:", "1,");
  await game.reload();
  assert.equal(await game.console("get string Project_Ids:"), "1,");
  assert.equal(await game.console("get int ProjectNumber"), "1");
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  assert.equal(await game.console("text NoofPrjectstext"), "1");
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a company built by taps finishes its project, and a reload keeps it", async () => {
  const game = await openGame(env);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  await tapWhenStill(game, "ShowInventory");
  await tapWhenStill(game, "PurchaseDeskButton");
  await until(game, "get int Desk_Id:0", "1");
  // One visit to the desk's shop buys all three: it stays open while the desk lacks something.
  await until(game, "active InventorySlidingPanel", "0");
  await tapDesk(game, 0);
  for (const [control, key] of [
    ["PurchaseChairButton", "Chair_Id:0"],
    ["PurchaseKeyboardButton", "Keyboard_Id:0"],
    ["PurchaseComputerButton", "Computer_Id:0"],
  ]) {
    await tapWhenStill(game, control);
    await until(game, `get int ${key}`, "1");
  }
  await until(game, "active InventorySlidingPanel", "0");
  await tapDesk(game, 0);
  await tapWhenStill(game, "HireEmployee");
  await until(game, "get int Employee_Id:0", "1");
  await tapWhenStill(game, "ShowAddProjectPanel");
  await tapWhenStill(game, "AddProject");
  await until(game, "get string Project_Ids:", "1,");
  // The one shortcut: a project of three units, so it finishes in seconds.
  assert.equal(await game.console('set int "Project:1 timeline" 3'), "");
  await until(game, "active AddProjectPanel", "0");
  await tapDesk(game, 0);
  await tapWhenStill(game, "AssignProject");
  await until(game, "get string EmployeeProject:0", "1,");
  await until(game, "active ProjectCompletionPanel", "1", 20000);
  await tapWhenStill(game, "HideProjectCompletionPanel");
  assert.equal(await game.console("get string Project_Ids:"), "");
  const money = await game.console("text Revenue");

  await game.reload();
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  assert.equal(await game.console("get int Employee_Id:0"), "1");
  assert.equal(await game.console("active Desk0"), "1");
  await until(game, "text Revenue", money);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("when the browser refuses to save, the player is told once, gets a report, and the game goes on", async () => {
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, acceptDownloads: true });
  const game = await openGame(env, {
    context,
    init: () => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (window.refuseSaves) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return setItem.call(this, key, value);
      };
    },
  });
  await game.page.evaluate(() => (window.refuseSaves = true));
  const download = game.page.waitForEvent("download");
  await tap(game, "ToggleMusic");
  await until(game, "get float Volume", "0");
  const report = (await download).suggestedFilename();
  await until(game, "text Toast/Text",
              `Progress cannot be saved: changes last only until the game closes. The problem report is offered as a download: ${report}`);
  const log = await game.console("log");
  assert.equal(log.split("refused to save").length, 2, log);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  assert.equal(await game.console("get float Volume"), "0");
  assert.equal(await game.page.evaluate(() => localStorage.getItem("deskforge/Volume")), null);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

// localStorage with a quota the test sets: window.room characters left (unlimited until set), an
// item costing its name and its text as the browser counts them.
function quota() {
  const setItem = Storage.prototype.setItem;
  const removeItem = Storage.prototype.removeItem;
  const cost = (storage, key, value) => {
    const old = storage.getItem(key);
    return (value === null ? 0 : key.length + value.length) - (old === null ? 0 : key.length + old.length);
  };
  Storage.prototype.setItem = function (key, value) {
    const more = cost(this, key, String(value));
    if (window.room !== undefined && more > window.room)
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    if (window.room !== undefined) window.room -= more;
    return setItem.call(this, key, value);
  };
  Storage.prototype.removeItem = function (key) {
    if (window.room !== undefined) window.room -= cost(this, key, null);
    return removeItem.call(this, key);
  };
}

test("with the storage nearly full a purchase lands whole or not at all, and the reload says what was lost", async () => {
  const game = await openGame(env, { init: quota });
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  await tapWhenStill(game, "ShowInventory");
  await until(game, "active PurchaseDeskButton", "1");
  // Paused, so no project tick shares the purchase's frame or eats the room left.
  assert.equal(await game.console("pause"), "");
  const before = await game.page.evaluate(() => localStorage.getItem("deskforge/Revenue"));
  // Room for a note of what is lost, not for the frame's journal.
  await game.page.evaluate(() => (window.room = 60));
  assert.equal(await game.console("click PurchaseDeskButton"), "");
  assert.equal(await game.console("get int Desk_Id:0"), "1");
  await game.page.waitForFunction(() => /^Progress cannot be saved: changes last only until the game closes\. The problem report is offered as a download: problem-.*\.txt$/.test(
    window.Module.deskforgeConsole("text Toast/Text")));
  const stored = await game.page.evaluate(() => [localStorage.getItem("deskforge/Desk_Id:0"), localStorage.getItem("deskforge/Revenue")]);
  assert.deepEqual(stored, [null, before]);

  await game.reload();
  await game.page.waitForFunction(() => /not saved/.test(window.Module.deskforgeConsole("text Toast/Text")));
  assert.match(await game.console("text Toast/Text"), /the last changes of your previous visit were not saved \(\d+ changes \(.*Desk_Id:0/);
  assert.equal(await game.console("get int Desk_Id:0 -1"), "-1");
  assert.equal(await game.page.evaluate(() => localStorage.getItem("deskforge/Revenue")), before);
  assert.equal(await game.page.evaluate(() => localStorage.getItem("deskforge:lost")), null);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a garbage Revenue is read as 6000, kept aside, and the player is told once", async () => {
  const game = await openGame(env);
  await game.page.evaluate(() => localStorage.setItem("deskforge/Revenue", "garbage"));
  await game.reload();
  assert.equal(await game.console("text Toast/Text"), "1 saved value could not be read and was reset; the originals are kept aside");
  assert.equal(await game.page.evaluate(() => localStorage.getItem("deskforge:unreadable/Revenue")), "garbage");
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  await until(game, "text Revenue", "6000$");
  await game.reload();
  assert.notEqual(await game.console("text Toast/Text"), "1 saved value could not be read and was reset; the originals are kept aside");
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a second tab offers to take the save over, and the first then stops saving and says so", async () => {
  const first = await openGame(env);
  assert.equal(await first.console("set int Revenue 4000"), "");
  await first.page.waitForFunction(() => localStorage.getItem("deskforge/Revenue") === "i:4000");

  const page = await first.context.newPage();
  await page.goto(`${env.url}?seed=7`);
  await page.locator("#takeover").waitFor({ state: "visible" });
  assert.match(await page.locator("#another").innerText(), /Deskforge is already running with this save in another tab/);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => Boolean(window.Module.calledRun)), false);

  await page.locator("#takeover").click();
  await page.waitForFunction(() => window.Module.deskforgeReady === true, null, { timeout: 20000 });
  const second = (line) => page.evaluate((l) => window.Module.deskforgeConsole(l), line);
  assert.equal(await second("get int Revenue 0"), "4000");
  await first.page.locator("#elsewhere").waitFor({ state: "visible" });

  assert.equal(await first.console("set int Revenue 1"), "");
  await until(first, "text Toast/Text", "Progress cannot be saved: changes last only until the game closes");
  assert.equal(await second("set int Revenue 4500"), "");
  await page.waitForFunction(() => localStorage.getItem("deskforge/Revenue") === "i:4500");
  await first.page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => localStorage.getItem("deskforge/Revenue")), "i:4500");
  assert.deepEqual(first.errors, []);
  await first.context.close();
});

// A phone's profile: 412 x 915 CSS pixels at 2.6 device pixels each.
test("a whole first session upright on a phone, with taps only: start, desk, equipment, hire, project, assign", async () => {
  const context = await phoneContext();
  const game = await openGame(env, { context });
  // The desk where the player sees it: deskat answers in the layout's units, which are CSS pixels
  // on the page, from the bottom left.
  const tapDeskUpright = async (slot) => {
    const [x, y] = (await game.console(`deskat ${slot}`)).split(" ").map(Number);
    assert.ok(Number.isFinite(x) && Number.isFinite(y), `deskat ${slot}`);
    const [cx, cy] = await game.page.evaluate(([px, py]) => {
      const box = document.getElementById("canvas").getBoundingClientRect();
      return [box.left + px, box.top + box.height - py];
    }, [x, y]);
    await game.page.touchscreen.tap(cx, cy);
  };
  // A phone's software WebGL may draw a few frames a second: panels come in place at once, and a
  // tap that landed while nothing was drawn yet is tried again, as a player would.
  assert.equal(await game.console("set int Settings.ReducedMotion 1"), "");
  const tapUntil = async (press, line, expected) => {
    for (let attempt = 0; ; ++attempt) {
      await press();
      try {
        return await until(game, line, expected, 8000);
      } catch (e) {
        if (attempt === 2) throw e;
      }
    }
  };
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  await tapUntil(() => tapWhenStill(game, "ShowInventory"), "active InventorySlidingPanel", "1");
  await tapUntil(() => tapWhenStill(game, "PurchaseDeskButton"), "get int Desk_Id:0", "1");
  await until(game, "active InventorySlidingPanel", "0");
  await tapUntil(() => tapDeskUpright(0), "active InventorySlidingPanel", "1");
  for (const [control, key] of [
    ["PurchaseChairButton", "Chair_Id:0"],
    ["PurchaseKeyboardButton", "Keyboard_Id:0"],
    ["PurchaseComputerButton", "Computer_Id:0"],
  ]) {
    await tapUntil(() => tapWhenStill(game, control), `get int ${key}`, "1");
  }
  await until(game, "active InventorySlidingPanel", "0");
  await tapUntil(() => tapDeskUpright(0), "active HirePanel", "1");
  await tapUntil(() => tapWhenStill(game, "HireEmployee"), "get int Employee_Id:0", "1");
  await tapUntil(() => tapWhenStill(game, "ShowAddProjectPanel"), "active AddProjectPanel", "1");
  await tapUntil(() => tapWhenStill(game, "AddProject"), "get string Project_Ids:", "1,");
  await until(game, "active AddProjectPanel", "0");
  await tapUntil(() => tapDeskUpright(0), "active EmployeeDetailPanel", "1");
  await tapUntil(() => tapWhenStill(game, "AssignProject"), "get string EmployeeProject:0", "1,");
  assert.deepEqual(game.errors, []);
  await context.close();
});

test("upright the game fills the phone in its own arrangement, and turning rearranges it", async () => {
  const context = await phoneContext();
  const game = await openGame(env, { context });
  // The canvas backs each CSS pixel with the device's 2.6 pixels, or on a software rasteriser with
  // fewer (its quality chooses), but never so few that the text turns soft: the same on both sides.
  const look = () =>
    game.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      const ratio = canvas.width / box.width;
      return {
        sharp: ratio >= 1.25 && ratio <= 2.6,
        fills: canvas.height === Math.round(box.height * ratio),
        css: [box.width, box.height],
        scrolls: document.scrollingElement.scrollHeight > window.innerHeight,
      };
    });
  // The rect of a node in CSS pixels: x y width height from the bottom left.
  const cssRect = (path) =>
    game.page.evaluate((p) => {
      const canvas = document.getElementById("canvas");
      const ratio = canvas.width / canvas.getBoundingClientRect().width;
      return window.Module.deskforgeConsole(`rect ${p}`).split(" ").map((v) => Number(v) / ratio);
    }, path);
  assert.deepEqual(await look(), { sharp: true, fills: true, css: [412, 915], scrolls: false });
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  // Upright: the four office controls in a 2 x 2 grid at the bottom, each a touch target of 44 px
  // or more; the side controls in a row over them.
  const [px, py, pw, ph] = await cssRect("ShowProjects");
  const [nx, ny] = await cssRect("ShowAddProjectPanel");
  assert.ok(ny < py && nx > px, `New Project below and right of Projects: ${[px, py]} ${[nx, ny]}`);
  assert.ok(pw >= 44 && ph >= 44, `Projects is ${pw} x ${ph}`);
  const [, sy] = await cssRect("ShowSettings");
  assert.ok(sy > py, "the side controls stand over the office's");
  await tap(game, "ShowAddProjectPanel");
  await until(game, "active AddProjectPanel", "1");
  await tap(game, "HideAddProjectPanel");
  await until(game, "active AddProjectPanel", "0");

  await game.page.setViewportSize({ width: 915, height: 412 });
  await game.page.waitForFunction(() => {
    const canvas = document.getElementById("canvas");
    return canvas.width > canvas.height;
  });
  assert.deepEqual(await look(), { sharp: true, fills: true, css: [915, 412], scrolls: false });
  await game.page.waitForFunction(() => {
    const [, y] = window.Module.deskforgeConsole("rect ShowAddProjectPanel").split(" ").map(Number);
    const [, y0] = window.Module.deskforgeConsole("rect ShowProjects").split(" ").map(Number);
    return y === y0;
  });
  await tap(game, "ShowAddProjectPanel");
  await until(game, "active AddProjectPanel", "1");
  assert.deepEqual(game.errors, []);
  await context.close();
});

test("links open in a new tab that cannot reach the game, and Like takes the web page", async () => {
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true });
  // Nothing leaves the machine: every other host answers with a stand-in page.
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) =>
    route.fulfill({ contentType: "text/html", body: "<title>elsewhere</title>" }),
  );
  const game = await openGame(env, { context });
  for (const [button, host] of [
    ["Rate", "play.google.com"],
    ["Like", "www.facebook.com"],
  ]) {
    const opened = context.waitForEvent("page");
    await tap(game, button);
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(new URL(tab.url()).host, host);
    assert.equal(await tab.evaluate(() => window.opener), null);
    await tab.close();
  }
  assert.match(await game.console("opened"), /^https:\/\/play\.google\.com\/.* \| https:\/\/www\.facebook\.com\//);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test("Share hands the PNG to the Web Share API where the browser can share files", async () => {
  const game = await openGame(env, {
    init: () => {
      window.sharedWith = [];
      navigator.canShare = (data) => Boolean(data && data.files);
      navigator.share = async (data) => {
        const file = data.files[0];
        const head = new Uint8Array(await file.arrayBuffer()).slice(0, 4);
        const bytes = new DataView(await file.arrayBuffer());
        window.sharedWith.push({
          name: file.name,
          type: file.type,
          head: Array.from(head),
          size: [bytes.getUint32(16), bytes.getUint32(20)],
          title: data.title,
          text: data.text,
        });
      };
    },
  });
  await tap(game, "Share");
  await game.page.waitForFunction(() => window.sharedWith.length === 1);
  const [shared] = await game.page.evaluate(() => window.sharedWith);
  assert.equal(shared.name, "screenshot.png");
  assert.equal(shared.type, "image/png");
  assert.deepEqual(shared.head, [0x89, 0x50, 0x4e, 0x47]);
  // The frame as drawn, at the canvas's size.
  assert.deepEqual(shared.size, [640, 360]);
  assert.equal(shared.title, "Deskforge");
  assert.match(shared.text, /^Best Business Startup Simulator\.\nhttp:\/\/play\.google\.com\/store\/apps\/details\?id=/);
  assert.equal(await game.console("text Toast/Text"), "");
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("without file sharing, Share downloads the PNG, copies the text and says so", async () => {
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, acceptDownloads: true });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: env.url });
  const game = await openGame(env, { context });
  const download = game.page.waitForEvent("download");
  await tap(game, "Share");
  const file = await download;
  assert.equal(file.suggestedFilename(), "screenshot.png");
  await until(game, "text Toast/Text", "This browser cannot share pictures: the screenshot was downloaded and the text copied");
  const copied = await game.page.evaluate(() => navigator.clipboard.readText());
  assert.match(copied, /^Best Business Startup Simulator\.\nhttp:\/\/play\.google\.com\//);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test("sound locked by the browser starts on the first tap", async () => {
  // Headless chromium lets audio start by itself; a phone's browser keeps it locked until a gesture.
  const game = await openGame(env, {
    init: () => {
      const Real = window.AudioContext;
      window.AudioContext = window.webkitAudioContext = function (options) {
        const context = new Real(options);
        context.suspend();
        return context;
      };
      window.AudioContext.prototype = Real.prototype;
    },
  });
  const state = () => game.page.evaluate(() => AL.currentCtx.audioCtx.state);
  assert.equal(await state(), "suspended");
  await game.page.touchscreen.tap(30, 30);
  await game.page.waitForFunction(() => AL.currentCtx.audioCtx.state === "running");
  await game.context.close();
});

const cameraAt = async (game) => (await game.console("pos MainCamera")).split(" ").map(Number);

test("the wheel and a two-finger pinch zoom the office camera, and the pinch never pans", async () => {
  const game = await openGame(env);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  const pose = await cameraAt(game);
  const box = await game.page.evaluate(() => [window.innerWidth, window.innerHeight]);
  await game.page.mouse.move(box[0] * 0.5, box[1] * 0.55);
  await game.page.mouse.wheel(0, -200);  // two notches towards the office
  await game.page.waitForFunction((z) => Number(window.Module.deskforgeConsole("pos MainCamera").split(" ")[2]) > z, pose[2]);
  const wheeled = await cameraAt(game);
  assert.equal(wheeled[0], pose[0]);
  assert.ok(wheeled[1] < pose[1], `wheel: ${pose} -> ${wheeled}`);
  assert.equal(await game.console("zoom 1"), "");
  assert.deepEqual(await cameraAt(game), pose);

  // The first finger travels sideways as the fingers spread: a pan would follow it.
  const touch = await touches(game);
  const y = box[1] * 0.55;
  const fingers = (gap) => [{ x: box[0] * 0.5 - gap, y, id: 1 }, { x: box[0] * 0.5 + gap, y, id: 2 }];
  await touch("touchStart", [fingers(40)[0]]);
  await touch("touchStart", fingers(40));
  for (let gap = 50; gap <= 120; gap += 10) {
    await touch("touchMove", fingers(gap));
    await game.page.waitForTimeout(20);
  }
  await touch("touchEnd", [fingers(120)[1]]);
  await touch("touchEnd", []);
  await game.page.waitForTimeout(200);
  const pinched = await cameraAt(game);
  assert.equal(pinched[0], pose[0], `pinch panned: ${pose} -> ${pinched}`);
  assert.ok(pinched[1] < pose[1] && pinched[2] > pose[2], `pinch: ${pose} -> ${pinched}`);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

// Headless chromium grants the Fullscreen API to a page's own gesture, as a phone's browser does.
async function openSettings(game) {
  await tap(game, "ShowSettings");
  await tapWhenStill(game, "ToggleFullscreen");
}
const fullscreenShown = (game) => game.page.evaluate(() => document.fullscreenElement !== null);

for (const how of ["touch", "mouse"]) {
  test(`a ${how} tap on the fullscreen toggle fills the screen, and the caption shows the page's real state`, async () => {
    // Which event the page was handling when it asked: the browser grants the request only there.
    const game = await openGame(env, {
      touch: how === "touch",
      init: () => {
        window.askedIn = [];
        for (const [owner, name] of [[Element.prototype, "requestFullscreen"], [Document.prototype, "exitFullscreen"]]) {
          const real = owner[name];
          owner[name] = function () {
            window.askedIn.push(`${name} in ${window.event ? window.event.type : "no event"}`);
            return real.apply(this, arguments);
          };
        }
      },
    });
    assert.equal(await fullscreenShown(game), false);
    await tap(game, "ShowSettings", how);
    await until(game, "text ToggleFullscreen/Caption", "Fullscreen: Off");
    await tapWhenStill(game, "ToggleFullscreen", how);
    await game.page.waitForFunction(() => document.fullscreenElement !== null);
    await until(game, "text ToggleFullscreen/Caption", "Fullscreen: On");
    assert.equal(await game.console("get int Settings.Fullscreen"), "1");
    // The browser's own way out (its Escape) is shown too, and the setting follows.
    await game.page.evaluate(() => document.exitFullscreen());
    await until(game, "text ToggleFullscreen/Caption", "Fullscreen: Off");
    assert.equal(await game.console("get int Settings.Fullscreen"), "0");
    await tap(game, "ToggleFullscreen", how);
    await until(game, "text ToggleFullscreen/Caption", "Fullscreen: On");
    await tap(game, "ToggleFullscreen", how);
    await until(game, "text ToggleFullscreen/Caption", "Fullscreen: Off");
    assert.equal(await fullscreenShown(game), false);
    assert.deepEqual(await game.page.evaluate(() => window.askedIn), [
      "requestFullscreen in pointerup",
      "exitFullscreen in no event",  // the stand-in for the browser's Escape
      "requestFullscreen in pointerup",
      "exitFullscreen in pointerup",
    ]);
    // A tap anywhere else asks nothing of the page.
    if (how === "mouse") await game.page.mouse.click(30, 30);
    else await game.page.touchscreen.tap(30, 30);
    await game.page.waitForTimeout(200);
    assert.equal(await fullscreenShown(game), false);
    assert.equal((await game.page.evaluate(() => window.askedIn)).length, 4);
    assert.deepEqual(game.errors, []);
    await game.context.close();
  });
}

test("a browser that refuses fullscreen leaves the toggle off and says so", async () => {
  const game = await openGame(env, {
    init: () => {
      Element.prototype.requestFullscreen = () => Promise.reject(new TypeError("Permissions check failed"));
    },
  });
  await openSettings(game);
  await until(game, "text Toast/Text", "This browser cannot show the game on the whole screen");
  assert.equal(await game.console("text ToggleFullscreen/Caption"), "Fullscreen: Off");
  assert.equal(await game.console("get int Settings.Fullscreen"), "0");
  assert.equal(await fullscreenShown(game), false);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a hidden tab draws nothing, and frames run inside handlers add no drawing to the browser's own", async () => {
  const game = await openGame(env);
  await tap(game, "StartBusiness");
  await until(game, "scene", "Office1");
  // Hidden: the console's frames run the game, and nothing is drawn. The tab hides and the count
  // restarts in one task, so no browser frame can fall between them.
  await game.page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    window.Module.deskforgeConsole("render");
  });
  await game.console("wait 1");
  assert.match(await game.console("render"), /^frames 0 /);
  await game.page.evaluate(() => delete document.hidden);

  // Shown again, with a handler's frame every few milliseconds (taps and keys run one each): the
  // page draws once per frame of the browser's at most.
  const browserFrames = await game.page.evaluate(
    () =>
      new Promise((done) => {
        window.Module.deskforgeConsole("render");
        let frames = 0;
        const handlers = setInterval(() => window.Module._deskforge_gesture(), 4);
        const start = performance.now();
        const count = (now) => {
          ++frames;
          if (now - start < 2000) requestAnimationFrame(count);
          else {
            clearInterval(handlers);
            done(frames);
          }
        };
        requestAnimationFrame(count);
      }),
  );
  const drawn = Number(/^frames (\d+) /.exec(await game.console("render"))[1]);
  assert.ok(drawn > 0 && drawn <= browserFrames + 1, `${drawn} frames drawn in ${browserFrames} of the browser's`);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

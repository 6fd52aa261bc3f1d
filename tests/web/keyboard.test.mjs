// The page played without a pointer: real key events from Chromium walk the home screen and an
// office session, a gamepad the page's Gamepad API reports moves the focus and the camera, and the
// browser's wish for reduced motion is the game's until the player chooses.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openGame } from "./harness.mjs";

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env?.close();
});

// Waits until a console query gives the expected answer, as frames run in the browser.
async function answers(game, line, expected, timeout = 10000) {
  try {
    await game.page.waitForFunction(([l, e]) => window.Module.deskforgeConsole(l) === e, [line, expected], { timeout, polling: 50 });
  } catch (e) {
    assert.fail(`${line} answered ${await game.console(line)}, expected ${expected}`);
  }
}

// A key, then the focus must be where it is said to go.
async function key(game, name, focused) {
  await game.page.keyboard.press(name);
  if (focused) await answers(game, "focused", focused);
}

function focusedName(game) {
  return game.page.evaluate(() => window.Module.ccall("deskforge_focused_name", "string", [], []));
}

test("the home screen and a first office session are played with the keyboard alone", async () => {
  const game = await openGame(env, { touch: false });
  // Panels come in place at once: software WebGL draws few frames a second.
  assert.equal(await game.console("set int Settings.ReducedMotion 1"), "");
  assert.equal(await game.console("focused"), "-");
  assert.equal(await focusedName(game), "");
  // The page's screen-reader mirror is told each time the ring moves.
  await game.page.evaluate(() => {
    window.heard = [];
    const mirror = window.Module.deskforgeFocusNamed;
    window.Module.deskforgeFocusNamed = (name) => { window.heard.push(name); mirror(name); };
  });
  await key(game, "Tab", "ShowHelp");
  await key(game, "Shift+Tab", "ShowNewCompanyPanel");
  for (const want of ["ShowHelp", "ShowSettings", "ToggleMusic", "StartBusiness"]) await key(game, "Tab", want);
  // What the page's screen-reader mirror reads: the caption, not the node's name.
  assert.equal(await focusedName(game), "Start Business");
  assert.equal(await game.page.locator("#focused").textContent(), "Start Business");
  assert.deepEqual(await game.page.evaluate(() => window.heard),
                   ["Help", "New Company", "Help", "Settings", "Sound on or off", "Start Business"]);
  // The page's Escape only goes back: with nothing open on the home screen the game plays on.
  await key(game, "Escape");
  await game.page.waitForTimeout(300);
  assert.equal(await game.console("scene"), "HomeScene");
  assert.equal(await game.page.locator("#status").isVisible(), false);

  await key(game, "Enter");
  await answers(game, "scene", "Office1");
  await key(game, "Shift+Tab", "ShowAddProjectPanel");
  await key(game, "Shift+Tab", "ShowInventory");
  await key(game, " ");
  await answers(game, "top", "InventorySlidingPanel");
  await answers(game, "focused", "HideInventory");
  await key(game, "Tab", "PurchaseDeskButton");
  await key(game, "Enter");
  await answers(game, "get int Desk_Id:0", "1");
  await answers(game, "focused", "ShowInventory");
  // The bought desk takes the ring in its place among the side controls (rows from the top).
  for (const want of ["ShowEmployees", "ShowProjects", "Skip", "ShowHelp", "Desk0"]) await key(game, "Shift+Tab", want);
  await key(game, "Enter");
  await answers(game, "top", "InventorySlidingPanel");
  for (const item of ["Chair", "Keyboard", "Computer"]) {
    await key(game, "Tab", `Purchase${item}Button`);
    await key(game, "Enter");
    await answers(game, `get int ${item}_Id:0`, "1");
  }
  await key(game, "Escape");
  await answers(game, "top", "-");
  await answers(game, "focused", "Desk0");
  // The hire offer opens on its harmless answer; Tab reaches the hire.
  await key(game, "Enter");
  await answers(game, "top", "HirePanel");
  await answers(game, "focused", "hideHirePanel");
  await key(game, "Tab", "HireEmployee");
  await key(game, "Enter");
  await answers(game, "active Employee0", "1");
  // The arrows pan the office, held or pressed; + zooms in.
  await key(game, "ArrowRight");
  await answers(game, "pos MainCamera", "2 4.6 -4.5");
  await key(game, "+");
  await answers(game, "pos MainCamera", "2 3.68 -3.1861038");
  assert.deepEqual(game.errors, []);
});

test("a gamepad moves the focus with its shoulders, presses with A, goes back with B and pans with its stick", async () => {
  const game = await openGame(env, {
    touch: false,
    // The browser's standard mapping: buttons 0 A, 1 B, 4 and 5 the shoulders; axes 0 and 1 the left stick.
    init: () => {
      const pad = { id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0], buttons: [] };
      for (let i = 0; i < 17; ++i) pad.buttons.push({ pressed: false, touched: false, value: 0 });
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    },
  });
  assert.equal(await game.console("set int Settings.ReducedMotion 1"), "");
  // A button held down until the game shows what it did, then let go; a slow software frame may
  // come long after the press, so the press lasts until it is seen.
  const button = async (index, line, expected) => {
    await game.page.evaluate((i) => { window.testPad.buttons[i].pressed = true; }, index);
    await answers(game, line, expected);
    await game.page.evaluate((i) => { window.testPad.buttons[i].pressed = false; }, index);
    await game.page.waitForTimeout(300);
  };
  await button(5, "focused", "ShowHelp");
  await button(4, "focused", "ShowNewCompanyPanel");
  for (const want of ["ShowHelp", "ShowSettings", "ToggleMusic", "StartBusiness"]) await button(5, "focused", want);
  await button(0, "scene", "Office1");
  await button(4, "focused", "ShowAddProjectPanel");
  await button(0, "top", "AddProjectPanel");
  await button(1, "top", "-");
  await answers(game, "focused", "ShowAddProjectPanel");
  // Tilted all the way left, the camera slides to the pan's bound and stops there.
  await game.page.evaluate(() => { window.testPad.axes[0] = -1; });
  await answers(game, "pos MainCamera", "-0.55 4.6 -4.5");
  await game.page.evaluate(() => { window.testPad.axes[0] = 0; });
  assert.deepEqual(game.errors, []);
});

test("a browser that asks for reduced motion has it until the player chooses otherwise", async () => {
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 }, reducedMotion: "reduce" });
  const game = await openGame(env, { context });
  assert.equal(await game.console("has Settings.ReducedMotion"), "0");
  assert.equal(await game.console("text ToggleReducedMotion/Caption"), "Reduced motion: On");
  assert.equal(await game.console("click ShowSettings"), "");
  assert.equal(await game.console("click ToggleReducedMotion"), "");
  assert.equal(await game.console("text ToggleReducedMotion/Caption"), "Reduced motion: Off");
  assert.equal(await game.console("get int Settings.ReducedMotion"), "0");
  await context.close();
});

// The page records its session as the desktop does: a session played in the browser with taps, a
// mouse drag and keys, replayed by the desktop game headless, finds the recorded store at every
// checkpoint.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { centreOf, launch, openGame, root, tap, until } from "./harness.mjs";

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env?.close();
});

// The desktop game that replays, built by the dev or release preset.
function desktopGame() {
  for (const preset of ["dev", "release"]) {
    const path = join(root, "build", preset, "deskforge-headless");
    if (existsSync(path)) return path;
  }
  throw new Error("no desktop build to replay with; run cmake --build --preset dev");
}

test("a session played on the page replays on the desktop to the same store at every checkpoint", async () => {
  const game = await openGame(env, { query: "seed=11" });
  await tap(game, "StartBusiness", "mouse");
  await until(game, "scene", "Office1");
  await tap(game, "ShowAddProjectPanel");
  await until(game, "active AddProjectPanel", "1");
  await game.page.waitForTimeout(1200);
  await tap(game, "AddProject");
  await until(game, "get string Project_Ids:", "1,");
  // A mouse drag across the floor, an arrow held, then the wheel.
  const [x, y] = await centreOf(game, "ShowProjects");
  await game.page.mouse.move(x, y - 150);
  await game.page.mouse.down();
  for (let step = 1; step <= 8; ++step) {
    await game.page.mouse.move(x + step * 20, y - 150);
    await game.page.waitForTimeout(20);
  }
  await game.page.mouse.up();
  await game.page.keyboard.down("ArrowLeft");
  await game.page.waitForTimeout(300);
  await game.page.keyboard.up("ArrowLeft");
  await game.page.mouse.wheel(0, -120);
  await game.page.waitForTimeout(2500);

  const record = await game.console("record");
  assert.match(record, /^# Deskforge session record, seed 11:/);
  assert.match(record, /^resize 640 360 640 360$/m);
  assert.match(record, /^key down left$/m);
  assert.match(record, /^input wheel /m);
  const checkpoints = record.split("\n").filter((line) => line.startsWith("checkpoint ")).length;
  assert.ok(checkpoints >= 4, `${checkpoints} checkpoints`);

  const work = mkdtempSync(join(tmpdir(), "deskforge-record-"));
  try {
    writeFileSync(join(work, "record.txt"), `${record}\nget string Project_Ids:\n`);
    const out = execFileSync(
      desktopGame(),
      ["--headless", "--data-dir", join(work, "data"), "--seed", "11", "--script", join(work, "record.txt")],
      { encoding: "utf8" });
    assert.equal(out, "1,\n");
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

// "Report a problem" on the page: the report comes as a download, the notice says so, and the file
// plays as a console script in the desktop's headless game.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, openGame, root, tap, tapWhenStill, until } from "./harness.mjs";

const headless = process.env.DESKFORGE_HEADLESS || join(root, "build", "dev", "deskforge-headless");

let env;
before(async () => {
  env = await launch();
});
after(async () => {
  await env?.close();
});

test("Report a problem downloads a report that replays on the desktop", async () => {
  assert.ok(existsSync(headless), `${headless} is missing; build the dev preset (or set DESKFORGE_HEADLESS)`);
  const scratch = mkdtempSync(join(tmpdir(), "deskforge-report-"));
  const context = await env.browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, acceptDownloads: true });
  try {
    const game = await openGame(env, { context });
    await tap(game, "StartBusiness");
    await until(game, "scene", "Office1");
    await tap(game, "ShowSettings");
    const download = game.page.waitForEvent("download");
    await tapWhenStill(game, "ReportProblem");
    const file = await download;
    const name = file.suggestedFilename();
    assert.match(name, /^problem-\d{4}-\d\d-\d\d-\d{6}-1\.txt$/);
    await until(game, "text Toast/Text", `The problem report is offered as a download: ${name}`);

    const path = join(scratch, name);
    await file.saveAs(path);
    const text = readFileSync(path, "utf8");
    assert.match(text, /^# Deskforge problem report\n# Reason: the player's report\n/);
    assert.match(text, /\n# System: Mozilla\/5\.0 .*\n/);
    assert.match(text, /\n# GL renderer: .+\n/);
    // The page's session is in it, from its start to the taps that led to the button.
    assert.match(text, /\n# Deskforge session record, seed \d+: .*\n(.*\n)*begin \d+\n(.*\n)*pointer down \d+ \d+\n/);
    assert.match(text, /\n# The log's newest lines:\n(# .*\n)*# Level 0\n/);
    const replay = spawnSync(headless, ["--headless", "--data-dir", join(scratch, "data"), "--script", path], { encoding: "utf8" });
    assert.equal(replay.status, 0, `${replay.stdout}${replay.stderr}`);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    rmSync(scratch, { recursive: true, force: true });
  }
});

// Touch targets and type measured in headless Chromium, on phone and laptop screens upright and
// sideways (360x640 to 1366x768 CSS pixels), played by touch alone: every button on the menu, the
// play scene, the revive offer and the result is at least 44 CSS pixels each way, every label's
// type at least 12 CSS pixels high, and a tap on a measured button does what it says. The game
// reports what is on screen (Module.touchTargets), read without a user gesture.
// Usage: node touch_targets_test.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { decodePng, findColour } from './png.mjs';
import { launch, phonePage, targets, until, tap, pause, check, failed, WHITE, YELLOW } from './phone.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node touch_targets_test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const MIN_TARGET = 44, MIN_TYPE = 12;  // CSS pixels
const SCREENS = [
  { width: 360, height: 640, deviceScaleFactor: 3 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 640, height: 360, deviceScaleFactor: 3 },
  { width: 844, height: 390, deviceScaleFactor: 3 },
  { width: 1366, height: 768, deviceScaleFactor: 1 },
];
const browser = await launch();
const open = (screen) => phonePage(browser, url + '?seed=5&trace', null, 'load', screen);

// What is on screen, in CSS pixels.
async function measure(page) {
  const s = await targets(page);
  if (!s) return null;
  const ratio = s.ratio;
  return {
    buttons: s.buttons.map((b) => ({ name: b.name, x: b.x / ratio, y: b.y / ratio, w: b.w / ratio, h: b.h / ratio })),
    labels: s.labels.map((l) => ({ name: l.name, text: l.text, px: l.px / ratio })),
  };
}
async function checkScreen(page, screen, what, wanted) {
  const m = await measure(page);
  const tag = `${screen.width}x${screen.height} ${what}`;
  if (!check(m, `${tag}: the game reports what is on screen`)) return null;
  for (const name of wanted) check(m.buttons.some((b) => b.name === name), `${tag}: ${name} is shown`);
  const small = m.buttons.filter((b) => Math.min(b.w, b.h) < MIN_TARGET);
  check(!small.length, `${tag}: ${m.buttons.length} buttons, the smallest ` +
    (m.buttons.length ? `${Math.min(...m.buttons.map((b) => Math.min(b.w, b.h))).toFixed(1)} px across` : "none to tap") +
    (small.length ? ` (${small.map((b) => `${b.name} ${b.w.toFixed(0)}x${b.h.toFixed(0)}`).join(', ')})` : ''));
  const off = m.buttons.filter((b) => b.x < -0.5 || b.y < -0.5 || b.x + b.w > screen.width + 0.5 || b.y + b.h > screen.height + 0.5);
  check(!off.length, `${tag}: every button on screen` + (off.length ? ` (${off.map((b) => b.name).join(', ')} off)` : ''));
  const tiny = m.labels.filter((l) => l.px < MIN_TYPE);
  check(!tiny.length, `${tag}: ${m.labels.length} labels, the smallest type ` +
    `${Math.min(...m.labels.map((l) => l.px)).toFixed(1)} px` +
    (tiny.length ? ` (${tiny.map((l) => `${l.name} "${l.text}" ${l.px.toFixed(1)}`).join(', ')})` : ''));
  await page.screenshot({ path: path.join(outDir, `${screen.width}x${screen.height}-${what}.png`) });
  return m;
}
const centre = (m, name) => {
  const b = m && m.buttons.find((x) => x.name === name);
  return b ? [b.x + b.w / 2, b.y + b.h / 2] : null;
};
async function tapButton(page, m, name) {
  const c = centre(m, name);
  if (!check(c, `${name} can be found to tap`)) return false;
  await tap(page, c[0], c[1]);
  return true;
}

for (const screen of SCREENS) {
  const page = await open(screen);
  const tag = `${screen.width}x${screen.height}`;
  if (!check(await until(page, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 30 }), `${tag}: the menu loads`)) {
    await page.close();
    continue;
  }
  await pause(900);
  const menu = await checkScreen(page, screen, 'menu',
    ['StartButton', 'LeaderboardButton', 'SoundButton', 'RecommendButton', 'BallButton']);

  // The sound button answers a tap on its measured centre; then PLAY does.
  let from = page.events.length;
  if (await tapButton(page, menu, 'SoundButton'))
    check(await until(page, { event: 'settings_write', key: 'soundplay' }, { from, seconds: 5 }), `${tag}: a tap on SOUND answers`);
  from = page.events.length;
  await pause(300);
  if (!(await tapButton(page, menu, 'StartButton')) ||
      !check(await until(page, { event: 'scene_loaded', scene: 'SceneStage' }, { from, seconds: 10 }), `${tag}: a tap on PLAY opens the stage`)) {
    await page.close();
    continue;
  }
  await until(page, { event: 'panel_shown', name: 'Tutorial' }, { from, seconds: 5 });
  await pause(600);
  await checkScreen(page, screen, 'tutorial', []);

  // A tap away from the ball takes the hint away; a tap on the ball lets it drop, and the run ends.
  await tap(page, 8, 8);
  await pause(700);
  const file = path.join(outDir, `${tag}-stage.png`);
  await page.screenshot({ path: file });
  const img = decodePng(fs.readFileSync(file));
  const ring = findColour(img, YELLOW, [0, 0.3, 1, 0.95]);
  const ball = ring.n ? findColour(img, WHITE, [ring.minX / img.width, ring.minY / img.height, ring.maxX / img.width,
    Math.min(1, (ring.maxY + (ring.maxY - ring.minY) * 2) / img.height)]) : { n: 0 };
  if (!check(ball.n > 0, `${tag}: the ball is found on screen`)) {
    await page.close();
    continue;
  }
  from = page.events.length;
  await tap(page, ball.x / screen.deviceScaleFactor, ball.y / screen.deviceScaleFactor);
  if (!check(await until(page, { event: 'value', name: 'IsGameOver', value: true }, { from, seconds: 10 }), `${tag}: the dropped ball ends the run`)) {
    await page.close();
    continue;
  }
  if (await until(page, { event: 'panel_shown', name: 'ReviveCircle' }, { from, seconds: 5 })) {
    await pause(300);
    const offer = await checkScreen(page, screen, 'revive-offer', ['ReviveCircleButton', 'ReviveDeclineButton']);
    await tapButton(page, offer, 'ReviveDeclineButton');
  }
  check(await until(page, { event: 'panel_shown', name: 'Result' }, { from, seconds: 12 }), `${tag}: the result follows`);
  await pause(300);
  const result = await checkScreen(page, screen, 'result', ['RestartButton', 'BackButton']);
  from = page.events.length;
  if (await tapButton(page, result, 'BackButton'))
    check(await until(page, { event: 'scene_loaded', scene: 'SceneMain' }, { from, seconds: 10 }), `${tag}: a tap on MENU goes back to the menu`);
  check(!page.errors.length, `${tag}: no console error` + (page.errors.length ? `: ${page.errors[0]}` : ''));
  await page.close();
}

await browser.close();
console.log(failed() ? `${failed()} failed` : 'all passed');
process.exit(failed() ? 1 : 0);

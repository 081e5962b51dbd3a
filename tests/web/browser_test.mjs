// The browser build played by touch in headless Chromium at a phone's size, as a player would:
// start, menu, PLAY, a drag and release that is caught, a run that ends, the result panel, a restart.
// Also: no console error, the sound button after the first touch, the score kept over a reload, and
// the menu and a flight drawn (checked by their pixels). Usage: node browser_test.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { decodePng, findColour, colourCount } from './png.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node browser_test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');

const CORAL = [255, 112, 97];  // the ball and the PLAY button
const SOUND = [72, 88, 140];   // the sound button
const YELLOW = [255, 204, 92]; // the rings
const WHITE = [244, 246, 252]; // the ball on the stage
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// A page at phone size whose trace (the game's JSON lines on the console) and errors are kept.
async function phonePage(query) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  page.events = [];
  page.errors = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"') && text.includes('"event":')) page.events.push(JSON.parse(text));
    else if (m.type() === 'error') page.errors.push(text);
  });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.cdp = await page.createCDPSession();
  await page.goto(url + query, { waitUntil: 'load' });
  return page;
}

// Waits for a trace event matching `fields`, from the `from`-th event on; returns it or null.
async function until(page, fields, { from = 0, seconds = 20 } = {}) {
  const match = (e) => Object.entries(fields).every(([k, v]) => e[k] === v);
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const hit = page.events.slice(from).find(match);
    if (hit) return hit;
    await new Promise((r) => setTimeout(r, 50));
  }
  return null;
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Touches in CSS pixels (a screenshot's pixels divided by the pixel ratio).
async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
}
async function tap(page, x, y) {
  await touch(page, 'touchStart', [[x, y]]);
  await pause(60);
  await touch(page, 'touchEnd', []);
}
async function shot(page, name) {
  const file = path.join(outDir, name + '.png');
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}
const css = (px) => px / PHONE.deviceScaleFactor;
const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
  ? Module.SDL2.audioContext.state : 'none');

// Start, then the menu.
const page = await phonePage('?seed=7&trace');
check(await until(page, { event: 'scene_loaded', scene: 'SceneStart' }), 'the start scene loads');
check(await audioState(page) !== 'running', 'no sound before the first touch');
await tap(page, PHONE.width / 2, PHONE.height * 0.2);
check(await until(page, { event: 'scene_loaded', scene: 'SceneMain' }), 'the menu follows the start scene');
await pause(700);
check(await audioState(page) === 'running', 'the first touch starts the sound');
const menu = await shot(page, 'menu');
const play = findColour(menu, CORAL, [0, 0.5, 1, 0.8]);
check(colourCount(menu) > 50 && play.n > 5000, `the menu is drawn (${colourCount(menu)} colours, PLAY ${play.n} px)`);

// Turned sideways the canvas follows the viewport, still at the device's pixel ratio, and the
// game lays itself out again; and back. A drag on the page scrolls nothing.
const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
const dpr = PHONE.deviceScaleFactor;
await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
await pause(1000);
let size = await canvasSize();
check(size[0] === PHONE.height * dpr && size[1] === PHONE.width * dpr, `turned sideways the canvas is ${size.join('x')}`);
check(colourCount(await shot(page, 'menu-landscape')) > 50, 'the menu is drawn sideways');
await page.setViewport(PHONE);
await pause(1000);
size = await canvasSize();
check(size[0] === PHONE.width * dpr && size[1] === PHONE.height * dpr, `upright again the canvas is ${size.join('x')}`);
await touch(page, 'touchStart', [[20, 700]]);
for (let y = 680; y > 200; y -= 40) await touch(page, 'touchMove', [[20, y]]);
await touch(page, 'touchEnd', []);
check(await page.evaluate(() => scrollX === 0 && scrollY === 0 && visualViewport.scale === 1), 'a drag scrolls and zooms nothing');
await pause(500);

// The sound button turns the sound off and on again, and stores it.
// In the row of FOR YOU (a phone's menu has a vibration switch in the same colour below it).
const forYouRow = findColour(menu, [255, 204, 92], [0.5, 0.6, 1, 0.9]);
const sound = findColour(menu, SOUND, [0, 0.6, 0.5, (forYouRow.maxY + 5) / menu.height]);
if (check(sound.n > 1000, 'the sound button is on screen')) {
  const caption = (want, from) => until(page, { event: 'text', object: 'Label', text: want }, { from, seconds: 5 });
  // The first time by touch, the second with a mouse: a mouse is a finger too.
  for (const want of ['SOUND OFF', 'SOUND ON']) {
    const from = page.events.length;
    if (want === 'SOUND OFF') await tap(page, css(sound.x), css(sound.y));
    else await page.mouse.click(css(sound.x), css(sound.y), { delay: 60 });
    const write = await until(page, { event: 'settings_write', key: 'soundplay' }, { from, seconds: 5 });
    check(write && await caption(want, from), `a tap on the sound button stores it and reads ${want}`);
    await pause(300);
  }
}

// PLAY: the stage, with its sound.
let from = page.events.length;
await tap(page, css(play.x), css(play.y));
check(await until(page, { event: 'scene_loaded', scene: 'SceneStage' }, { from }), 'PLAY opens the stage');
check(await until(page, { event: 'sound' }, { from, seconds: 5 }), 'the stage plays its sound');
await pause(800);

// Where the ball hangs and where the next ring is, from a screenshot of the stage.
function stageGeometry(img) {
  const here = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
  if (!here.n) return null;
  const r = (here.maxX - here.minX) / 2, ring = { x: (here.minX + here.maxX) / 2, y: (here.minY + here.maxY) / 2 };
  const next = findColour(img, YELLOW, [0, 0.02, 1, (here.minY - r * 0.5) / img.height]);
  const ball = findColour(img, WHITE, [here.minX / img.width, here.minY / img.height,
    here.maxX / img.width, here.maxY / img.height]);
  if (!next.n || !ball.n) return null;
  return { ring, ball, next: { x: (next.minX + next.maxX) / 2, y: (next.minY + next.maxY) / 2 } };
}

// A drag from the ball, away from the next ring, and a release; the spring flings the ball towards
// it. A second finger comes down and moves elsewhere during the drag: only the first one drags.
async function fling(page, g, turn, reach) {
  const dx = g.ring.x - g.next.x, dy = g.ring.y - g.next.y, len = Math.hypot(dx, dy);
  const c = Math.cos(turn), s = Math.sin(turn);
  const ux = (dx * c - dy * s) / len, uy = (dx * s + dy * c) / len;
  const from = [css(g.ball.x), css(g.ball.y)];
  const to = [from[0] + css(ux * len * reach), from[1] + css(uy * len * reach)];
  await touch(page, 'touchStart', [from]);
  const other = [PHONE.width * 0.15, PHONE.height * 0.3];
  for (let i = 1; i <= 12; i++) {
    const f = i / 12, p = [from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f];
    if (i === 4) await touch(page, 'touchStart', [p, other]);
    else await touch(page, 'touchMove', i >= 4 && i < 10 ? [p, [other[0] + i * 3, other[1] - i * 5]] : [p]);
    await pause(25);
  }
  await pause(120);
  await touch(page, 'touchEnd', []);
}

// From a lost run to a new one: the revive offer runs out into the result panel, whose restart
// button opens the stage again.
async function restart(page, from) {
  if (!await until(page, { event: 'panel_shown', name: 'Result' }, { from, seconds: 30 })) return false;
  await pause(300);
  const again = findColour(await shot(page, 'result'), CORAL, [0.1, 0.45, 0.9, 0.6]);
  if (!again.n) return false;
  const at = page.events.length;
  await tap(page, css(again.x), css(again.y));
  return !!await until(page, { event: 'scene_loaded', scene: 'SceneStage' }, { from: at, seconds: 10 });
}
const stageCount = (events) => events.filter((e) => e.event === 'value' && e.name === 'StageCount').map((e) => e.value);
let caught = false;
for (const [turn, reach] of [[0, 0.8], [0.07, 0.8], [-0.07, 0.8], [0.12, 0.75], [-0.12, 0.75], [0, 0.65]]) {
  await pause(600);
  const g = stageGeometry(await shot(page, 'stage'));
  if (!check(g, 'the ball and the next ring are on screen')) break;
  from = page.events.length;
  const before = Math.max(0, ...stageCount(page.events));
  await fling(page, g, turn, reach);
  await pause(350);
  const flight = await shot(page, 'flight');
  const end = Date.now() + 8000;
  let over = false;
  while (Date.now() < end && !caught && !over) {
    caught = stageCount(page.events.slice(from)).some((v) => v > before);
    over = !!page.events.slice(from).find((e) => e.event === 'value' && e.name === 'IsGameOver' && e.value === true);
    await pause(50);
  }
  if (caught) {
    const ballOut = findColour(flight, WHITE, [0, 0, 1, 0.9]);
    check(colourCount(flight) > 30 && ballOut.n > 2000, `a flight is drawn (${colourCount(flight)} colours, ball ${ballOut.n} px)`);
    break;
  }
  console.log(`     that fling was not caught; the run ends and starts again`);
  if (!check(await restart(page, from), 'the result panel\'s PLAY AGAIN starts a new run')) break;
}
check(caught, 'a drag and release is caught by the next ring');


// A touch on the ball let go where it is: the ball drops, the run ends, the revive offer runs out
// into the result panel, and PLAY AGAIN starts a new run.
await pause(1200);
from = page.events.length;
const g = stageGeometry(await shot(page, 'stage'));
if (check(g, 'the ball is on screen after the catch')) {
  await tap(page, css(g.ball.x), css(g.ball.y));
  check(await until(page, { event: 'value', name: 'IsGameOver', value: true }, { from, seconds: 10 }), 'the run ends');
  check(await until(page, { event: 'panel_show', name: 'ReviveCircle' }, { from, seconds: 5 }), 'a second chance is offered');
  check(await restart(page, from), 'the result panel\'s PLAY AGAIN starts a new run');
}
const best = Math.max(0, ...stageCount(page.events));

// The best score is kept: over a reload, and in a new tab after this one is closed. Each stored
// write is in IndexedDB once the page says so.
await page.evaluate(() => new Promise((r) => Module.whenStored(r)));
const bestText = (p) => until(p, { event: 'text', object: 'BestScore' }, { seconds: 20 });
fs.writeFileSync(path.join(outDir, 'run.jsonl'), page.events.map((e) => JSON.stringify(e)).join('\n'));
await page.reload({ waitUntil: 'load' });
page.events = [];
let shown = await bestText(page);
check(shown && shown.text.includes(String(best)) && !/No best score/.test(shown.text),
      `after a reload the menu shows the best score ${best} (${shown && JSON.stringify(shown.text)})`);
const errors = [...page.errors];
await page.close();
const tab = await phonePage('?trace');
shown = await bestText(tab);
check(shown && shown.text.includes(String(best)), `a new tab after the old one closed shows it too (${shown && JSON.stringify(shown.text)})`);

// The browser's own back is the back key: on the menu it quits. The page then shows its own
// screen, and a tap on it starts the game again.
await until(tab, { event: 'scene_loaded', scene: 'SceneMain' });
await pause(500);
await tab.evaluate(() => history.back());
const quitScreen = () => tab.evaluate(() => document.getElementById('ended').classList.contains('shown'));
let end = Date.now() + 10000;
while (Date.now() < end && !await quitScreen()) await pause(100);
check(await quitScreen() && await tab.evaluate(() => Module.exitStatus === 0), 'back on the menu quits the game, leaving the page\'s own screen');
const quit = await shot(tab, 'quit');
check(findColour(quit, [255, 255, 255], [0, 0.3, 1, 0.7], 4).n > 500, 'the screen after a quit says what to do');
await tap(tab, PHONE.width / 2, PHONE.height / 2);
await tab.waitForNavigation({ waitUntil: 'load' }).catch(() => {});
tab.events = [];
check(await until(tab, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 20 }), 'a tap on it starts the game again');

// Escape is the back key too.
await pause(500);
await tab.keyboard.press('Escape');
end = Date.now() + 10000;
while (Date.now() < end && !await quitScreen()) await pause(100);
check(await quitScreen(), 'Escape on the menu quits the game as well');
await tap(tab, PHONE.width / 2, PHONE.height / 2);
await tab.waitForNavigation({ waitUntil: 'load' }).catch(() => {});
tab.events = [];
await until(tab, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 20 });

// The stand-in ad network follows the browser's connection. Off line, FOR YOU shows the ad loaded
// before; once it is closed the next request fails. Back on line, the ads load again.
await tab.setOfflineMode(true);
await pause(300);
from = tab.events.length;
const forYou = findColour(await shot(tab, 'menu-offline'), [255, 204, 92], [0.5, 0.7, 1, 0.85]);
await tap(tab, css(forYou.x), css(forYou.y));
if (check(await until(tab, { event: 'ad', kind: 'interstitial', what: 'show' }, { from, seconds: 10 }),
          'off line, FOR YOU shows the ad loaded before')) {
  await pause(800);
  const close = findColour(await shot(tab, 'ad'), [89, 89, 102], [0.7, 0, 1, 0.1], 3);
  await tap(tab, css(close.x), css(close.y));
  check(await until(tab, { event: 'ad', kind: 'interstitial', what: 'closed' }, { from, seconds: 10 }), 'its close button closes it');
  check(await until(tab, { event: 'ad', kind: 'interstitial', what: 'failed' }, { from, seconds: 10 }),
        'off line, the next ad request fails');
}
// Off line, the game services cannot sign in from the leaderboard button.
await pause(500);
const board = findColour(await shot(tab, 'menu-offline'), [86, 214, 180], [0, 0.6, 1, 0.8]);
from = tab.events.length;
await tap(tab, css(board.x), css(board.y));
check(await until(tab, { event: 'social', what: 'authenticate', ok: false }, { from, seconds: 10 }),
      'off line, the leaderboard button cannot sign in');
from = tab.events.length;
await tab.setOfflineMode(false);
check(await until(tab, { event: 'ad', kind: 'interstitial', what: 'loaded' }, { from, seconds: 60 }), 'back on line, the ad loads');
await pause(500);
from = tab.events.length;
// On line it signs in: the best score is reported, the board shows, and the back key closes it.
await tap(tab, css(board.x), css(board.y));
await pause(1200);
const signIn = findColour(await shot(tab, 'signin'), [51, 158, 87], [0.5, 0.5, 1, 0.65]);
if (check(signIn.n > 1000, 'on line, the leaderboard button asks to sign in')) {
  await tap(tab, css(signIn.x), css(signIn.y));
  const ok = (what) => until(tab, { event: 'social', what, ok: true }, { from, seconds: 10 });
  check(await ok('authenticate') && await ok('report') && await ok('leaderboard'),
        'signed in, the best score is reported and the leaderboard shows');
  await pause(800);
  await shot(tab, 'leaderboard');
  const at = tab.events.length;
  await tab.keyboard.press('Escape');
  await pause(1000);
  check(!await quitScreen() && tab.events.slice(at).some((e) => e.event === 'back_to_overlay' && e.handled),
        'the back key closes the leaderboard and does not quit');
}

fs.writeFileSync(path.join(outDir, 'tab.jsonl'), tab.events.map((e) => JSON.stringify(e)).join('\n'));
errors.push(...tab.errors);
check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));
await browser.close();
process.exit(failures ? 1 : 0);

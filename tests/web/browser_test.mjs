// The browser build played by touch in headless Chromium at a phone's size, as a player would:
// start, menu, PLAY, a drag and release that is caught, a run that ends, the result panel, a restart.
// Also: no console error, the sound button after the first touch, the score kept over a reload, and
// the menu and a flight drawn (checked by their pixels). Usage: node browser_test.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { findColour, colourCount } from './png.mjs';
import {
  launch, phonePage as openPage, read, until, touch, tap, tapButton, shot as shotIn, css, check, failed, pause,
  stageCount, AUDIO_STATE, PHONE, CORAL, SOUND, YELLOW, WHITE,
} from './phone.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node browser_test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const browser = await launch();
await browser.defaultBrowserContext().overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-sanitized-write']);

// A page at phone size whose trace (the game's JSON lines on the console) and errors are kept.
const phonePage = (query) => openPage(browser.defaultBrowserContext(), url + query);
const shot = (page, name) => shotIn(page, outDir, name);
const audioState = (page) => read(page, AUDIO_STATE);

// The page comes with the licences of what is compiled into it.
for (const notice of ['LICENSE', 'THIRD_PARTY.md']) {
  const served = await fetch(url + notice).then((r) => (r.ok ? r.text() : null)).catch(() => null);
  const ours = fs.readFileSync(new URL('../../' + notice, import.meta.url), 'utf8');
  check(served === ours, `the page serves the repository's ${notice}`);
}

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
const canvasSize = () => read(page, '[Module.canvas.width, Module.canvas.height]');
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
check(await read(page, 'scrollX === 0 && scrollY === 0 && visualViewport.scale === 1'), 'a drag scrolls and zooms nothing');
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

// A touch the browser cancels (touchcancel) clicks nothing: PLAY pressed, then cancelled.
let from = page.events.length;
await touch(page, 'touchStart', [[css(play.x), css(play.y)]]);
await pause(60);
await touch(page, 'touchCancel', []);
await pause(1000);
check(!page.events.slice(from).some((e) => e.event === 'scene_loaded'), 'a cancelled touch on PLAY starts nothing');

// PLAY: the stage, with its sound.
from = page.events.length;
await tap(page, css(play.x), css(play.y));
check(await until(page, { event: 'scene_loaded', scene: 'SceneStage' }, { from }), 'PLAY opens the stage');
check(await until(page, { event: 'sound' }, { from, seconds: 5 }), 'the stage plays its sound');
await pause(800);

// A drag the browser cancels flings nothing: the ball is not let go, the run does not end
// (the release and the wait for a catch are over in 4 s), and the ball hangs where it did.
const hung = stageGeometry(await shot(page, 'before-cancel'));
if (check(hung, 'the ball hangs on screen')) {
  from = page.events.length;
  const at = [css(hung.ball.x), css(hung.ball.y)];
  await touch(page, 'touchStart', [at]);
  for (let i = 1; i <= 10; i++) {
    await touch(page, 'touchMove', [[at[0] + i * 3, at[1] + i * 15]]);
    await pause(25);
  }
  await pause(150);
  await touch(page, 'touchCancel', []);
  await pause(5000);
  const after = page.events.slice(from);
  check(!after.some((e) => e.event === 'touch_delivery' && e.enabled === false) &&
        !after.some((e) => e.event === 'value' && e.name === 'IsGameOver' && e.value === true),
        'a cancelled drag lets nothing go and the run goes on');
  // It may have been grabbed before it had quite settled on its spring: it hangs on its ring, within
  // half the ring's radius of where it was.
  const again = stageGeometry(await shot(page, 'after-cancel'));
  const moved = again ? Math.hypot(css(again.ball.x - hung.ball.x), css(again.ball.y - hung.ball.y)) : Infinity;
  const reach = css(hung.radius) / 2;
  check(moved < reach, `after the cancel the ball hangs where it did (${moved.toFixed(1)} CSS px away, within ${reach.toFixed(1)})`);
}

// Where the ball hangs and where the next ring is, from a screenshot of the stage.
function stageGeometry(img) {
  const here = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
  if (!here.n) return null;
  const r = (here.maxX - here.minX) / 2, ring = { x: (here.minX + here.maxX) / 2, y: (here.minY + here.maxY) / 2 };
  const next = findColour(img, YELLOW, [0, 0.02, 1, (here.minY - r * 0.5) / img.height]);
  const ball = findColour(img, WHITE, [here.minX / img.width, here.minY / img.height,
    here.maxX / img.width, here.maxY / img.height]);
  if (!next.n || !ball.n) return null;
  return { ring, radius: r, ball, next: { x: (next.minX + next.maxX) / 2, y: (next.minY + next.maxY) / 2 } };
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
  // SHARE: this host has no leaderboard server, so the score goes alone, here to the clipboard
  // (headless Chromium has no share sheet), and the screen says so.
  if (await until(page, { event: 'panel_shown', name: 'Result' }, { from, seconds: 30 })) {
    await pause(300);
    const at = page.events.length;
    check(await tapButton(page, 'ShareButton'), 'the result has a SHARE button');
    const note = await until(page, { event: 'text', object: 'ShareNote', text: 'Score copied' }, { from: at, seconds: 10 });
    const shared = (page.events.slice(at).find((e) => e.event === 'share') || {}).text;
    const copied = await read(page, 'navigator.clipboard.readText()').catch((e) => 'unreadable: ' + e.message);
    check(note && shared && copied === shared && /^I swung up to stage \d+ in Upswing.*Your turn\.$/.test(shared),
          `SHARE copies the score alone and says "Score copied": ${JSON.stringify(copied)}`);
    await shot(page, 'result-shared');
  }
  check(await restart(page, from), 'the result panel\'s PLAY AGAIN starts a new run');
}
const best = Math.max(0, ...stageCount(page.events));

// The best score is kept: over a reload, and in a new tab after this one is closed. Each stored
// write is in IndexedDB once the page says so.
await read(page, 'new Promise((r) => Module.whenStored(r))');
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
const quitScreen = () => read(tab, "document.getElementById('ended').classList.contains('shown')");
let end = Date.now() + 10000;
while (Date.now() < end && !await quitScreen()) await pause(100);
check(await quitScreen() && await read(tab, 'Module.exitStatus === 0'), 'back on the menu quits the game, leaving the page\'s own screen');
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
process.exit(failed() ? 1 : 0);

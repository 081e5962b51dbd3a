// A run played by touch in headless Chromium at a phone's size, from PLAY to the result panel (a
// drag and release towards the next ring with a second finger down meanwhile, then a tap that lets
// the ball drop, the second chance left to run out): the page keeps it as its last run in the data
// directory. The test pulls it out as run.json, with the page's trace (page.jsonl) and the stage
// the run reached (stages.txt), for replay_test.sh to play back. Usage: node replay_test.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { decodePng, findColour } from './png.mjs';

const [url, outDir] = process.argv.slice(2);
const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');

const CORAL = [255, 112, 97];  // the PLAY buttons
const YELLOW = [255, 204, 92]; // the rings
const WHITE = [244, 246, 252]; // the ball
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const css = (px) => px / PHONE.deviceScaleFactor;
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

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
const page = await browser.newPage();
await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
const events = [];
page.on('console', (m) => {
  const text = m.text();
  if (text.startsWith('{"') && text.includes('"event":')) events.push(JSON.parse(text));
});
const cdp = await page.createCDPSession();
await page.goto(url + '?seed=11&trace', { waitUntil: 'load' });

async function until(fields, { from = 0, seconds = 20 } = {}) {
  const match = (e) => Object.entries(fields).every(([k, v]) => e[k] === v);
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const hit = events.slice(from).find(match);
    if (hit) return hit;
    await pause(50);
  }
  return null;
}
async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}
async function tap(x, y) {
  await touch('touchStart', [[x, y]]);
  await pause(60);
  await touch('touchEnd', []);
}
async function shot(name) {
  const file = path.join(outDir, name + '.png');
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}
// State read without a gesture, as the page has it.
const evaluate = (expression) =>
  cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: false })
    .then((r) => r.result.value);

check(await until({ event: 'scene_loaded', scene: 'SceneStart' }), 'the start scene loads');
await tap(PHONE.width / 2, PHONE.height * 0.2);
check(await until({ event: 'scene_loaded', scene: 'SceneMain' }), 'the menu follows');
await pause(700);
const play = findColour(await shot('replay-menu'), CORAL, [0, 0.5, 1, 0.8]);
let from = events.length;
await tap(css(play.x), css(play.y));
check(await until({ event: 'scene_loaded', scene: 'SceneStage' }, { from }), 'PLAY opens the stage');
await pause(1400);

// The ball, its ring and the next ring, from a screenshot.
const img = await shot('replay-stage');
const here = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
const r = (here.maxX - here.minX) / 2;
const ring = { x: (here.minX + here.maxX) / 2, y: (here.minY + here.maxY) / 2 };
const next = findColour(img, YELLOW, [0, 0.02, 1, (here.minY - r * 0.5) / img.height]);
const ball = findColour(img, WHITE, [here.minX / img.width, here.minY / img.height, here.maxX / img.width, here.maxY / img.height]);
if (!check(here.n && next.n && ball.n, 'the ball and the next ring are on screen')) process.exit(1);

// Pull away from the next ring and let go, a thumb on the screen meanwhile.
from = events.length;
const dx = ring.x - (next.minX + next.maxX) / 2, dy = ring.y - (next.minY + next.maxY) / 2, len = Math.hypot(dx, dy);
const start = [css(ball.x), css(ball.y)];
const end = [start[0] + css(dx / len * len * 0.8), start[1] + css(dy / len * len * 0.8)];
await touch('touchStart', [start]);
const thumb = [PHONE.width * 0.15, PHONE.height * 0.3];
for (let i = 1; i <= 12; i++) {
  const f = i / 12, p = [start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f];
  await touch(i >= 4 && i < 10 ? 'touchMove' : 'touchMove', i >= 4 && i < 10 ? [p, [thumb[0] + i * 3, thumb[1] - i * 5]] : [p]);
  await pause(25);
}
await pause(120);
await touch('touchEnd', []);

// Caught or not, the run goes on until the ball is lost: a tap on a hanging ball lets it drop.
const lost = () => events.slice(from).find((e) => e.event === 'value' && e.name === 'IsGameOver' && e.value === true);
const deadline = Date.now() + 30000;
while (!lost() && Date.now() < deadline) {
  await pause(1500);
  if (lost()) break;
  const now = await shot('replay-hang');
  const b = findColour(now, WHITE, [0, 0.3, 1, 0.8]);
  if (b.n) await tap(css(b.x), css(b.y));
}
check(lost(), 'the run ends');
// The second chance is left to run out; the result panel ends the run.
check(await until({ event: 'panel_shown', name: 'Result' }, { from, seconds: 30 }), 'the result panel shows');
const stages = Math.max(...events.filter((e) => e.event === 'value' && e.name === 'StageCount').map((e) => e.value));
await evaluate('new Promise((r) => Module.whenStored(r))');
const text = await evaluate("FS.readFile('/data/last-run.json', { encoding: 'utf8' })");
if (check(typeof text === 'string' && text.includes('"upswing-replay"'), 'the page kept the run in its data directory')) {
  const run = JSON.parse(text);
  check(run.stages === stages, `the kept run reached stage ${run.stages}, as the page's did (${stages})`);
  check(run.events.some((e) => e[1] === 'down' && e[2] === 1), 'the thumb is in it too');
  fs.writeFileSync(path.join(outDir, 'run.json'), text);
}
fs.writeFileSync(path.join(outDir, 'page.jsonl'), events.map((e) => JSON.stringify(e)).join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'stages.txt'), String(stages));

// The page plays its own last run back (?replay=last), in real time: its trace, line for line as
// the game printed it, goes to browser.jsonl for the shell to compare with the native replay's.
const watch = await browser.newPage();
await watch.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
const lines = [];
let replayed = null;
watch.on('console', (m) => {
  const text = m.text();
  if (!text.startsWith('{"') || !text.includes('"event":')) return;
  lines.push(text);
  const e = JSON.parse(text);
  if (e.event === 'replay') replayed = e;
});
await watch.goto(url + '?replay=last&trace', { waitUntil: 'load' });
const until2 = Date.now() + 120000;
while (!replayed && Date.now() < until2) await pause(200);
if (check(replayed && replayed.matches && replayed.stages === stages, `the page plays its last run back to stage ${replayed && replayed.stages}`)) {
  fs.writeFileSync(path.join(outDir, 'browser.jsonl'), lines.join('\n') + '\n');
}
await browser.close();
process.exit(failures ? 1 : 0);

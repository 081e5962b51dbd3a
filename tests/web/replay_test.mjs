// A run played by touch in headless Chromium at a phone's size, from PLAY to the result panel (a
// drag and release towards the next ring with a second finger down meanwhile, then a tap that lets
// the ball drop, the second chance left to run out): the page keeps it as its last run in the data
// directory. The test pulls it out as run.json, with the page's trace (page.jsonl) and the stage
// the run reached (stages.txt), for replay_test.sh to play back. The page then plays it back
// itself (?replay=last), once: the tap on its closing screen starts the game.
// Usage: node replay_test.mjs URL OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { findColour } from './png.mjs';
import {
  launch, phonePage, read, until, becomes, touch, tap, shot, css, pause, check, failed, toMenu, toStage, stageCount,
  PHONE, YELLOW, WHITE,
} from './phone.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node replay_test.mjs URL OUT_DIR');
  process.exit(2);
}
const browser = await launch();
const page = await phonePage(browser, url + '?seed=11&trace');

check(await toMenu(page), 'the start scene, then the menu');
const ballAt = await toStage(page, outDir);
if (!check(ballAt, 'PLAY opens the stage, the ball hanging in its ring')) process.exit(1);

// The ball's ring and the next ring, from a screenshot.
const img = await shot(page, outDir, 'replay-stage');
const here = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
const r = (here.maxX - here.minX) / 2;
const ring = { x: (here.minX + here.maxX) / 2, y: (here.minY + here.maxY) / 2 };
const next = findColour(img, YELLOW, [0, 0.02, 1, (here.minY - r * 0.5) / img.height]);
if (!check(here.n && next.n, 'the next ring is on screen')) process.exit(1);

// Pull away from the next ring and let go, a thumb on the screen meanwhile.
let from = page.events.length;
const dx = ring.x - (next.minX + next.maxX) / 2, dy = ring.y - (next.minY + next.maxY) / 2;
const start = ballAt;
const end = [start[0] + css(dx * 0.8), start[1] + css(dy * 0.8)];
await touch(page, 'touchStart', [start]);
const thumb = [PHONE.width * 0.15, PHONE.height * 0.3];
for (let i = 1; i <= 12; i++) {
  const f = i / 12, p = [start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f];
  await touch(page, 'touchMove', i >= 4 && i < 10 ? [p, [thumb[0] + i * 3, thumb[1] - i * 5]] : [p]);
  await pause(25);
}
await pause(120);
await touch(page, 'touchEnd', []);

// Caught or not, the run goes on until the ball is lost: a tap on a hanging ball lets it drop.
const lost = () => page.events.slice(from).find((e) => e.event === 'value' && e.name === 'IsGameOver' && e.value === true);
const deadline = Date.now() + 90000;  // screenshots and taps are slow on a loaded machine
while (!lost() && Date.now() < deadline) {
  await pause(1500);
  if (lost()) break;
  const b = findColour(await shot(page, outDir, 'replay-hang'), WHITE, [0, 0.3, 1, 0.8]);
  if (b.n) await tap(page, css(b.x), css(b.y));
}
check(lost(), 'the run ends');
// The second chance is left to run out; the result panel ends the run.
check(await until(page, { event: 'panel_shown', name: 'Result' }, { from, seconds: 60 }), 'the result panel shows');
const stages = Math.max(...stageCount(page.events));
await read(page, 'new Promise((r) => Module.whenStored(r))');
const text = await read(page, "FS.readFile('/data/last-run.json', { encoding: 'utf8' })");
if (check(typeof text === 'string' && text.includes('"upswing-replay"'), 'the page kept the run in its data directory')) {
  const run = JSON.parse(text);
  check(run.stages === stages, `the kept run reached stage ${run.stages}, as the page's did (${stages})`);
  check(run.events.some((e) => e[1] === 'down' && e[2] === 1), 'the thumb is in it too');
  fs.writeFileSync(path.join(outDir, 'run.json'), text);
}
fs.writeFileSync(path.join(outDir, 'page.jsonl'), page.events.map((e) => JSON.stringify(e)).join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'stages.txt'), String(stages));
await page.close();

// The page plays its own last run back (?replay=last), in real time: its trace, line for line as
// the game printed it, goes to browser.jsonl for the shell to compare with the native replay's.
const lines = [];
const watch = await phonePage(browser, null, (p) => p.on('console', (m) => {
  const t = m.text();
  if (t.startsWith('{"') && t.includes('"event":')) lines.push(t);
}));
await watch.goto(url + '?replay=last&trace', { waitUntil: 'load' });
const replayed = await until(watch, { event: 'replay' }, { seconds: 240 });
if (check(replayed && replayed.matches && replayed.stages === stages, `the page plays its last run back to stage ${replayed && replayed.stages}`)) {
  fs.writeFileSync(path.join(outDir, 'browser.jsonl'), lines.join('\n') + '\n');
}
// Once: the closing screen's tap starts the game at the address without the replay, and the
// game goes on from its start scene as on any visit.
check(await becomes(watch, "document.getElementById('ended').classList.contains('shown')", 60),
  'the replay ends on the page\'s closing screen');
const reloaded = watch.waitForNavigation({ timeout: 60000 }).catch(() => null);
await tap(watch, PHONE.width / 2, PHONE.height / 2);
await reloaded;
watch.events = [];
const search = await read(watch, 'location.search').catch(() => null);
check(await toMenu(watch), `a tap on it starts the game (${JSON.stringify(search)})`);
await pause(1500);
check(search !== null && !search.includes('replay') && !watch.events.some((e) => e.event === 'replay' ||
  (e.event === 'scene_loaded' && e.scene === 'SceneStage')), 'and does not play the run again');
await browser.close();
process.exit(failed() ? 1 : 0);

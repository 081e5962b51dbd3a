// The page at a shared run's address (?run=ID), at a phone's size: it asks the server that served
// it for the run's replay and plays it to the stage the run reached; an id the server does not
// know starts the game instead, with a warning in the console.
// Usage: node shared_run_test.mjs LINK STAGES OUT_DIR
import path from 'node:path';
import { createRequire } from 'node:module';

const [link, stagesText, outDir] = process.argv.slice(2);
const stages = Number(stagesText);
const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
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

// A fresh page at `address`: the game's trace lines, its warnings and the requests it made.
async function open(address) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  const seen = { events: [], warnings: [], requests: [] };
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"') && text.includes('"event":')) seen.events.push(JSON.parse(text));
    else if (m.type() === 'warn' || m.type() === 'error') seen.warnings.push(text);
  });
  page.on('request', (r) => seen.requests.push(new URL(r.url()).pathname));
  await page.goto(address, { waitUntil: 'load' });
  return { page, seen };
}
async function until(seen, match, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const hit = seen.events.find(match);
    if (hit) return hit;
    await pause(100);
  }
  return null;
}

const id = new URL(link).searchParams.get('run');
const watch = await open(link + '&trace');
check(await until(watch.seen, (e) => e.event === 'scene_loaded' && e.scene === 'SceneStage', 30),
  'the run is on screen');
check(watch.seen.requests.includes(`/api/v1/runs/${id}/replay`), `the page asked its server for run ${id}`);
await pause(1500);
await watch.page.screenshot({ path: path.join(outDir, 'shared-run.png') });
const replayed = await until(watch.seen, (e) => e.event === 'replay', 120);
check(replayed && replayed.matches === true && replayed.stages === stages,
  `it plays to its end as the run went, stage ${replayed && replayed.stages} of ${stages}: ` +
  `${JSON.stringify(replayed)} ${watch.seen.warnings.join(' | ')}`);
check(!watch.seen.warnings.some((w) => w.includes('cannot be played')), 'with no warning');
// Watched to its end, the page's closing screen asks for a tap, and the tap plays the game itself
// (the address without the run), not the same run again.
const cdp = await watch.page.createCDPSession();
const evaluate = (expression) => cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false })
  .then((r) => r.result.value);
const shownBy = Date.now() + 20000;
while (!(await evaluate("document.getElementById('ended').classList.contains('shown')")) && Date.now() < shownBy)
  await pause(200);
const before = watch.seen.requests.length;
const reloaded = watch.page.waitForNavigation({ timeout: 20000 }).catch(() => null);
await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: PHONE.width / 2, y: PHONE.height / 2 }] });
await pause(60);
await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
await reloaded;
const drawnBy = Date.now() + 30000;
let drawn = false;
while (!drawn && Date.now() < drawnBy) {
  drawn = await evaluate("document.getElementById('loading').classList.contains('gone')").catch(() => false);
  if (!drawn) await pause(200);
}
const search = await evaluate('location.search').catch(() => null);
check(drawn && search === '' && !watch.seen.requests.slice(before).some((r) => r.startsWith('/api/v1/runs/')),
  `a tap once it has ended starts the game, at the address without the run (${JSON.stringify(search)}, drawn ${drawn})`);
await watch.page.close();

// An id the server has never given out: the game, as the page without one.
const unknown = await open(new URL(link).origin + '/?run=987654321&trace');
check(await until(unknown.seen, (e) => e.event === 'scene_loaded' && e.scene === 'SceneMain', 30),
  'an unknown run starts the game');
check(unknown.seen.warnings.some((w) => w.includes('the shared run 987654321 cannot be played (HTTP 404)')),
  `and says why in the console: ${unknown.seen.warnings.filter((w) => w.includes('upswing')).join(' | ')}`);
check(!unknown.seen.events.some((e) => e.event === 'replay'), 'nothing is replayed');

await browser.close();
process.exit(failures ? 1 : 0);

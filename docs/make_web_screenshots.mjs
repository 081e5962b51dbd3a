// The web build's phone screenshots in docs/: the loading screen on a slow connection, the game
// in an app's own window (display mode standalone, as installed from the manifest), and a phone
// held sideways in play. Run by docs/make_web_screenshots.sh, which serves the site and starts
// the X display the app window opens on.
// Usage: node make_web_screenshots.mjs URL OUT_DIR X_DISPLAY
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const [url, outDir, display] = process.argv.slice(2);
if (!url || !outDir || !display) {
  console.error('usage: node make_web_screenshots.mjs URL OUT_DIR X_DISPLAY');
  process.exit(2);
}
const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');
// At pixel ratio 1, to keep the files small; the browser test runs at ratio 3.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

async function open(viewport, setup) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  page.cdp = await page.createCDPSession();
  page.events = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"') && text.includes('"event":')) page.events.push(JSON.parse(text));
  });
  if (setup) await setup(page);
  return page;
}
async function until(page, fields, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (page.events.some((e) => Object.entries(fields).every(([k, v]) => e[k] === v))) return true;
    await pause(50);
  }
  throw new Error('timed out waiting for ' + JSON.stringify(fields));
}
async function tap(page, x, y) {
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await pause(60);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const save = (page, name) => page.screenshot({ path: path.join(outDir, name) }).then(() => console.log('wrote', name));

// Loading at 1.6 Mbit/s, caught with about a third of the game received.
let page = await open(PHONE, async (p) => {
  await p.cdp.send('Network.enable');
  await p.cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
});
page.goto(url, { timeout: 90000 }).catch(() => {});
for (let end = Date.now() + 60000; Date.now() < end; await pause(100)) {
  const share = await page.evaluate(() => Number(document.getElementById('bar').getAttribute('aria-valuenow'))).catch(() => 0);
  if (share >= 30) break;
}
await save(page, 'web-loading.png');
await page.browserContext().close();

// The installed app: Chromium's own app window (--app, on the X display make_web_screenshots.sh
// starts), which has no address bar or tabs and in which the page's display mode is `standalone`,
// as in an installed app; captured from the display, so what shows is the window and nothing the
// page draws alone. On the menu.
{
  const app = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false, defaultViewport: null,
    env: { ...process.env, DISPLAY: display },
    // Without the automation switch, whose notice bar would cover the top of the window.
    ignoreDefaultArgs: ['--enable-automation'],
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--app=${url}?trace`, `--window-size=${PHONE.width},${PHONE.height}`, '--window-position=0,0',
      // --test-type: no notice bar for --no-sandbox either.
      '--force-device-scale-factor=1', '--no-first-run', '--no-default-browser-check', '--test-type'],
  });
  let window;
  for (let end = Date.now() + 20000; !window && Date.now() < end; await pause(100)) {
    window = (await app.pages()).find((p) => p.url().startsWith(url));
  }
  if (!window) throw new Error('the app window did not open');
  // The start screen gives way to the menu by itself.
  window.events = [];
  window.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"') && text.includes('"event":')) window.events.push(JSON.parse(text));
  });
  await until(window, { event: 'scene_loaded', scene: 'SceneMain' }, 60);
  await pause(1000);
  const mode = await window.evaluate(() => matchMedia('(display-mode: standalone)').matches);
  if (!mode) throw new Error('the app window is not in the standalone display mode');
  execFileSync('import', ['-display', display, '-window', 'root', '-crop', `${PHONE.width}x${PHONE.height}+0+0`,
    path.join(outDir, 'web-standalone.png')]);
  console.log('wrote web-standalone.png');
  await app.close();
}

// Sideways, in play: the stage with the tutorial's hint, the ball on its ring.
const SIDEWAYS = { ...PHONE, width: PHONE.height, height: PHONE.width };
page = await open(SIDEWAYS);
await page.goto(url + '?seed=7&trace');
await until(page, { event: 'scene_loaded', scene: 'SceneStart' });
await tap(page, SIDEWAYS.width / 2, SIDEWAYS.height / 2);
await until(page, { event: 'scene_loaded', scene: 'SceneMain' });
await pause(800);
// PLAY, found by its colour in the right half where the sideways menu puts its buttons.
const shot = await page.screenshot({ encoding: 'binary' });
const { decodePng, findColour } = await import(path.resolve(path.dirname(new URL(import.meta.url).pathname), '../tests/web/png.mjs'));
const play = findColour(decodePng(Buffer.from(shot)), [255, 112, 97], [0.5, 0, 1, 1]);
await tap(page, play.x / PHONE.deviceScaleFactor, play.y / PHONE.deviceScaleFactor);
await until(page, { event: 'scene_loaded', scene: 'SceneStage' });
await pause(1500);
await save(page, 'web-landscape.png');
await browser.close();

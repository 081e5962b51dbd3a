// What the browser tests share: headless Chromium, pages at a phone's size whose trace (the game's
// JSON lines on the console) and errors are kept, touches through CDP, and state read through CDP
// without a user gesture (as a phone would have it: no script call counts as a tap).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { decodePng, findColour } from './png.mjs';

const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const CORAL = [255, 112, 97];  // the ball and the PLAY button
export const SOUND = [72, 88, 140];   // the sound button
export const YELLOW = [255, 204, 92]; // the rings
export const WHITE = [244, 246, 252]; // the ball on the stage

let failures = 0;
export function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}
export const failed = () => failures;

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
}

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A page of `context` (or of the browser) at phone size with its events and errors kept;
// `before(page)` runs before the address is loaded (to take IndexedDB away, say), which is awaited
// until `wait` (puppeteer's waitUntil). Not loaded when `address` is null. `screen` is another
// size to emulate (width, height, deviceScaleFactor), still a touch screen.
export async function phonePage(context, address, before, wait = 'load', screen = PHONE) {
  const page = await context.newPage();
  await page.emulate({ viewport: { ...screen, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  page.events = [];
  page.errors = [];
  page.warnings = [];
  page.requests = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"') && text.includes('"event":')) page.events.push(JSON.parse(text));
    else if (m.type() === 'warn') page.warnings.push(text);
    // Chromium's own note when a synthetic touch lands while it is busy, not the page's fault.
    else if (m.type() === 'error' && !text.startsWith('Ignored attempt to cancel a touch')) {
      page.errors.push(text);
      console.log('     console error: ' + text.slice(0, 200));
    }
  });
  page.on('request', (r) => page.requests.push(new URL(r.url()).pathname));
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.cdp = await page.createCDPSession();
  if (before) await before(page);
  if (address !== null) await page.goto(address, { waitUntil: wait });
  return page;
}

// The value of `expression` in the page (awaited when it is a promise), without a user gesture.
export async function read(page, expression) {
  const r = await page.cdp.send('Runtime.evaluate', {
    expression, awaitPromise: true, returnByValue: true, userGesture: false,
  });
  if (r.exceptionDetails) {
    throw new Error(expression.slice(0, 80) + ': ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
  }
  return r.result.value;
}

// Waits for a trace event matching `fields`, from the `from`-th event on; returns it or null.
export async function until(page, fields, { from = 0, seconds = 20 } = {}) {
  const match = (e) => Object.entries(fields).every(([k, v]) => e[k] === v);
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const hit = page.events.slice(from).find(match);
    if (hit) return hit;
    await pause(25);
  }
  return null;
}

// Waits until `expression` has a true value in the page; returns the last value read.
export async function waitFor(page, expression, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let value;
  while (Date.now() < end) {
    value = await read(page, expression).catch(() => undefined);
    if (value) return value;
    await pause(50);
  }
  return value;
}
// Whether `expression` became true in the page within `seconds`.
export const becomes = async (page, expression, seconds = 10) => !!await waitFor(page, expression, seconds);

// The page's sound device's state ('none' before it exists), as an expression for read/waitFor.
export const AUDIO_STATE = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'";
// The StageCount values among trace events.
export const stageCount = (events) => events.filter((e) => e.event === 'value' && e.name === 'StageCount').map((e) => e.value);

// Touches in CSS pixels (a screenshot's pixels divided by the pixel ratio).
export async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
}
export async function tap(page, x, y) {
  await touch(page, 'touchStart', [[x, y]]);
  await pause(60);
  await touch(page, 'touchEnd', []);
}
export const css = (px) => px / PHONE.deviceScaleFactor;

export async function shot(page, outDir, name) {
  const file = path.join(outDir, name + '.png');
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}

// From the start scene to the menu: a tap, as a player's first.
// The deadlines are generous: a loaded machine compiles the wasm slowly.
export async function toMenu(page) {
  if (!await until(page, { event: 'scene_loaded', scene: 'SceneStart' }, { seconds: 60 })) return false;
  await tap(page, PHONE.width / 2, PHONE.height * 0.2);
  if (!await until(page, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 60 })) return false;
  await pause(700);
  return true;
}

// What the game has on screen, as it reports it (TouchTargets): buttons and labels by name, in the
// canvas's pixels, and `ratio`, the canvas's pixels to a CSS pixel.
export async function targets(page) {
  const t = await read(page, 'Module.touchTargets ? JSON.stringify(Module.touchTargets()) : null');
  const ratio = await read(page, 'Module.canvas.width / Module.canvas.getBoundingClientRect().width');
  return t && ratio ? { ...JSON.parse(t), ratio } : null;
}
// The centre of the button called `name` (CSS pixels), once it is on screen within `seconds`.
export async function button(page, name, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const t = await targets(page);
    const b = t && t.buttons.find((x) => x.name === name);
    if (b) return [(b.x + b.w / 2) / t.ratio, (b.y + b.h / 2) / t.ratio];
    await pause(100);
  }
  return null;
}
// A tap on the button called `name`; false when it is not on screen.
export async function tapButton(page, name) {
  const at = await button(page, name);
  if (!at) return false;
  await tap(page, ...at);
  return true;
}

// Where a menu button is (CSS pixels): 'play' or 'sound'.
export async function menuButton(page, outDir, which) {
  return button(page, which === 'play' ? 'StartButton' : 'SoundButton', 0.1);
}

// From the menu into a run: PLAY, then the ball hanging on screen; returns where the ball is.
export async function toStage(page, outDir) {
  const play = await menuButton(page, outDir, 'play');
  if (!play) return null;
  const from = page.events.length;
  await tap(page, ...play);
  if (!await until(page, { event: 'scene_loaded', scene: 'SceneStage' }, { from, seconds: 60 })) return null;
  if (!await until(page, { event: 'value', name: 'StageCount', value: 1 }, { from, seconds: 30 })) return null;
  await pause(800);
  const img = await shot(page, outDir, 'stage');
  const ring = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
  if (!ring.n) return null;
  const ball = findColour(img, WHITE, [ring.minX / img.width, ring.minY / img.height,
    ring.maxX / img.width, ring.maxY / img.height]);
  return ball.n ? [css(ball.x), css(ball.y)] : null;
}

// The menu's best-score line, once it is shown.
export async function bestShown(page) {
  const e = await until(page, { event: 'text', object: 'BestScore' }, { seconds: 20 });
  return e ? e.text : null;
}

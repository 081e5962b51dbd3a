// What a phone player takes for granted, checked as a phone does it: the page is only touched
// (CDP Input.dispatchTouchEvent) and its state is read without a user gesture (CDP Runtime.evaluate
// with userGesture: false), so nothing the test does unlocks sound, vibration or full screen for
// the page. The site is served from a sub-path, as a host may put it.
// Usage: node phone_test.mjs URL OUT_DIR DEPLOY_COMMAND
//   DEPLOY_COMMAND lays a new build of the game out where URL serves it (for the update check).
import fs from 'node:fs';
import { execFileSync } from 'node:child_process';
import { findColour, colourCount } from './png.mjs';
import {
  launch, phonePage as openPage, read, waitFor, until, tap, shot as shotIn, css, check, failed, pause,
  stageCount, AUDIO_STATE as audioState, PHONE, YELLOW, WHITE, CORAL,
} from './phone.mjs';

const [url, outDir, deploy] = process.argv.slice(2);
if (!url || !outDir || !deploy) {
  console.error('usage: node phone_test.mjs URL OUT_DIR DEPLOY_COMMAND');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// No autoplay switch: the page must unlock its sound by itself, as on a phone.
const browser = await launch();

// A phone-sized page in a context of its own (its own storage, worker and cache), whose trace
// lines and errors are kept. `before` runs on the CDP session before the page is opened.
async function phonePage(query, { context, before, wait = 'load' } = {}) {
  context = context || await browser.createBrowserContext();
  return openPage(context, query === null ? null : url + query, before, wait);
}
const shot = (page, name) => shotIn(page, outDir, name);

// The ball and the ring it hangs from, from a screenshot of the stage.
function hangingBall(img) {
  const ring = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
  if (!ring.n) return null;
  const ball = findColour(img, WHITE, [ring.minX / img.width, ring.minY / img.height,
    ring.maxX / img.width, ring.maxY / img.height]);
  return ball.n ? { ring, ball } : null;
}

// --- Sound: one tap starts it; hidden it stops, and it comes back with the page. ---
const page = await phonePage('?seed=7&trace');
check(await until(page, { event: 'scene_loaded', scene: 'SceneStart' }), 'the game starts from a sub-path');
// The page's audio context is made once the first frame is shown; untouched, it stays suspended.
check(await waitFor(page, `(${audioState}) !== 'none'`, 5) && await read(page, audioState) === 'suspended',
      `no sound before the first tap (${await read(page, audioState)})`);
await tap(page, PHONE.width / 2, PHONE.height * 0.2);
const state = await waitFor(page, `(${audioState}) === 'running'`, 3);
check(state === true, `one tap, by touch alone, starts the sound (${await read(page, audioState)})`);
check(await read(page, '!!document.fullscreenElement'), 'the first tap puts the game full screen');
await pause(500);

// Into the stage, where the music plays; each buffer the game hands the speaker is measured.
await until(page, { event: 'scene_loaded', scene: 'SceneMain' });
await pause(700);
const menu = await shot(page, 'menu');
const play = findColour(menu, CORAL, [0, 0.5, 1, 0.8]);
let from = page.events.length;
await tap(page, css(play.x), css(play.y));
check(await until(page, { event: 'sound', name: 'Background' }, { from, seconds: 10 }), 'the stage starts its music');
await read(page, `(() => {
  const node = Module.SDL2.audio.scriptProcessorNode, fill = node.onaudioprocess;
  window.levels = [];
  node.onaudioprocess = (e) => {
    fill(e);
    const data = e.outputBuffer.getChannelData(0);
    let peak = 0;
    for (let i = 0; i < data.length; i++) peak = Math.max(peak, Math.abs(data[i]));
    window.levels.push({ hidden: document.visibilityState === 'hidden', peak });
  };
})()`);
await pause(1500);
const loud = (list) => list.filter((l) => l.peak > 0.001).length;
let levels = await read(page, 'window.levels');
check(loud(levels) > 10, `the music is heard (${loud(levels)} of ${levels.length} buffers carry sound)`);

const other = await page.browserContext().newPage();
await other.bringToFront();
check(await waitFor(page, "document.visibilityState === 'hidden'", 5), 'another tab in front hides the game');
check(await waitFor(page, `(${audioState}) === 'suspended'`, 3), 'hidden, the sound is suspended');
await read(page, 'window.levels = []');
await pause(3000);
levels = await read(page, 'window.levels');
check(loud(levels.filter((l) => l.hidden)) === 0,
      `hidden for 3 s, no buffer carries sound (${loud(levels)} of ${levels.length})`);
await page.bringToFront();
await other.close();
check(await waitFor(page, `(${audioState}) === 'running'`, 3), 'back in front, the sound runs again');
await pause(1500);
levels = await read(page, 'window.levels');
check(loud(levels) > 10, `and is heard again (${loud(levels)} of ${levels.length} buffers)`);

// --- The WebGL context is lost and given back: the picture returns, the run goes on. ---
await pause(1500);
const before = hangingBall(await shot(page, 'before-loss'));
check(before, 'the ball hangs on its ring before the loss');
const count = Math.max(0, ...stageCount(page.events));
from = page.events.length;
// Kept from before the loss: a lost context gives out no extensions.
await read(page, "window.lose = (Module.canvas.getContext('webgl2') || Module.canvas.getContext('webgl')).getExtension('WEBGL_lose_context')");
await read(page, 'lose.loseContext()');
await pause(600);
const lost = await shot(page, 'context-lost');
check(await read(page, 'Module.contextLost === 1'), 'the page saw the context go');
await read(page, 'lose.restoreContext()');
const restoredAt = Date.now();
let after = null;
while (!after && Date.now() - restoredAt < 1000) after = hangingBall(await shot(page, 'context-restored'));
check(after, `within a second of the restore the stage is drawn again (${Date.now() - restoredAt} ms; ` +
      `${colourCount(lost)} colours while lost)`);
if (before && after) {
  const moved = Math.hypot(after.ball.x - before.ball.x, after.ball.y - before.ball.y);
  check(moved < 30, `the ball is where it was (${moved.toFixed(1)} px away)`);
}
const ended = page.events.slice(from).some((e) => e.event === 'value' && e.name === 'IsGameOver' && e.value === true);
const unloaded = page.events.slice(from).some((e) => e.event === 'scene_loaded');
check(!ended && !unloaded && Math.max(0, ...stageCount(page.events)) === count, 'the run is unchanged by the loss');
// Touch still reaches the game: the ball, let go where it hangs, drops and ends the run.
if (after) {
  from = page.events.length;
  await tap(page, css(after.ball.x), css(after.ball.y));
  check(await until(page, { event: 'value', name: 'IsGameOver', value: true }, { from, seconds: 10 }),
        'after the restore a touch still plays the game');
}
check(page.errors.length === 0, 'no console error' + (page.errors.length ? ': ' + page.errors.join(' | ') : ''));
await page.browserContext().close();

// --- Loading on a slow connection: the name and the progress from the first paint. ---
// What the first frame waits for is watched too, in the page's own clock: when the stored data is
// opened, when the page's own requests and the service worker's registration start, how many WebGL
// extensions are turned on, and when the game has drawn its first frame.
function watchStart() {
  window.__start = { opened: null, fetched: {}, registered: null, extensions: 0, drawn: null };
  const start = window.__start;
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (...a) {
    if (start.opened === null) start.opened = performance.now();
    return open.apply(this, a);
  };
  const fetch = window.fetch;
  window.fetch = function (what, ...rest) {
    const name = String(what && what.url || what).split('/').pop();
    if (!(name in start.fetched)) start.fetched[name] = performance.now();
    return fetch.call(this, what, ...rest);
  };
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    const get = gl.prototype.getExtension;
    gl.prototype.getExtension = function (...a) {
      if (start.drawn === null) start.extensions++;
      return get.apply(this, a);
    };
  }
  if (navigator.serviceWorker) {
    const register = navigator.serviceWorker.register;
    navigator.serviceWorker.register = function (...a) {
      if (start.registered === null) start.registered = performance.now();
      return register.apply(this, a);
    };
  }
  document.addEventListener('DOMContentLoaded', () => {
    const loading = document.getElementById('loading');
    new MutationObserver(() => {
      if (start.drawn === null && loading.classList.contains('gone')) start.drawn = performance.now();
    }).observe(loading, { attributes: true });
  });
}
const requests = [];
const slow = await phonePage(null, {
  before: async (p) => {
    await p.evaluateOnNewDocument(watchStart);
    p.cdp.on('Network.requestWillBeSent', (e) => requests.push({ id: e.requestId, url: e.request.url, asked: e.timestamp }));
    p.cdp.on('Network.loadingFinished', (e) => {
      const r = requests.find((q) => q.id === e.requestId);
      if (r) r.done = e.timestamp;
    });
    await p.cdp.send('Network.enable');
    await p.cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
  },
});
const started = Date.now();
slow.goto(url + '?trace', { waitUntil: 'load', timeout: 90000 }).catch(() => {});
await waitFor(slow, `location.href.startsWith(${JSON.stringify(url)})`, 10);
const samples = [];
let loadShot = null;
while (Date.now() - started < 60000) {
  const s = await read(slow, `(() => {
    const loading = document.getElementById('loading');
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const nav = performance.getEntriesByType('navigation')[0];
    return { t: performance.now(), status: loading && document.getElementById('status').textContent,
             shown: !!loading && getComputedStyle(loading).display !== 'none',
             value: loading && Number(document.getElementById('bar').getAttribute('aria-valuenow')),
             paint: paint ? paint.startTime : null, html: nav && nav.responseEnd ? nav.responseEnd : null };
  })()`).catch(() => null);
  if (s) samples.push(s);
  if (s && !loadShot && s.value >= 30 && s.value < 90) loadShot = await shot(slow, 'loading');
  if (s && s.html && !s.shown) break;
  await pause(100);
}
const last = samples[samples.length - 1] || {};
const firstPaint = samples.find((s) => s.paint !== null);
// Painted while the wasm is still on its way, however busy the machine: the milliseconds it takes
// are bench/web/budgets.mjs's to measure.
const wasmIn = await read(slow, `(() => {
  const wasm = performance.getEntriesByType('resource').find((e) => /\.wasm$/.test(e.name));
  return wasm ? wasm.responseEnd : null; })()`).catch(() => null);
check(firstPaint && wasmIn !== null && firstPaint.paint < wasmIn,
      `throttled, the loading screen is painted before the wasm has arrived (${firstPaint ? Math.round(firstPaint.paint - firstPaint.html) : '?'} ms ` +
      `after the page, the wasm in at ${wasmIn === null ? '?' : Math.round(wasmIn - firstPaint.html)} ms)`);
const values = [...new Set(samples.filter((s) => s.shown).map((s) => s.value))];
const rising = values.every((v, i) => i === 0 || v > values[i - 1]);
check(values.length >= 5 && rising, `the bar rises in steps (${values.join(' ')})`);
check(samples.some((s) => s.shown && /^Loading \d+ %$/.test(s.status)) && samples.some((s) => s.status === 'Starting'),
      'it says what it does: "Loading N %", then "Starting"');
check(loadShot && colourCount(loadShot) > 20, `the loading screen shows the name and the bar (${loadShot ? colourCount(loadShot) : 0} colours)`);
check(!last.shown && await until(slow, { event: 'scene_loaded', scene: 'SceneStart' }, { seconds: 10 }),
      `the game takes over from it (after ${((last.t || 0) / 1000).toFixed(1)} s at 1.6 Mbit/s)`);
// On a slow connection nothing the game needs waits for the wasm to arrive: the game's files are
// all asked for before the page's script is in (each once), and the stored data and the server
// probe are opened while the wasm is on its way; the service worker, whose install fetches the
// same files again, waits for the first frame; and no WebGL extension is turned on for nothing.
await waitFor(slow, 'window.__start.drawn !== null', 10);
const start = await read(slow, `(() => {
  const wasm = performance.getEntriesByType('resource').find((e) => /\.wasm$/.test(e.name));
  return { ...window.__start, wasmIn: wasm ? wasm.responseEnd : null };
})()`);
const named = (pattern) => requests.filter((r) => pattern.test(new URL(r.url).pathname));
const [script] = named(/\/upswing\.[0-9a-f]+\.js$/);
const gameFiles = [named(/\.wasm$/), named(/\.data$/)];
check(script && gameFiles.every((f) => f.length === 1 && f[0].asked < script.done),
      `the wasm and the data are each asked for once, before the page's script has arrived (${gameFiles.map((f) => f.length).join(', ')} requests)`);
const during = (t) => t !== null && t !== undefined && start.wasmIn !== null && t < start.wasmIn;
check(during(start.opened) && during(start.fetched['services.json']),
      `the stored data and the server probe are opened while the wasm arrives (at ${Math.round(start.opened)} and ` +
      `${Math.round(start.fetched['services.json'])} ms; the wasm in at ${Math.round(start.wasmIn)} ms)`);
check(start.registered === null || start.registered >= start.drawn,
      `the service worker is registered after the first frame (at ${Math.round(start.registered)} ms; frame at ${Math.round(start.drawn)} ms)`);
check(start.extensions === 0, `no WebGL extension is turned on before the first frame (${start.extensions})`);
await slow.browserContext().close();

// --- Installable, playable off line, and updated by a new build. ---
// In the browser's own profile: an incognito one cannot install apps.
const app = await phonePage('?trace', { context: browser.defaultBrowserContext() });
const scriptOf = (p) => read(p, "document.querySelector('script[src]').getAttribute('src')");
check(await waitFor(app, 'navigator.serviceWorker.controller !== null', 20), 'a service worker takes the page');
const install = await app.cdp.send('Page.getInstallabilityErrors');
check(install.installabilityErrors.length === 0,
      'installable: ' + (JSON.stringify(install.installabilityErrors.map((e) => e.errorId)) || '[]'));
const manifest = await app.cdp.send('Page.getAppManifest');
check(manifest.errors.length === 0 && /"maskable"/.test(manifest.data || ''), 'the manifest parses and has a maskable icon');
check(await read(app, "(Module.canvas.getAttribute('aria-label') || '').length > 20"), 'the canvas is labelled for assistive technology');
const firstScript = await scriptOf(app);
await app.setOfflineMode(true);
app.events = [];
await app.reload({ waitUntil: 'load' }).catch(() => {});
check(await until(app, { event: 'scene_loaded', scene: 'SceneStart' }, { seconds: 20 }) &&
      await until(app, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 20 }), 'off line, a reload plays the game');
await app.setOfflineMode(false);

execFileSync('/bin/sh', ['-c', deploy], { stdio: 'inherit' });
app.events = [];
await app.reload({ waitUntil: 'load' });
const secondScript = await scriptOf(app);
check(secondScript !== firstScript && await until(app, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 20 }),
      `the next visit after a deploy plays the new build (${firstScript} -> ${secondScript})`);
check(await waitFor(app, `caches.keys().then(async (names) => {
  const all = await Promise.all(names.map(async (n) => (await (await caches.open(n)).keys()).map((r) => r.url)));
  return names.length === 1 && all[0].some((u) => u.endsWith('${secondScript}')) && !all[0].some((u) => u.endsWith('${firstScript}'));
})`, 90), 'the new build replaces the cached one');
await app.setOfflineMode(true);
app.events = [];
await app.reload({ waitUntil: 'load' }).catch(() => {});
check(await scriptOf(app) === secondScript && await until(app, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 20 }),
      'off line again, the new build plays');
check(app.errors.length === 0, 'no console error' + (app.errors.length ? ': ' + app.errors.join(' | ') : ''));
await app.close();

// --- Vibration on a catch, switched off from the menu by touch, and kept off. ---
const buzz = await browser.createBrowserContext();
const recorded = (query) => phonePage(query, {
  context: buzz,
  before: (p) => p.evaluateOnNewDocument(() => {
    window.vibrations = [];
    const vibrate = navigator.vibrate.bind(navigator);
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return vibrate(pattern); };
  }),
});
// The autoplayer plays; a tap in a corner first is the player's touch a browser asks for before it
// lets a page vibrate.
// The ball starts on a ring (StageCount 1); the first catch in play makes it 2.
const caughtIn = async (p) => !!await until(p, { event: 'value', name: 'StageCount', value: 2 }, { seconds: 180 });
const autoplayed = async () => {
  const p = await recorded('?seed=7&autoplay&trace');
  await until(p, { event: 'scene_loaded', scene: 'SceneStart' });
  await tap(p, 5, 5);
  return p;
};
let played = await autoplayed();
check(await caughtIn(played) && (await waitFor(played, 'window.vibrations.length > 0', 20)),
      `a catch vibrates (${JSON.stringify(await read(played, 'window.vibrations'))})`);
await played.close();
const menuPage = await recorded('?trace');
await until(menuPage, { event: 'scene_loaded', scene: 'SceneStart' });
await tap(menuPage, PHONE.width / 2, PHONE.height * 0.2);
await until(menuPage, { event: 'scene_loaded', scene: 'SceneMain' });
await pause(1000);
// The vibration button is the row under SOUND and FOR YOU, in the sound button's colour.
const menuShot = await shot(menuPage, 'menu-vibration');
const forYouRow = findColour(menuShot, [255, 204, 92], [0.5, 0.5, 1, 0.95]);
const switchAt = findColour(menuShot, [72, 88, 140], [0.5, (forYouRow.maxY + 10) / menuShot.height, 1, 0.95]);
if (check(switchAt.n > 1000, 'the menu offers vibration on a phone')) {
  from = menuPage.events.length;
  await tap(menuPage, css(switchAt.x), css(switchAt.y));
  check(await until(menuPage, { event: 'settings_write', key: 'vibration', value: 1 }, { from, seconds: 5 }) &&
        await until(menuPage, { event: 'text', text: 'VIBRATION OFF' }, { from, seconds: 5 }),
        'a tap switches it off, and it is stored');
  await read(menuPage, 'new Promise((r) => Module.whenStored(r))');
}
// The safe area: the canvas keeps out of a notch and a home bar.
const insets = await menuPage.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } })
  .then(() => true, (e) => { console.log(`     (no safe-area emulation here: ${e.message})`); return false; });
if (insets) {
  const box = await waitFor(menuPage, `(() => { const r = Module.canvas.getBoundingClientRect();
    return r.top === 47 && r.bottom === ${PHONE.height - 34} ? [r.top, r.bottom] : null; })()`, 3);
  check(box, `the canvas lies inside the safe area (${JSON.stringify(box)})`);
}
await menuPage.close();
played = await autoplayed();
check(await caughtIn(played) && (await read(played, 'window.vibrations.length')) === 0,
      'switched off, a catch does not vibrate');
await buzz.close();

await browser.close();
process.exit(failed() ? 1 : 0);

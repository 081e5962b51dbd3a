// The browser build's budgets, measured in headless Chromium at a phone's size: what the page
// transfers (as sent: Brotli, which Chromium asks for and the server has), the time from navigation
// to the first drawn frame of the start scene, on the machine's own loopback and on a phone's
// network and CPU, and a minute of autoplay: frame times, the main thread's work a frame, the
// wasm's own share of it from a CPU profile, and the texture uploads of steady play.
// Usage: node budgets.mjs URL [SECONDS] [RUNS] (SECONDS 0: the loads alone)
import path from 'node:path';
import { createRequire } from 'node:module';

const [url, seconds = '60', runs = '5'] = process.argv.slice(2);
const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A phone on a fair mobile network: 9 Mbit/s down, 170 ms round trip, a CPU 4 times slower.
const NETWORK = { offline: false, latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const CPU_SLOWDOWN = 4;
const sorted = (a) => [...a].sort((x, y) => x - y);
const median = (a) => sorted(a)[Math.floor(a.length / 2)];
const ms = (a) => `min ${Math.min(...a).toFixed(0)} ms, median ${median(a).toFixed(0)} ms (runs: ${a.map((x) => x.toFixed(0)).join(', ')})`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// Before the page's own scripts: the moment the game's first frame has been drawn (the page takes
// its loading screen away in that frame; the picture is shown when the frame's callbacks end), the
// long tasks up to then, and every animation frame's time from then on. (The start scene's first
// trace line is printed while main builds the scene, before the first frame is drawn: timing from
// it left that frame's own work out.) Each animation
// frame runs one game frame; what that frame uploaded to textures (WebGL's texImage2D and
// texSubImage2D) is booked to it, as a catch frame, a frame of play between catches from stage 3
// on (a run under way, not over), or neither, from the trace lines the frame printed.
function instrument() {
  window.__frames = [];
  window.__uploads = { count: 0, pixels: 0 };
  const book = { caught: false, stage: 0, over: true };
  window.__play = { between: 0, uploads: 0, pixels: 0, uploading: 0, catches: 0, catchUploads: 0 };
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!gl) continue;
    for (const name of ['texImage2D', 'texSubImage2D']) {
      const real = gl.prototype[name];
      gl.prototype[name] = function (...a) {
        window.__uploads.count++;
        // (target, level, [x, y,] width, height, ...) with sizes; the image forms carry their own.
        const sized = a.length >= 8;
        const at = name === 'texImage2D' ? 3 : 4;
        window.__uploads.pixels += sized ? a[at] * a[at + 1] : (a[a.length - 1].width || 0) * (a[a.length - 1].height || 0);
        return real.apply(this, a);
      };
    }
  }
  window.__tasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__tasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  document.addEventListener('DOMContentLoaded', () => {
    const loading = document.getElementById('loading');
    new MutationObserver(() => {
      if (window.__firstDrawn === undefined && loading.classList.contains('gone')) window.__firstDrawn = performance.now();
    }).observe(loading, { attributes: true });
  });
  const log = console.log;
  console.log = function (text) {
    const line = String(text);
    if (line.includes('"name":"StageCount"')) {
      book.caught = true;
      book.stage = JSON.parse(line).value;
      book.over = false;
    } else if (line.includes('"name":"IsGameOver","t"') && line.includes('"value":true')) {
      book.over = true;
    }
    return log.apply(this, arguments);
  };
  let before = { count: 0, pixels: 0 };
  const tick = (t) => {
    window.__frames.push(t);
    const now = { ...window.__uploads };
    const count = now.count - before.count, pixels = now.pixels - before.pixels;
    before = now;
    const p = window.__play;
    if (book.caught) {
      p.catches++;
      p.catchUploads += count;
    } else if (book.stage >= 3 && !book.over) {
      p.between++;
      p.uploads += count;
      p.pixels += pixels;
      p.uploading += count > 0 ? 1 : 0;
    }
    book.caught = false;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// Loads in fresh browser contexts (nothing cached, nothing stored), as a player opens the page (no
// trace): navigation to the end of the game's first drawn frame, what each file cost as sent, when
// each was asked for, began to arrive and had arrived, and the long tasks on the way.
async function load(throttled) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument(instrument);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (throttled) {
    await cdp.send('Network.emulateNetworkConditions', NETWORK);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  }
  const files = new Map();
  let origin;  // the navigation's request, in the network's clock
  cdp.on('Network.requestWillBeSent', (e) => {
    if (origin === undefined) origin = e.timestamp;
    files.set(e.requestId, { url: e.request.url, bytes: 0, encoding: 'none', asked: (e.timestamp - origin) * 1000 });
  });
  cdp.on('Network.responseReceived', (e) => {
    const f = files.get(e.requestId);
    if (!f) return;
    f.encoding = Object.entries(e.response.headers).find(([k]) => k.toLowerCase() === 'content-encoding')?.[1] || 'none';
    f.first = (e.timestamp - origin) * 1000;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const f = files.get(e.requestId);
    if (!f) return;
    f.bytes = e.encodedDataLength;
    f.done = (e.timestamp - origin) * 1000;
  });
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.__firstDrawn !== undefined, { timeout: 60000 });
  const times = await page.evaluate(() => {
    // The loading screen's first paint after the page itself has arrived.
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const nav = performance.getEntriesByType('navigation')[0];
    return { shown: window.__firstDrawn, tasks: window.__tasks,
             loadingPaint: paint && nav ? paint.startTime - nav.responseEnd : NaN };
  });
  await new Promise((r) => setTimeout(r, 1500));  // anything loaded late is counted too
  await context.close();
  return { ...times, files: [...files.values()] };
}

// One load's way to its first frame: each file on the network and the long tasks of the main
// thread, in ms from the navigation.
function timeline(l) {
  for (const f of l.files) {
    const at = (t) => (t === undefined ? '-' : t.toFixed(0)).padStart(6);
    console.log(`    ${at(f.asked)} ${at(f.first)} ${at(f.done)} ms  ${(f.bytes / 1000).toFixed(1).padStart(6)} kB  ${new URL(f.url).pathname}`);
  }
  const before = l.tasks.filter(([t]) => t < l.shown);
  console.log(`    long tasks before it (start+length ms): ${before.map(([t, d]) => `${t.toFixed(0)}+${d.toFixed(0)}`).join(' ')}; ` +
    `${before.reduce((s, [, d]) => s + d, 0).toFixed(0)} ms in all; first frame drawn at ${l.shown.toFixed(0)} ms`);
}

const plain = [], slow = [];
for (let i = 0; i < Number(runs); i++) plain.push(await load(false));
for (let i = 0; i < Number(runs); i++) slow.push(await load(true));
const transfer = plain[plain.length - 1].files;
console.log('transfer (as sent):');
for (const f of transfer) {
  console.log(`  ${(f.bytes / 1000).toFixed(1).padStart(8)} kB  ${new URL(f.url).pathname} (${f.encoding})`);
}
const total = transfer.reduce((s, f) => s + f.bytes, 0);
console.log(`  ${(total / 1000).toFixed(1).padStart(8)} kB  in all (${(total / 1024).toFixed(1)} KiB)`);
console.log(`navigation to the start scene's first drawn frame: ${ms(plain.map((l) => l.shown))}`);
console.log(`the same at 9 Mbit/s, 170 ms round trip, CPU slowed ${CPU_SLOWDOWN}x: ${ms(slow.map((l) => l.shown))}`);
console.log('  the median of those (asked, first byte, arrived):');
timeline(slow.find((l) => l.shown === median(slow.map((x) => x.shown))));
console.log(`the loading screen painted after the page arrived: ${ms(plain.map((l) => l.loadingPaint))}; ` +
  `throttled: ${ms(slow.map((l) => l.loadingPaint))} (budget 300 ms)`);

// A minute of the autoplayer at phone size: every animation frame's length; the main thread's
// work a frame (Chromium's TaskDuration: script, WebGL calls, style, paint) and the page's script
// alone (ScriptDuration); the wasm's own time a frame from a CPU profile of 10 seconds of it; and
// the texture uploads booked by instrument(). Then the same at pixel ratio 1, where software
// WebGL fills a ninth of the pixels.
async function autoplay(viewport) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument(instrument);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = async () => {
    const m = (await cdp.send('Performance.getMetrics')).metrics;
    const get = (name) => m.find((x) => x.name === name).value;
    return { task: get('TaskDuration'), script: get('ScriptDuration') };
  };
  await page.goto(url + '?autoplay&seed=7&trace', { waitUntil: 'load' });
  await new Promise((r) => setTimeout(r, 5000));  // past the loading bar, into play
  await page.evaluate(() => {
    window.__frames = [];
    for (const k of Object.keys(window.__play)) window.__play[k] = 0;
  });
  const m0 = await metrics();
  await new Promise((r) => setTimeout(r, Math.max(0, Number(seconds) - 10) * 1000));
  // The last 10 seconds under the profiler, sampling every 100 µs.
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  const f0 = await page.evaluate(() => window.__frames.length);
  await cdp.send('Profiler.start');
  await new Promise((r) => setTimeout(r, Math.min(10, Number(seconds)) * 1000));
  const { profile } = await cdp.send('Profiler.stop');
  const f1 = await page.evaluate(() => window.__frames.length);
  const m1 = await metrics();
  const t = await page.evaluate(() => window.__frames);
  const play = await page.evaluate(() => window.__play);
  await page.close();
  // Self time of the wasm's own functions (V8 names their scripts wasm://...).
  const wasmNode = new Set(profile.nodes.filter((n) => /wasm/.test(n.callFrame.url) || /^\$|^wasm-function/.test(n.callFrame.functionName)).map((n) => n.id));
  let wasmUs = 0;
  profile.samples.forEach((id, i) => { if (wasmNode.has(id)) wasmUs += profile.timeDeltas[i] || 0; });
  const gaps = t.slice(1).map((x, i) => x - t[i]);
  const s = sorted(gaps);
  const pct = (p) => s[Math.min(s.length - 1, Math.floor(s.length * p))];
  const over = (limit) => gaps.filter((g) => g > limit).length;
  console.log(`autoplay ${seconds} s at ${viewport.width}x${viewport.height} x${viewport.deviceScaleFactor}: ` +
    `${(gaps.length / ((t[t.length - 1] - t[0]) / 1000)).toFixed(1)} fps; frame median ${pct(0.5).toFixed(1)} ms, ` +
    `99th percentile ${pct(0.99).toFixed(1)} ms, longest ${s[s.length - 1].toFixed(1)} ms; ` +
    `${over(20)} of ${gaps.length} frames over 20 ms, ${over(34)} over 34 ms`);
  console.log(`  main thread ${((m1.task - m0.task) * 1000 / gaps.length).toFixed(2)} ms a frame ` +
    `(script ${((m1.script - m0.script) * 1000 / gaps.length).toFixed(2)} ms); ` +
    `wasm self time ${(wasmUs / 1000 / Math.max(1, f1 - f0)).toFixed(2)} ms a frame (CPU profile, ${f1 - f0} frames)`);
  console.log(`  texture uploads in ${play.between} frames of play between catches: ${play.uploads} ` +
    `(${play.uploading} frames uploading, ${(play.pixels / Math.max(1, play.between)).toFixed(0)} pixels a frame); ` +
    `${play.catches} catch frames, ${(play.catchUploads / Math.max(1, play.catches)).toFixed(1)} uploads a catch`);
}
// SECONDS 0 measures the loads alone.
if (Number(seconds) > 0) {
  await autoplay(PHONE);
  await autoplay({ ...PHONE, deviceScaleFactor: 1 });
}
await browser.close();

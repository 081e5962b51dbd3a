// The browser build's budgets, measured in headless Chromium at a phone's size: what the page
// transfers (as sent, gzip), the time from navigation to the first drawn frame of the start scene,
// and the frame times over a minute of autoplay. Usage: node budgets.mjs URL [SECONDS] [RUNS]
import path from 'node:path';
import { createRequire } from 'node:module';

const [url, seconds = '60', runs = '5'] = process.argv.slice(2);
const require = createRequire(path.resolve(process.env.UPSWING_WEB_TOOLS || 'build/web-tools', 'package.json'));
const puppeteer = require('puppeteer-core');
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// Before the page's own scripts: the moment the game's first frame printed its trace (each frame's
// output is flushed as the frame ends, so the start scene's first lines come with frame 0), the
// animation frame that showed it, and every animation frame's time from then on.
function instrument() {
  window.__frames = [];
  const log = console.log;
  console.log = function (text) {
    if (window.__firstTrace === undefined && String(text).includes('"scene":"SceneStart"')) {
      window.__firstTrace = performance.now();
      requestAnimationFrame(() => { window.__firstShown = performance.now(); });
    }
    return log.apply(this, arguments);
  };
  const tick = (t) => { window.__frames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
}

const loads = [];
let transfer = null;
for (let i = 0; i < Number(runs); i++) {
  const context = await browser.createBrowserContext();  // nothing cached, nothing stored
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument(instrument);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const files = new Map();
  cdp.on('Network.responseReceived', (e) => files.set(e.requestId, { url: e.response.url, bytes: 0 }));
  cdp.on('Network.loadingFinished', (e) => { if (files.has(e.requestId)) files.get(e.requestId).bytes = e.encodedDataLength; });
  await page.goto(url + '?trace', { waitUntil: 'load' });
  await page.waitForFunction(() => window.__firstShown !== undefined, { timeout: 30000 });
  loads.push(await page.evaluate(() => ({ trace: window.__firstTrace, shown: window.__firstShown })));
  await new Promise((r) => setTimeout(r, 1500));  // anything loaded late is counted too
  transfer = [...files.values()];
  await context.close();
}
console.log('transfer (as sent, gzip):');
for (const f of transfer) console.log(`  ${(f.bytes / 1024).toFixed(1).padStart(8)} KiB  ${new URL(f.url).pathname}`);
console.log(`  ${(transfer.reduce((s, f) => s + f.bytes, 0) / 1024 / 1024).toFixed(3).padStart(8)} MiB  in all`);
console.log(`navigation to the start scene's first frame: median ${median(loads.map((l) => l.shown)).toFixed(0)} ms ` +
  `(runs: ${loads.map((l) => l.shown.toFixed(0)).join(', ')}; its trace printed at ${median(loads.map((l) => l.trace)).toFixed(0)} ms)`);

// A minute of the autoplayer at phone size: every animation frame's length, and how much of it the
// page's own code (the game's wasm and JavaScript) took, from Chromium's performance counters.
// Then the same at pixel ratio 1, where software WebGL fills a ninth of the pixels.
async function autoplay(viewport) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument(instrument);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const script = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
  await page.goto(url + '?autoplay&seed=7', { waitUntil: 'load' });
  await new Promise((r) => setTimeout(r, 5000));  // past the loading bar, into play
  await page.evaluate(() => { window.__frames = []; });
  const s0 = await script();
  await new Promise((r) => setTimeout(r, Number(seconds) * 1000));
  const s1 = await script();
  const t = await page.evaluate(() => window.__frames);
  await page.close();
  const gaps = t.slice(1).map((x, i) => x - t[i]);
  const sorted = [...gaps].sort((a, b) => a - b);
  const pct = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
  const over = (ms) => gaps.filter((g) => g > ms).length;
  console.log(`autoplay ${seconds} s at ${viewport.width}x${viewport.height} x${viewport.deviceScaleFactor}: ` +
    `${(gaps.length / ((t[t.length - 1] - t[0]) / 1000)).toFixed(1)} fps; frame median ${pct(0.5).toFixed(1)} ms, ` +
    `99th percentile ${pct(0.99).toFixed(1)} ms, longest ${sorted[sorted.length - 1].toFixed(1)} ms; ` +
    `${over(20)} of ${gaps.length} frames over 20 ms, ${over(34)} over 34 ms; ` +
    `page's code ${((s1 - s0) * 1000 / gaps.length).toFixed(2)} ms a frame`);
}
await autoplay(PHONE);
await autoplay({ ...PHONE, deviceScaleFactor: 1 });
await browser.close();

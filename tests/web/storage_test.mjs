// What the browser build keeps, in headless Chromium at a phone's size, played by touch: a run is
// kept when its tab is closed on the result or hidden in the middle of it; two tabs do not undo
// each other; an unusable record is skipped beside a good best, and data under the old database
// name is carried over once; storage that is full, missing or silent ends in one message and the
// game plays on. Each case has a browser context of its own (its own storage).
// Usage: node storage_test.mjs URL OUT_DIR
import fs from 'node:fs';
import {
  launch, phonePage, read, until, becomes, tap, toMenu, toStage, menuButton, bestShown, pause, check,
  failed, PHONE,
} from './phone.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node storage_test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const game = url + '?seed=7&trace';
const browser = await launch();
const errors = [];
const keepErrors = (page) => errors.push(...page.errors.map((e) => page.label + ': ' + e));

const notice = (page) => read(page, "(document.getElementById('upswing-notice') || {}).textContent || ''");

// Lets the ball go without a swing: the run ends, the second-chance offer runs out, the result
// shows. Returns once it shows.
async function loseRun(page) {
  const ball = await toStage(page, outDir);
  if (!ball) return false;
  const from = page.events.length;
  await tap(page, ...ball);
  return !!await until(page, { event: 'panel_show', name: 'Result' }, { from, seconds: 20 });
}

// What the game's database holds: settings.json's values, and the other store's keys.
const storedSettings = (page) => read(page, `new Promise((done) => {
  const req = indexedDB.open('upswing');
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done('no such store'); return; }
    const tx = db.transaction(['FILE_DATA'], 'readonly');
    const get = tx.objectStore('FILE_DATA').get('/data/settings.json');
    get.onsuccess = () => { db.close(); done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)).values : null); };
  };
  req.onerror = () => done('cannot open');
})`);

// Fills the database the first browser builds used ('/data', IDBFS's layout) with `records`,
// from a page of the same origin that is not the game.
async function plantOldRecords(context, records) {
  const page = await phonePage(context, url + 'no-such-page');
  await page.evaluate((records) => new Promise((done, fail) => {
    const req = indexedDB.open('/data', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    req.onerror = () => fail(String(req.error));
    req.onsuccess = () => {
      const db = req.result, tx = db.transaction(['FILE_DATA'], 'readwrite'), store = tx.objectStore('FILE_DATA');
      for (const [key, r] of records) {
        const value = { timestamp: r.timestamp === undefined ? new Date() : r.timestamp, mode: r.mode };
        if (r.text !== undefined) value.contents = new TextEncoder().encode(r.text);
        store.put(value, key);
      }
      tx.oncomplete = () => { db.close(); done(); };
    };
  }), records);
  await page.close();
}
const settingsText = (score) => JSON.stringify({ version: 1, values: { score: { type: 'int64', value: String(score) } } });
const DIR = 0o40755, FILE = 0o100644, FIFO = 0o10644, LINK = 0o120777;

// 1. A tab closed the moment the result shows keeps the run.
{
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, game);
  page.label = 'closed on the result';
  check(await toMenu(page), 'closed on the result: the menu comes');
  check(await loseRun(page), 'closed on the result: a lost run shows the result');
  keepErrors(page);
  await page.close();
  const next = await phonePage(context, game);
  next.label = 'after the close';
  const best = await bestShown(next);
  check(best === 'Best score\n1', `a tab closed on the result keeps the run (the next visit shows ${JSON.stringify(best)})`);
  keepErrors(next);
  await context.close();
}

// 2. A tab hidden in the middle of a run, and then dropped, keeps the stages reached.
{
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, game);
  page.label = 'hidden mid-run';
  check(await toMenu(page) && await toStage(page, outDir), 'hidden mid-run: the run is under way');
  const other = await phonePage(context, null);
  await other.bringToFront();
  check(await becomes(page, "document.visibilityState === 'hidden'"), 'hidden mid-run: the tab is hidden');
  await pause(300);
  keepErrors(page);
  await page.close();
  const next = await phonePage(context, game);
  next.label = 'after the drop';
  const best = await bestShown(next);
  check(best === 'Best score\n1', `a tab hidden in the middle of a run and closed keeps the stages reached (${JSON.stringify(best)})`);
  keepErrors(next);
  await context.close();
}

// 3. Two tabs: the first writes; the second, open since before, says it will not save, and its
// taps change nothing stored. Once the first has gone, the next start writes again.
{
  const context = await browser.createBrowserContext();
  const first = await phonePage(context, game);
  first.label = 'first tab';
  check(await toMenu(first), 'two tabs: the first reaches the menu');
  const second = await phonePage(context, game);
  second.label = 'second tab';
  check(await toMenu(second), 'two tabs: the second reaches the menu');
  check(/another tab/.test(await notice(second)), `the second tab says it will not save (${JSON.stringify(await notice(second))})`);
  check(await notice(first) === '', 'the first tab says nothing');
  await first.bringToFront();
  check(await loseRun(first), 'two tabs: the first records a run');
  await first.evaluate(() => new Promise((r) => Module.whenStored(r)));
  await second.bringToFront();
  await pause(500);
  const sound = await menuButton(second, outDir, 'sound');
  const from = second.events.length;
  if (check(sound, 'two tabs: the second shows the sound button')) await tap(second, ...sound);
  check(await until(second, { event: 'settings_write', key: 'soundplay' }, { from, seconds: 5 }),
    'the second tab takes the sound tap (in memory)');
  await pause(1000);
  const held = await storedSettings(first);
  check(held && held.score?.value === '1' && held.soundplay?.value !== 1,
    `the stored settings keep the first tab's best and not the second's tap (${JSON.stringify(held)})`);
  keepErrors(first);
  keepErrors(second);
  await first.close();
  await second.reload({ waitUntil: 'load' });
  second.events = [];
  const best = await bestShown(second);
  check(best === 'Best score\n1', `reloaded after the first tab closed, the second shows the best (${JSON.stringify(best)})`);
  await pause(500);
  check(await notice(second) === '', 'and, now the only tab, says nothing of not saving');
  await toMenu(second);
  const again = await menuButton(second, outDir, 'sound');
  if (again) await tap(second, ...again);
  await until(second, { event: 'settings_write', key: 'soundplay', value: 1 }, { seconds: 5 });
  await second.evaluate(() => new Promise((r) => Module.whenStored(r)));
  const now = await storedSettings(second);
  check(now?.soundplay?.value === 1 && now?.score?.value === '1', `and its sound tap is stored (${JSON.stringify(now)})`);
  keepErrors(second);
  await context.close();
}

// 4. Records that cannot be files (a FIFO, a symbolic link, a path out of the data directory, a
// timestamp that is a string) beside a good best, under the old database name: the best is used
// and kept, the bad records are kept aside, and the old database is carried over only once.
{
  const context = await browser.createBrowserContext();
  await plantOldRecords(context, [
    ['/data', { mode: DIR }],
    ['/data/a-fifo', { mode: FIFO }],
    ['/data/a-link', { mode: LINK }],
    ['/data/../escape', { mode: FILE, text: 'x' }],
    ['/data/b-dated', { mode: FILE, text: 'kept', timestamp: 'yesterday' }],
    ['/data/settings.json', { mode: FILE, text: settingsText(42) }],
  ]);
  const page = await phonePage(context, game);
  page.label = 'bad records';
  const best = await bestShown(page);
  check(best === 'Best score\n42', `a good best beside unusable records is used (${JSON.stringify(best)})`);
  check(await toMenu(page), 'bad records: the menu comes');
  const sound = await menuButton(page, outDir, 'sound');
  if (sound) await tap(page, ...sound);
  await until(page, { event: 'settings_write', key: 'soundplay' }, { seconds: 5 });
  await page.evaluate(() => new Promise((r) => Module.whenStored(r)));
  const held = await storedSettings(page);
  check(held && held.score?.value === '42' && held.soundplay,
    `a sound tap afterwards stores the best with it (${JSON.stringify(held)})`);
  const db = await read(page, `new Promise((done) => {
    const req = indexedDB.open('upswing');
    req.onsuccess = () => {
      const db = req.result;
      if (db.objectStoreNames.length < 3) { db.close(); done({ files: [], dbs: [] }); return; }
      const tx = db.transaction(['FILE_DATA', 'kept-aside', 'meta'], 'readonly');
      const out = {};
      tx.objectStore('FILE_DATA').getAllKeys().onsuccess = (e) => { out.files = e.target.result; };
      tx.objectStore('kept-aside').getAll().onsuccess = (e) => { out.aside = e.target.result.map((r) => r.key); };
      tx.objectStore('meta').get('carried-over').onsuccess = (e) => { out.carried = !!e.target.result; };
      tx.oncomplete = () => { db.close(); indexedDB.databases().then((l) => { out.dbs = l.map((d) => d.name); done(out); }); };
    };
  })`);
  const aside = (db.aside || []).sort().join(' ');
  check(aside === '/data/../escape /data/a-fifo /data/a-link', `the unusable records are kept aside (${aside})`);
  check(db.files.includes('/data/b-dated') && !db.files.includes('/data/a-fifo'),
    `the usable ones stay (${db.files.join(' ')})`);
  check(db.carried && !db.dbs.includes('/data'), `the old database was carried over and removed (${db.dbs.join(' ')})`);
  keepErrors(page);
  await page.close();
  // An old database that turns up again (an old version of the page, cached) is not carried over.
  await plantOldRecords(context, [['/data/settings.json', { mode: FILE, text: settingsText(99) }]]);
  const again = await phonePage(context, game);
  again.label = 'old data again';
  const after = await bestShown(again);
  check(after === 'Best score\n42', `data under the old name is carried over once only (${JSON.stringify(after)})`);
  keepErrors(again);
  await context.close();
}

// 5. Storage that fails: a quota of 1 B or 4 KiB, no IndexedDB, an IndexedDB that never answers.
// The game starts, says so once, plays on in memory, and its quit screen still starts it again.
const failing = [
  ['a quota of 1 B', (page) => page.cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 }), /not be saved|could not be/],
  ['a quota of 4 KiB', (page) => page.cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 4096 }), /not be saved|could not be/],
  ['no IndexedDB', (page) => page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  }), /keeps no data/],
  ['an IndexedDB that never answers', (page) => page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { return {}; };
  }), /did not answer/],
];
for (const [what, before, says] of failing) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, game, before);
  page.label = what;
  const started = Date.now();
  check(await toMenu(page), `${what}: the game starts (${Date.now() - started} ms to the menu)`);
  const sound = await menuButton(page, outDir, 'sound');
  const from = page.events.length;
  if (sound) await tap(page, ...sound);
  check(await until(page, { event: 'text', object: 'Label', text: 'SOUND OFF' }, { from, seconds: 5 }),
    `${what}: the sound button still works`);
  await pause(500);
  const said = await becomes(page, `/${says.source}/.test((document.getElementById('upswing-notice') || {}).textContent || '')`, 8);
  check(said, `${what}: one message on screen (${JSON.stringify(await notice(page))})`);
  await page.keyboard.press('Escape');
  check(await becomes(page, "document.getElementById('ended').classList.contains('shown')", 10), `${what}: Escape quits`);
  await pause(300);
  // The quit screen waits for the stores to end; each ends in bounded time, so the game starts.
  const at = page.events.length;
  await tap(page, PHONE.width / 2, PHONE.height / 2);
  check(await until(page, { event: 'scene_loaded', scene: 'SceneStart' }, { from: at, seconds: 15 }),
    `${what}: a tap on the quit screen starts the game again`);
  keepErrors(page);
  await context.close();
}

check(errors.length === 0, 'no page error' + (errors.length ? ': ' + errors.join(' | ') : ''));
await browser.close();
process.exit(failed() ? 1 : 0);

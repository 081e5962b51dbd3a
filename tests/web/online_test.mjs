// The page as the leaderboard server's client, served by a real upswing-server (SQLite) on
// loopback, in headless Chromium at a phone's size, by touch only: the page finds the server, the
// leaderboard button signs in, a run played by touch is sent as its replay and shows on the board
// with the score the server reached playing it again. A run finished off line waits in the page's
// stored data; a second tab (not the data's writer) does not send it; back on line the first tab
// sends it, once. SHARE on a verified run's result hands the run's link (<origin>/?run=ID) to the
// share sheet, or to the clipboard when the sheet is refused, and says "Link copied"; on a run the
// server has not verified it hands the score alone.
// Usage: node online_test.mjs URL OUT_DIR
import fs from 'node:fs';
import {
  launch, phonePage, read, until, becomes, tap, touch, toMenu, shot, css, pause, check, failed, targets, button,
  tapButton, PHONE, WHITE, YELLOW,
} from './phone.mjs';
import { findColour } from './png.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node online_test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const origin = new URL(url).origin;
const api = async (path) => (await fetch(origin + path)).json();
const browser = await launch();
const errors = [];

// The board's rows as the screen shows them: {rank, name, score}.
async function boardRows(page) {
  const t = await targets(page);
  if (!t) return [];
  const rows = new Map();
  for (const l of t.labels) {
    const m = /^Leaderboard(Rank|Name|Score)(\d+)_(.*)$/.exec(l.name);
    if (!m) continue;
    const key = m[2] + '_' + m[3];
    if (!rows.has(key)) rows.set(key, { rank: Number(m[2]) });
    rows.get(key)[m[1].toLowerCase()] = m[1] === 'Name' ? l.text : Number(l.text);
  }
  return [...rows.values()].sort((a, b) => a.rank - b.rank);
}

// From the menu, a run by touch: a pull away from the next ring and a release, then taps on the
// hanging ball until it is lost, and the second chance left to run out. Returns the stage reached.
async function playRun(page, button = 'StartButton') {
  let from = page.events.length;
  if (!await tapButton(page, button)) return 0;
  if (!await until(page, { event: 'scene_loaded', scene: 'SceneStage' }, { from })) return 0;
  if (!await until(page, { event: 'value', name: 'StageCount', value: 1 }, { from, seconds: 10 })) return 0;
  await pause(800);
  from = page.events.length;
  const img = await shot(page, outDir, 'online-stage');
  const here = findColour(img, YELLOW, [0, 0.35, 1, 0.75]);
  const hanging = findColour(img, WHITE, [here.minX / img.width, here.minY / img.height,
    here.maxX / img.width, here.maxY / img.height]);
  if (!here.n || !hanging.n) return 0;
  const ballAt = [css(hanging.x), css(hanging.y)];
  const r = (here.maxX - here.minX) / 2;
  const next = findColour(img, YELLOW, [0, 0.02, 1, (here.minY - r * 0.5) / img.height]);
  const ring = { x: (here.minX + here.maxX) / 2, y: (here.minY + here.maxY) / 2 };
  const dx = next.n ? ring.x - (next.minX + next.maxX) / 2 : 0;
  const dy = next.n ? ring.y - (next.minY + next.maxY) / 2 : 300;
  const start = ballAt, end = [start[0] + css(dx * 0.8), start[1] + css(dy * 0.8)];
  await touch(page, 'touchStart', [start]);
  for (let i = 1; i <= 12; i++) {
    await touch(page, 'touchMove', [[start[0] + (end[0] - start[0]) * i / 12, start[1] + (end[1] - start[1]) * i / 12]]);
    await pause(25);
  }
  await pause(120);
  await touch(page, 'touchEnd', []);
  const lost = () => page.events.slice(from).find((e) => e.event === 'value' && e.name === 'IsGameOver' && e.value === true);
  const deadline = Date.now() + 40000;
  while (!lost() && Date.now() < deadline) {
    await pause(1500);
    if (lost()) break;
    const b = findColour(await shot(page, outDir, 'online-hang'), WHITE, [0, 0.3, 1, 0.8]);
    if (b.n) await tap(page, css(b.x), css(b.y));
  }
  if (!await until(page, { event: 'panel_shown', name: 'Result' }, { from, seconds: 30 })) return 0;
  return Math.max(...page.events.slice(from).filter((e) => e.event === 'value' && e.name === 'StageCount').map((e) => e.value), 1);
}

const context = await browser.createBrowserContext();
await context.overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
// The browser's share sheet, stood in for before the page loads (headless Chromium on Linux has
// none): it keeps what it is handed and answers as window.sheetAnswer says, 'ok', 'cancel' (the
// player closed it) or 'refuse' (the browser would not open it).
const SHEET = `window.sheetGot = []; window.sheetAnswer = 'ok';
  navigator.share = (data) => {
    window.sheetGot.push(data);
    if (window.sheetAnswer === 'ok') return Promise.resolve();
    return Promise.reject(new DOMException('stand-in', window.sheetAnswer === 'cancel' ? 'AbortError' : 'NotAllowedError'));
  };`;
const page = await phonePage(context, url + '?seed=7&trace',
  (p) => p.evaluateOnNewDocument(SHEET));
page.label = 'first tab';

// SHARE on the result with the sheet answering `answer`: what the sheet was handed (its last), what
// the game traced (share, shared) and the note the screen showed, if any.
async function share(answer) {
  await read(page, `window.sheetAnswer = '${answer}'; window.sheetGot.length`);
  const got = await read(page, 'window.sheetGot.length');
  const at = page.events.length;
  if (!await tapButton(page, 'ShareButton')) return null;
  const shared = await until(page, { event: 'shared' }, { from: at, seconds: 10 });
  await pause(200);
  const handed = await read(page, `window.sheetGot.length > ${got} ? JSON.stringify(window.sheetGot[window.sheetGot.length - 1]) : null`);
  const note = page.events.slice(at).filter((e) => e.event === 'text' && e.object === 'ShareNote').map((e) => e.text);
  return {
    sheet: handed && JSON.parse(handed),
    text: (page.events.slice(at).find((e) => e.event === 'share') || {}).text,
    to: shared && shared.to,
    note: note.length ? note[note.length - 1] : null,
  };
}
const clipboard = () => read(page, 'navigator.clipboard.readText()').catch((e) => 'unreadable: ' + e.message);

// 1. The page finds the server it came from and signs in from the leaderboard button.
check(await becomes(page, 'Module.servicesUrl !== undefined', 20) &&
      await read(page, 'Module.servicesUrl') === origin, 'the page finds the server it came from');
check(await toMenu(page), 'the menu comes');
let from = page.events.length;
check(await tapButton(page, 'LeaderboardButton'), 'the leaderboard button is on the menu');
check(await tapButton(page, 'SignInButton'), 'the sign-in dialog asks');
check(await until(page, { event: 'social', what: 'authenticate', ok: true }, { from, seconds: 20 }),
      'signed in on the server');
const stored = () => read(page, `new Promise((done) => Module.whenStored(() => {
  try { done(FS.readFile('/data/services.json', { encoding: 'utf8' })); } catch (e) { done(null); } }))`);
const credentials = JSON.parse(await stored() || '{}');
check(credentials.services && credentials.services.server === origin && credentials.services.player > 0,
      'the sign-in is kept in the stored data');
const player = credentials.services ? credentials.services.player : 0;
check(await until(page, { event: 'social', what: 'leaderboard', ok: true }, { from, seconds: 20 }),
      'the board opens once signed in');
check(await tapButton(page, 'LeaderboardCloseButton'), 'the board closes');

// 2. A run by touch goes to the server, which plays it again; the board shows its score.
from = page.events.length;
const stages = await playRun(page);
check(stages >= 1, `a run played by touch ends on the result (stage ${stages})`);
const sent = await until(page, { event: 'social', what: 'submit' }, { from, seconds: 30 });
check(sent && sent.ok && sent.status === 200, `the run is sent and verified: ${JSON.stringify(sent)}`);
const board = await api(`/api/v1/leaderboard?limit=10&around=${player}`);
check(board.around && board.around.entry.score === stages && board.around.entry.player === player,
      `the server's board has the run at the stage it reached: ${JSON.stringify(board.around && board.around.entry)}`);
// SHARE on that result carries the run's link, which the server answers for.
const link = board.around ? `${origin}/?run=${board.around.entry.run}` : '(no run)';
let shared = await share('ok');
check(shared && shared.to === 'sheet' && shared.sheet && shared.sheet.text === shared.text &&
      shared.text.endsWith(' Watch the run: ' + link) && shared.note === null,
      `SHARE hands the sheet the run's link, ${link}, and the sheet speaks for itself: ${JSON.stringify(shared)}`);
check((await fetch(link.replace('/?run=', '/api/v1/runs/') + '/replay')).status === 200, 'the server plays the link\'s run');
shared = await share('refuse');
check(shared && shared.to === 'clipboard' && shared.note === 'Link copied' && await clipboard() === shared.text,
      `a refused sheet puts it on the clipboard, and the screen says "Link copied": ${JSON.stringify(shared)}`);
await shot(page, outDir, 'online-link-copied');
shared = await share('cancel');
check(shared && shared.to === 'sheet' && shared.note === null, `a sheet the player closes copies nothing: ${JSON.stringify(shared)}`);
check(await tapButton(page, 'BackButton'), 'the result goes back to the menu');
check(await until(page, { event: 'scene_loaded', scene: 'SceneMain' }, { from, seconds: 20 }), 'the menu again');
await pause(700);
from = page.events.length;
check(await tapButton(page, 'LeaderboardButton'), 'the leaderboard button again');
check(await until(page, { event: 'social', what: 'leaderboard', ok: true }, { from, seconds: 20 }), 'the board opens');
let rows = [];
for (let i = 0; i < 50 && !rows.some((r) => r.score === stages); i++) {
  await pause(200);
  rows = await boardRows(page);
}
check(rows.length === 1 && rows[0].rank === 1 && rows[0].score === stages,
      `the board on screen shows the verified score: ${JSON.stringify(rows)}`);
await shot(page, outDir, 'online-board');
check(await tapButton(page, 'LeaderboardCloseButton'), 'the board closes');

// 3. The day's run, from the menu's DAILY button: its board's best can be watched, and the page
// comes back to that board after it.
from = page.events.length;
const daily = await playRun(page, 'DailyButton');
check(daily >= 1, `the day's run by touch ends on the result (stage ${daily})`);
const dailySent = await until(page, { event: 'social', what: 'submit' }, { from, seconds: 30 });
check(dailySent && dailySent.ok, `the day's run is verified: ${JSON.stringify(dailySent)}`);
const dayBoard = await api('/api/v1/leaderboard?board=daily&limit=1');
check(dayBoard.entries.length === 1 && dayBoard.entries[0].score === daily, `on the day's board: ${JSON.stringify(dayBoard)}`);
check(await tapButton(page, 'BackButton'), 'the result goes back to the menu');
check(await until(page, { event: 'scene_loaded', scene: 'SceneMain' }, { from, seconds: 20 }), 'the menu again');
await pause(700);
from = page.events.length;
check(await tapButton(page, 'LeaderboardButton'), 'the leaderboard button shows the day\'s board');
const watchAt = await button(page, 'LeaderboardWatchButton', 20);
check(watchAt, 'the day\'s board offers its best run to watch');
await shot(page, outDir, 'online-daily-board');
if (watchAt) await tap(page, ...watchAt);
const watching = await until(page, { event: 'social', what: 'watch' }, { from, seconds: 20 });
check(watching && watching.ok && watching.run === dayBoard.entries[0].run, `WATCH fetches the best run: ${JSON.stringify(watching)}`);
const watched = await until(page, { event: 'replay' }, { from, seconds: 90 });
check(watched && watched.matches && watched.stages === daily,
      `the page plays the day's best run with the replay player: ${JSON.stringify(watched)}`);
const afterWatch = page.events.indexOf(watched);
if (await until(page, { event: 'scene_loaded', scene: 'SceneStart' }, { from: afterWatch, seconds: 60 })) {
  await pause(300);
  await tap(page, PHONE.width / 2, PHONE.height * 0.2);  // the start screen's tap, as at every start
}
check(await until(page, { event: 'social', what: 'leaderboard', ok: true }, { from: afterWatch, seconds: 60 }) &&
      await read(page, 'location.search').then((q) => q.includes('board=daily')),
      'and comes back to the day\'s board');
let back = [];
for (let i = 0; i < 50 && !back.some((r) => r.score === daily); i++) {
  await pause(200);
  back = await boardRows(page);
}
check(back.length === 1 && back[0].score === daily, `the board it comes back to: ${JSON.stringify(back)}`);
check(await tapButton(page, 'LeaderboardCloseButton'), 'the board closes');

// 4. Off line, the next run waits in the stored data.
await page.setOfflineMode(true);
from = page.events.length;
const second = await playRun(page);
check(second >= 1, `a run off line ends on the result (stage ${second})`);
// Not verified yet: SHARE hands the score alone.
shared = await share('refuse');
check(shared && shared.sheet && !shared.text.includes('?run=') && shared.text.endsWith('Your turn.') &&
      shared.to === 'clipboard' && shared.note === 'Score copied' && await clipboard() === shared.text,
      `a run the server has not verified shares its score alone: ${JSON.stringify(shared)}`);
check(await becomes(page, `new Promise((done) => Module.whenStored(() => {
  try { done(FS.readdir('/data/outbox').filter((f) => f.endsWith('.json')).length === 1); } catch (e) { done(false); } }))`, 20),
      'the run waits in the outbox');
const waiting = await read(page, `new Promise((done) => {
  const req = indexedDB.open('upswing');
  req.onsuccess = () => {
    const tx = req.result.transaction(['FILE_DATA'], 'readonly');
    const all = tx.objectStore('FILE_DATA').getAllKeys();
    all.onsuccess = () => { req.result.close(); done(all.result.filter((k) => k.startsWith('/data/outbox/') && k.endsWith('.json')).length); };
  };
  req.onerror = () => done(-1);
})`);
check(waiting === 1, `the waiting run is in the browser's stored data (${waiting})`);
check((await api(`/api/v1/players/${player}`)).runs === 2, 'the server has not had it');

// 5. A second tab (on line) reads the same data but is not its writer: it sends nothing of it.
const other = await phonePage(context, url + '?seed=3&trace');
other.label = 'second tab';
check(await becomes(other, 'Module.dataElsewhere === true', 20), 'the second tab is not the writer');
check(await toMenu(other), 'the second tab plays');
await pause(3000);
check(!other.events.some((e) => e.event === 'social' && e.what === 'submit'), 'the second tab sends no waiting run');
check((await api(`/api/v1/players/${player}`)).runs === 2, 'the server still has the two runs');
errors.push(...other.errors.map((e) => other.label + ': ' + e));
await other.close();
await page.bringToFront();

// 6. Back on line, the first tab sends it, once.
from = page.events.length;
await page.setOfflineMode(false);
const late = await until(page, { event: 'social', what: 'submit' }, { from, seconds: 30 });
check(late && late.ok, `back on line the waiting run is sent: ${JSON.stringify(late)}`);
check(await becomes(page, `new Promise((done) => Module.whenStored(() => {
  try { done(FS.readdir('/data/outbox').filter((f) => f.endsWith('.json')).length === 0); } catch (e) { done(true); } }))`, 20),
      'the outbox is empty again');
await pause(1500);
check((await api(`/api/v1/players/${player}`)).runs === 3, 'the server has every run, each once');
check(page.events.filter((e) => e.event === 'social' && e.what === 'submit' && e.ok).length === 3,
      'each run was accepted once');
// Chromium reports each request that failed while the page was off line; those were expected.
errors.push(...page.errors.filter((e) => !e.includes('ERR_INTERNET_DISCONNECTED')).map((e) => page.label + ': ' + e));

fs.writeFileSync(outDir + '/events.jsonl', page.events.map((e) => JSON.stringify(e)).join('\n') + '\n');
check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''));
await browser.close();
process.exit(failed() ? 1 : 0);

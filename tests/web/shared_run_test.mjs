// A shared run plays in the page: the desktop game, the leaderboard server's client, sends a run;
// once the server has verified it the result's SHARE carries <server>/?run=ID, and that address,
// opened on a phone-sized page served by the same server, plays the run to the stage it reached.
// Watched to its end, a tap plays the game itself. An id the server does not know starts the game
// instead, with a warning in the console.
// Usage: node shared_run_test.mjs URL OUT_DIR DESKTOP_GAME (URL: the page on a real upswing-server,
// as page_test.sh --server serves it)
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { launch, phonePage, read, until, becomes, tap, pause, check, failed, PHONE } from './phone.mjs';

const [url, outDir, game] = process.argv.slice(2);
if (!url || !outDir || !game) {
  console.error('usage: node shared_run_test.mjs URL OUT_DIR DESKTOP_GAME');
  process.exit(2);
}
const server = new URL(url).origin;

// The desktop game signs in, then plays a run that ends at its first stage: it lets go of the
// ball where it hangs (a second chance, if one is offered, runs out), and SHAREs once the server
// has answered for it.
const data = path.join(outDir, 'game');
fs.rmSync(data, { recursive: true, force: true });
const menu = ['until scene_loaded scene=SceneMain mode=single within 10', 'wait 0.3'];
const scripts = {
  signin: [...menu, 'click LeaderboardButton', 'wait 0.3', 'click SignInButton',
    'until social what=authenticate within 10', 'wait 0.3', 'quit'],
  run: [...menu, 'ad-fill off', 'click StartButton', 'until scene_loaded scene=SceneStage mode=single within 10',
    'wait 0.5', 'press-on Player', 'release', 'until social what=submit within 30', 'wait 0.5', 'click ShareButton',
    'wait 0.2', 'quit'],
};
const traces = {};
for (const [step, lines] of Object.entries(scripts)) {
  const script = path.join(outDir, step + '.script'), trace = path.join(outDir, step + '.jsonl');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const r = spawnSync(game, ['--headless', '--seed', '3', '--data-dir', data, '--services', server,
    '--script', script, '--trace', trace], { encoding: 'utf8', timeout: 120000 });
  if (!check(r.status === 0, `the game's ${step} script ends well`)) {
    console.log((r.stderr || String(r.error)).split('\n').slice(-4).join('\n'));
    process.exit(1);
  }
  traces[step] = fs.readFileSync(trace, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
}
const share = traces.run.find((e) => e.event === 'share');
const link = share && (/http:\/\/127\.0\.0\.1:[0-9]+\/\?run=[0-9]+$/.exec(share.text) || [])[0];
if (!check(link && link.startsWith(server + '/?run='), `the share links to the run: ${share && share.text}`)) process.exit(1);
const stages = Math.max(...traces.run.filter((e) => e.event === 'value' && e.name === 'StageCount').map((e) => e.value));

const browser = await launch();
const id = new URL(link).searchParams.get('run');
const watch = await phonePage(browser, link + '&trace');
check(await until(watch, { event: 'scene_loaded', scene: 'SceneStage' }, { seconds: 30 }), 'the run is on screen');
check(watch.requests.includes(`/api/v1/runs/${id}/replay`), `the page asked its server for run ${id}`);
await pause(1500);
await watch.screenshot({ path: path.join(outDir, 'shared-run.png') });
const replayed = await until(watch, { event: 'replay' }, { seconds: 120 });
check(replayed && replayed.matches === true && replayed.stages === stages,
  `it plays to its end as the run went, stage ${replayed && replayed.stages} of ${stages}: ` +
  `${JSON.stringify(replayed)} ${watch.warnings.join(' | ')}`);
check(!watch.warnings.some((w) => w.includes('cannot be played')), 'with no warning');
// Watched to its end, the page's closing screen asks for a tap, and the tap plays the game itself
// (the address without the run), not the same run again.
await becomes(watch, "document.getElementById('ended').classList.contains('shown')", 20);
const before = watch.requests.length;
const reloaded = watch.waitForNavigation({ timeout: 20000 }).catch(() => null);
await tap(watch, PHONE.width / 2, PHONE.height / 2);
await reloaded;
const drawn = await becomes(watch, "document.getElementById('loading').classList.contains('gone')", 30);
const search = await read(watch, 'location.search').catch(() => null);
check(drawn && search === '' && !watch.requests.slice(before).some((r) => r.startsWith('/api/v1/runs/')),
  `a tap once it has ended starts the game, at the address without the run (${JSON.stringify(search)}, drawn ${drawn})`);
await watch.close();

// An id the server has never given out: the game, as the page without one.
const unknown = await phonePage(browser, server + '/?run=987654321&trace');
check(await until(unknown, { event: 'scene_loaded', scene: 'SceneMain' }, { seconds: 30 }), 'an unknown run starts the game');
check(unknown.warnings.some((w) => w.includes('the shared run 987654321 cannot be played (HTTP 404)')),
  `and says why in the console: ${unknown.warnings.filter((w) => w.includes('upswing')).join(' | ')}`);
check(!unknown.events.some((e) => e.event === 'replay'), 'nothing is replayed');

await browser.close();
process.exit(failed() ? 1 : 0);

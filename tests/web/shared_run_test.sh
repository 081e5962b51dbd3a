#!/usr/bin/env bash
# A shared run plays in the page: the desktop game, the leaderboard server's client, sends a run;
# once the server has verified it the result's SHARE carries <server>/?run=ID, and that address,
# opened on a phone-sized page served by the same server, plays the run to the stage it reached.
# An id the server does not know starts the game instead.
# Usage: shared_run_test.sh SITE_DIR DESKTOP_GAME SERVER OUT_DIR
set -u
site=$1 game=$2 server=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$server" --host 127.0.0.1 --port 0 --data-dir "$out/server" --web "$site" >"$out/server.txt" 2>"$out/server.err" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
url=
for _ in $(seq 100); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$out/server.txt" | head -1)
    [[ -n $url ]] && break
    sleep 0.1
done
[[ -n $url ]] || { echo "FAIL: the server did not start: $(cat "$out/server.txt" "$out/server.err")"; exit 1; }

menu='until scene_loaded scene=SceneMain mode=single within 10
wait 0.3'
printf '%s\n' "$menu" 'click LeaderboardButton' 'wait 0.3' 'click SignInButton' \
    'until social what=authenticate within 10' 'wait 0.3' 'quit' >"$out/signin.script"
# A run that ends at its first stage: let go of the ball where it hangs (a second chance, if one
# is offered, runs out); SHARE once the server has answered for it.
printf '%s\n' "$menu" 'ad-fill off' 'click StartButton' 'until scene_loaded scene=SceneStage mode=single within 10' \
    'wait 0.5' 'press-on Player' 'release' 'until social what=submit within 30' 'wait 0.5' 'click ShareButton' \
    'wait 0.2' 'quit' >"$out/run.script"
for step in signin run; do
    "$game" --headless --seed 3 --data-dir "$out/game" --services "$url" --script "$out/$step.script" \
        --trace "$out/$step.jsonl" >/dev/null 2>"$out/$step.err" ||
        { echo "FAIL: the game's $step script: $(tail -3 "$out/$step.err")"; exit 1; }
done
link=$(grep '"event":"share"' "$out/run.jsonl" | grep -o 'http://127\.0\.0\.1:[0-9]*/?run=[0-9]*' | head -1)
[[ -n $link ]] || { echo "FAIL: no link in the share: $(grep '"event":"share"' "$out/run.jsonl")"; exit 1; }
stages=$(grep '"name":"StageCount"' "$out/run.jsonl" | grep -o '"value":[0-9]*' | tail -1 | grep -o '[0-9]*$')
echo "ok   the share links to the run: $link (stage $stages)"
UPSWING_WEB_TOOLS=${UPSWING_WEB_TOOLS:-$root/build/web-tools} timeout 600 node "$here/shared_run_test.mjs" \
    "$link" "$stages" "$out"

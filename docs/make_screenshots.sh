#!/usr/bin/env bash
# Makes the screenshots in docs/ with the game running headless on a script.
# Usage: docs/make_screenshots.sh [path/to/upswing] [WxH]   (defaults: build/release/upswing, 540x960)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/release/upswing}
size=${2:-540x960}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

shoot() {
    printf '%s\n' "$2" >"$tmp/$1.script"
    "$game" --headless --window "$size" --seed 4 --data-dir "$tmp/data-$1" --script "$tmp/$1.script" >/dev/null
}

menu='until scene_loaded scene=SceneMain mode=single within 5
wait 0.6'
stage="$menu
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.8"
lose='press-on Player
release
until value name=IsGameOver value=true within 10'

shoot start "frames 20
screenshot $here/start.png"
shoot loading "until scene_loaded scene=SceneLoading within 3
wait 0.6
screenshot $here/loading.png"
# A player with a recorded score of 12 (the result then shows the run beside the best it kept).
for d in menu leaderboard result; do
    mkdir -p "$tmp/data-$d"
    printf '{"version":1,"values":{"score":{"type":"int64","value":"12"}}}\n' >"$tmp/data-$d/settings.json"
done
shoot menu "$menu
screenshot $here/menu.png"
shoot play "$stage
screenshot $here/tutorial.png
press-on Player
drag 1.2 -3 0.5
wait 0.3
screenshot $here/play.png
release"
shoot revive "$stage
$lose
wait 2.4
screenshot $here/revive-countdown.png"
shoot result "ad-fill off
$stage
$lose
wait 0.6
screenshot $here/result.png"
shoot leaderboard "$menu
click LeaderboardButton
wait 0.4
screenshot $here/sign-in.png
click SignInButton
until social what=leaderboard within 3
wait 0.4
screenshot $here/leaderboard.png"
echo "screenshots in $here"

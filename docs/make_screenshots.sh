#!/usr/bin/env bash
# Makes the screenshots in docs/ with the game running headless on a script.
# Usage: docs/make_screenshots.sh [path/to/upswing] [WxH]   (defaults: build/release/upswing, 540x960)
# SHOTS="tutorial catch" makes only those (by the names below); all of them otherwise.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/release/upswing}
size=${2:-540x960}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

wanted() { [[ -z ${SHOTS:-} || " $SHOTS " == *" $1 "* ]]; }

shoot() {
    wanted "$1" || return 0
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
# The hint acts out a fling on a loop: three moments of it side by side, and one alone.
shoot tutorial "$stage
screenshot $tmp/hint1.png
wait 0.35
screenshot $here/tutorial.png
wait 0.45
screenshot $tmp/hint3.png"
if wanted tutorial; then
    convert "$tmp/hint1.png" "$here/tutorial.png" "$tmp/hint3.png" +append -resize 50% "$here/tutorial-loop.png"
fi
# Dragging: the dotted preview shows the start of the flight.
shoot play "$stage
press-on Player
drag 1.2 -3 0.5
wait 0.3
screenshot $here/play.png
release"
shoot drag "$stage
press-on Player
drag -1.6 -3.6 0.5
wait 0.3
screenshot $here/drag-preview.png
release"
# The preview warns of a block the flight would touch: the line turns coral, a ring marks the spot.
shoot warning "$stage
press-on Player
drag -0.6 -3.5 0.5
wait 0.3
screenshot $here/block-warning.png
release"
# Sideways on a phone (844x390): the menu in two halves, and a drag.
if wanted landscape; then
    printf '%s\n' "$menu
screenshot $tmp/land-menu.png
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.8
press-on Player
drag 1.2 -3 0.5
wait 0.3
screenshot $tmp/land-play.png
release" >"$tmp/landscape.script"
    "$game" --headless --window 844x390 --seed 4 --data-dir "$tmp/data-landscape" --script "$tmp/landscape.script" >/dev/null
    convert "$tmp/land-menu.png" "$tmp/land-play.png" -append "$here/landscape.png"
fi
# A milestone: the moment at the autoplayer's tenth stage, and the score card beside the ring.
if wanted milestone; then
    "$game" --headless --autoplay --window "$size" --seed 4 --data-dir "$tmp/data-milestone" --max-frames 20000 \
        --trace "$tmp/milestone.jsonl" >/dev/null
    at=$(grep '"name":"StageCount","t":[0-9.]*,"value":10}' "$tmp/milestone.jsonl" | head -1 | sed 's/.*"frame":\([0-9]*\).*/\1/')
    if [[ -n $at ]]; then
        "$game" --headless --autoplay --window "$size" --seed 4 --data-dir "$tmp/data-milestone2" \
            --max-frames $((at + 20)) --screenshot "$here/milestone.png" >/dev/null
    fi
fi
# A catch in progress: the autoplayer's third catch, a few frames on (the ring swells, sparks
# fly, the new colour washes in, the camera moves up to the next stretch).
if wanted catch; then
    "$game" --headless --autoplay --window "$size" --seed 4 --data-dir "$tmp/data-catch" --max-frames 4000 \
        --trace "$tmp/catch.jsonl" >/dev/null
    at=$(grep '"name":"StageCount"' "$tmp/catch.jsonl" | sed -n 4p | sed 's/.*"frame":\([0-9]*\).*/\1/')
    "$game" --headless --autoplay --window "$size" --seed 4 --data-dir "$tmp/data-catch2" \
        --max-frames $((at + 7)) --screenshot "$here/catch.png" >/dev/null
fi
# The ball's give, close up: pulled back (it leans along the spring), in flight (longer along its
# way), flattened by the autoplayer's third catch, and lit by it two frames on. The boxes are where
# the ball is in these frames of seed 4 at 540x960; a change to play may move it.
if wanted give; then
    printf '%s\n' "$stage
press-on Player
drag 1.2 -3 0.5
wait 0.3
screenshot $tmp/give-drag.png
release" >"$tmp/give-drag.script"
    "$game" --headless --window 540x960 --seed 4 --data-dir "$tmp/data-give-drag" --script "$tmp/give-drag.script" >/dev/null
    "$game" --headless --autoplay --window 540x960 --seed 4 --data-dir "$tmp/data-give" --max-frames 4000 \
        --trace "$tmp/give.jsonl" >/dev/null
    at=$(grep '"name":"StageCount"' "$tmp/give.jsonl" | sed -n 4p | sed 's/.*"frame":\([0-9]*\).*/\1/')
    for moment in -6 1 3; do
        "$game" --headless --autoplay --window 540x960 --seed 4 --data-dir "$tmp/data-give$moment" \
            --max-frames $((at + moment)) --screenshot "$tmp/give$moment.png" >/dev/null
    done
    close() { convert "$tmp/$1.png" -crop "160x160+$2+$3" +repage -scale 150% "$tmp/close-$1.png"; }
    close give-drag 344 662
    close give-6 203 265
    close give1 178 217
    close give3 170 217
    convert "$tmp/close-give-drag.png" "$tmp/close-give-6.png" "$tmp/close-give1.png" "$tmp/close-give3.png" \
        +append "$here/ball-give.png"
fi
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

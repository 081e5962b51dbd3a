#!/usr/bin/env bash
# The spring demo run headless from a script: the screenshots show the ball at rest, held where the
# finger dragged it, and back at its rest point a quarter period (0.2 s) after the release; the trace
# shows the grab, the release and their sounds.
set -u
demo=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$tmp/drag.script" <<SCRIPT
frames 10
screenshot $tmp/rest.png
press-on Ball
drag 0 -2 0.5
frames 2
screenshot $tmp/held.png
release
wait 0.2
screenshot $tmp/swing.png
wait 0.5
SCRIPT
"$demo" --headless --seed 1 --script "$tmp/drag.script" --trace "$tmp/trace.jsonl" 2>"$tmp/err" ||
    fail "the demo exited $?: $(cat "$tmp/err")"

field() { grep "\"event\":\"$1\"" "$tmp/trace.jsonl" | head -1 | grep -o "\"$2\":[-0-9.e+]*" | cut -d: -f2; }
rest_x=$(field demo rest_x)
rest_y=$(field demo rest_y)
[[ -n "$rest_x" && -n "$rest_y" ]] || fail "no demo line in the trace"
held_y=$(field ball y)  # where it was grabbed: the rest point
awk -v a="$held_y" -v b="$rest_y" 'BEGIN { exit !((a - b) < 0.01 && (b - a) < 0.01) }' ||
    fail "grabbed at y=$held_y, not at the rest point $rest_y"
released=$(grep '"what":"released"' "$tmp/trace.jsonl" | grep -o '"y":[-0-9.e+]*' | cut -d: -f2)
awk -v a="$released" -v b="$rest_y" 'BEGIN { d = a - (b - 2); exit !(d < 0.01 && d > -0.01) }' ||
    fail "released at y=$released, not 2 below the rest point $rest_y"

sounds=$(grep -o '"event":"sound","frame":[0-9]*,"name":"[A-Za-z]*"' "$tmp/trace.jsonl" | sed 's/.*"name":"//; s/"//' | tr '\n' ' ')
[[ "$sounds" == "Background ScoreRecord Bomb " ]] || fail "sounds: '$sounds'"

# World metres to screenshot pixels: a 540x960 screen, camera at the origin, half-height 7.
px() { awk -v x="$1" 'BEGIN { printf "%d", 270 + x * 960 / 14 }'; }
py() { awk -v y="$1" 'BEGIN { printf "%d", 480 - y * 960 / 14 }'; }
colour() { "$probe" "$1" "$2" "$3" || fail "cannot read $1 at $2,$3"; }
near() {  # near "R G B" R G B
    read -r r g b <<<"$1"
    awk -v r="$r" -v g="$g" -v b="$b" -v R="$2" -v G="$3" -v B="$4" \
        'BEGIN { d = (r-R)^2 + (g-G)^2 + (b-B)^2; exit !(d <= 48) }'
}
ball="255 140 40"
sky="24 30 48"
expect() {  # expect FILE what X Y is|not R G B
    local c
    c=$(colour "$1" "$3" "$4")
    if [[ $5 == is ]]; then near "$c" $6 $7 $8 || fail "$(basename "$1"): $2 at $3,$4 is $c, not $6 $7 $8"
    else ! near "$c" $6 $7 $8 || fail "$(basename "$1"): $2 at $3,$4 should not be $6 $7 $8"; fi
}

[[ $("$probe" "$tmp/held.png" size) == "540 960" ]] || fail "screenshot size: $("$probe" "$tmp/held.png" size)"
rx=$(px "$rest_x"); ry=$(py "$rest_y")
dy=$(py "$(awk -v y="$rest_y" 'BEGIN { print y - 2 }')")
edge=$(px "$(awk -v x="$rest_x" 'BEGIN { print x + 0.4 }')")
out=$(px "$(awk -v x="$rest_x" 'BEGIN { print x + 0.6 }')")

expect "$tmp/rest.png" "the ball at rest" "$rx" "$ry" is $ball
expect "$tmp/rest.png" "the ball's edge" "$edge" "$ry" is $ball
expect "$tmp/rest.png" "beside the ball" "$out" "$ry" is $sky
expect "$tmp/rest.png" "below the ball" "$rx" "$dy" is $sky
expect "$tmp/rest.png" "a corner" 5 950 is $sky

expect "$tmp/held.png" "the held ball" "$rx" "$dy" is $ball
expect "$tmp/held.png" "the held ball's edge" "$edge" "$dy" is $ball
expect "$tmp/held.png" "beside the held ball" "$out" "$dy" is $sky
expect "$tmp/held.png" "the rest point" "$rx" "$ry" not $ball

expect "$tmp/swing.png" "the ball passing its rest point" "$rx" "$ry" is $ball
expect "$tmp/swing.png" "where it was let go" "$rx" "$dy" is $sky
echo "ok"

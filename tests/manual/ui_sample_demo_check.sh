#!/usr/bin/env bash
# The UI sample run headless from a script: clicks reach the toggle and the button through the
# same path as a mouse, the labels' new texts are traced, and the screenshot shows the check mark
# and the button where the layout puts them; a fling scrolls the list on after the finger lets go.
set -u
demo=$1
probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'frames 1\nclick SampleToggle\nclick SampleButton\nclick SampleButton\nwait 0.5\n' >"$tmp/ui.script"
"$demo" --headless --window 1080x1920 --script "$tmp/ui.script" --trace "$tmp/trace.jsonl" \
    --screenshot "$tmp/shot.png" 2>"$tmp/err" || fail "the demo exited $?: $(cat "$tmp/err")"
grep -q '"object":"SampleToggleLabel".*"text":"Toggle on"' "$tmp/trace.jsonl" || fail "no text line for the toggle"
grep -q '"object":"SampleButtonLabel".*"text":"Pressed 2"' "$tmp/trace.jsonl" || fail "two clicks did not reach the button"

[[ $("$probe" "$tmp/shot.png" size) == "1080 1920" ]] || fail "screenshot size: $("$probe" "$tmp/shot.png" size)"
# At 1080x1920 reference units are pixels: the toggle's check mark 80 in from its left edge
# (its centre 255 right of the middle, 400 down), the button 255 left of the middle.
read -r r g b <<<"$("$probe" "$tmp/shot.png" 660 400)"
[[ $r -lt 90 && $g -gt 130 && $b -gt 230 ]] || fail "no check mark at 660,400: $r $g $b"
read -r r g b <<<"$("$probe" "$tmp/shot.png" 105 400)"
[[ $r -gt 220 && $g -lt 110 && $b -lt 80 ]] || fail "no button at 105,400: $r $g $b"

# A fling on the list, as a finger would: it keeps going after the release and shows rows far down.
cat >"$tmp/fling.script" <<SCRIPT
frames 1
press 270 800
frames 1
move 270 740
frames 1
move 270 680
frames 1
move 270 620
frames 1
move 270 560
frames 1
release
wait 2
SCRIPT
"$demo" --headless --script "$tmp/fling.script" --trace "$tmp/fling.jsonl" 2>"$tmp/err" ||
    fail "the fling run exited $?: $(cat "$tmp/err")"
# The furthest row the list showed up to a frame.
rows_upto() { grep '"object":"RowText"' "$tmp/fling.jsonl" | awk -F'"frame":' -v to="$1" '{ split($2, f, ","); if (f[1] + 0 <= to) print }' |
    grep -o '"text":"Row [0-9]*"' | grep -o '[0-9]*' | sort -n | tail -1; }
# The finger moved 240 pixels (480 units, about four rows) and let go in frame 6; the list goes on.
by_release=$(rows_upto 6)
after=$(rows_upto 1000000)
[[ -n "$by_release" && -n "$after" ]] || fail "no rows in the trace"
[[ $after -ge $((by_release + 10)) ]] || fail "rows: $by_release by the release, only $after after it: no inertia"
echo "ok"

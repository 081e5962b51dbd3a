#!/usr/bin/env bash
# The UI sample run headless from a script: clicks reach the toggle and the button through the
# same path as a mouse, the labels' new texts are traced, and the screenshot shows the check mark
# and the button where the layout puts them.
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
echo "ok"

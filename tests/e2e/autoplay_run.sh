#!/usr/bin/env bash
# `--autoplay` on the real binary: from the start scene through the menu into the play scene, where
# the built-in player flings and climbs; the same seed gives the same trace, byte for byte.
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for n in 1 2; do
    "$game" --headless --autoplay --seed 7 --max-frames 1500 --window 180x320 --data-dir "$tmp/data$n" \
        --trace "$tmp/run$n.jsonl" 2>"$tmp/err$n" || fail "autoplay run $n exited $?: $(cat "$tmp/err$n")"
done
t=$tmp/run1.jsonl
grep -q '"event":"scene_loaded".*"scene":"SceneStage"' "$t" || fail "the autoplayer never started a run"
flings=$(grep -c '"event":"autoplay".*"what":"fling"' "$t")
[[ $flings -ge 2 ]] || fail "expected at least two flings, saw $flings"
top=$(grep '"name":"StageCount"' "$t" | sed 's/.*"value":\([0-9]*\).*/\1/' | sort -n | tail -1)
[[ ${top:-0} -ge 3 ]] || fail "expected stage 3 or more, reached ${top:-0}"
cmp -s "$tmp/run1.jsonl" "$tmp/run2.jsonl" || fail "the same seed gave two different traces"
echo "ok: $flings flings, stage $top"

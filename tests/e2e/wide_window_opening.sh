#!/usr/bin/env bash
# On a very wide window the first point still lies within a fling of the first: the autoplayer,
# which sees only the screen and flies only what the swing can do, catches it for every seed, and
# the point stands within the screen's width and the swing's reach.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

for window in 5120x1440 768x1024; do
    for seed in $(seq 1 12); do
        name=${window}_$seed
        rm -rf "$data"
        timeout 120 "$game" --headless --autoplay --seed "$seed" --window "$window" --data-dir "$data" \
            --max-frames 1500 --trace "$tmp/$name.jsonl" 2>"$tmp/$name.err"
        rc=$?
        trace=$tmp/$name.jsonl
        expect_rc 0
        x=$(lines point what=placed | sed -n 2p | field x)
        between "$x" -9 9 || fail "$name: the first point at x = $x"
        expect_some value name=StageCount value=2
    done
done
echo ok

#!/usr/bin/env bash
# The soak's trace checker on small hand-made traces: each case must pass, or fail naming its fault.
set -u
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# l FRAME EVENT [key=value ...]: one trace line; numbers stay numbers.
l() {
    local f=$1 ev=$2 out kv k v
    shift 2
    out="{\"event\":\"$ev\",\"frame\":$f"
    for kv in "$@"; do
        k=${kv%%=*} v=${kv#*=}
        if [[ $v =~ ^-?[0-9.]+$ ]]; then out+=",\"$k\":$v"; else out+=",\"$k\":\"$v\""; fi
    done
    echo "$out}"
}
stage() { l "$1" value name=StageCount value="$2"; }
block() { l "$1" block what="$2" x="$3" y="$4"; }
point() { l "$1" point what="$2" x=0.0 y="$3"; }

# A run start: two points, the opening block, stage 1.
opening() {
    l 1 scene_loaded scene=SceneStage mode=single
    stage 1 0
    point 5 placed 0.0
    point 5 placed 4.0
    block 10 placed -1.25 2.5
    stage 10 1
}
# A catch at FRAME of the point at Y: the next point placed, the old one returned (the same frame).
catch() {
    point "$1" placed "$3"
    point "$1" returned "$2"
}

case_good() {
    opening
    catch 100 0.0 10.0
    block 100 placed 1.5 7.0
    stage 100 2
    catch 200 4.0 16.0
    block 200 placed 2.5 13.0
    stage 200 3
    catch 300 10.0 22.0
    block 300 placed 3.5 19.0
    stage 300 4 # the opening block is three stretches old here, and goes a few frames later
    block 305 recycled -1.25 2.5
    block 310 burst 1.5 7.0
    l 600 objects count=80 active=70
    l 1200 objects count=90 active=75
    l 1800 objects count=85 active=72
    l 2400 objects count=88 active=74
    l 3000 objects count=90 active=75
    l 3600 objects count=86 active=71
    l 3700 quit
}
case_three_points() {
    opening
    point 100 placed 10.0
    block 100 placed 1.5 7.0
    stage 100 2
    l 200 quit
}
case_block_never_recycled() {
    opening
    catch 100 0.0 10.0
    block 100 placed 1.5 7.0
    stage 100 2
    catch 200 4.0 16.0
    stage 200 3
    catch 300 10.0 22.0
    stage 300 4
    catch 400 16.0 28.0
    stage 400 5
    l 500 quit
}
# Blocks are told apart by position: one with the same x but another y is a different block.
case_other_block_recycled() {
    opening
    catch 100 0.0 10.0
    block 100 placed -1.25 7.0
    stage 100 2
    block 150 recycled -1.25 7.0
    catch 200 4.0 16.0
    stage 200 3
    catch 300 10.0 22.0
    stage 300 4
    catch 400 16.0 28.0
    stage 400 5
    l 500 quit
}
case_restart_forgets_the_old_run() {
    opening
    l 50 scene_loaded scene=SceneStage mode=single
    stage 50 0
    point 55 placed 0.0
    point 55 placed 4.0
    for s in 2 3 4 5 6; do
        catch $((s * 100)) $((s * 6 - 12)).0 $((s * 6)).0
        stage $((s * 100)) "$s"
    done
    l 700 quit
}
case_objects_pile_up() {
    opening
    for i in 1 2 3 4 5 6 7 8 9; do l $((i * 600)) objects count=$((60 + i * 30)) active=60; done
    l 6000 quit
}
case_more_returns_than_placements() {
    opening
    block 20 recycled -1.25 2.5
    block 30 recycled 0.5 3.0
    l 40 quit
}
case_no_quit() {
    opening
}

# case | expected: "pass" or a piece of the FAIL line
cases="good|pass
three_points|3 anchor points out of the pool at frame 100
block_never_recycled|a block of stretch 1 is still active at stretch 5
other_block_recycled|a block of stretch 1 is still active at stretch 5
restart_forgets_the_old_run|pass
objects_pile_up|objects pile up: at most 150 in the first third of the run, 330 in the last
more_returns_than_placements|more returns than placements at frame 30
no_quit|did not quit"

while IFS='|' read -r name want; do
    "case_$name" >"$tmp/$name.jsonl"
    out=$(awk -f "$here/check_trace.awk" "$tmp/$name.jsonl")
    rc=$?
    if [[ $want == pass ]]; then
        [[ $rc -eq 0 ]] || { echo "FAIL: $name should pass: $out"; status=1; }
    elif [[ $rc -eq 0 ]] || ! grep -qF -- "$want" <<<"$out"; then
        echo "FAIL: $name should report '$want': $out"
        status=1
    fi
done <<<"$cases"
# The figures line reads back what the good case holds.
figures=$(case_good | awk -f "$here/check_trace.awk")
[[ $figures == "stages=4 runs=1 frames=3700 max_points=2 max_blocks=4 oldest_block_age=3 objects_max=90 "* ]] ||
    { echo "FAIL: figures of the good case: $figures"; status=1; }
exit $status

#!/usr/bin/env bash
# The golden determinism check: the same seed and script give a byte-identical trace, run after
# run; another seed gives another stage.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

play="$to_stage
press-on Player
drag 1.5 -3 0.3
release
until value name=IsGameOver value=true within 10
wait 0.5
click ReviveCircleButton
until value name=RewardHandler value=true within 10
frames 2
click AdCloseButton
frames 2
wait 0.5
click ReviveButton
wait 0.5
press-on Player
drag -2 -2.5 0.25
release
until value name=IsGameOver value=true within 10
wait 0.5
click BackButton
until scene_loaded scene=SceneMain mode=single within 5
wait 0.3
quit"

for i in 1 2; do
    rm -rf "$data"
    run "seed7_$i" 7 "$play"
    expect_rc 0
done
cmp -s "$tmp/seed7_1.jsonl" "$tmp/seed7_2.jsonl" ||
    fail "same seed, different traces: $(diff "$tmp/seed7_1.jsonl" "$tmp/seed7_2.jsonl" | head -4)"
# Another build of the same code (WebAssembly under node against the desktop one) plays the same game.
if [[ -n ${UPSWING_REFERENCE_GAME:-} ]]; then
    rm -rf "$data"
    game=$UPSWING_REFERENCE_GAME run seed7_reference 7 "$play"
    expect_rc 0
    cmp -s "$tmp/seed7_1.jsonl" "$tmp/seed7_reference.jsonl" ||
        fail "$UPSWING_REFERENCE_GAME wrote another trace: $(diff "$tmp/seed7_reference.jsonl" "$tmp/seed7_1.jsonl" | head -4)"
    trace=$tmp/seed7_1.jsonl
fi
# The run must have got somewhere for the comparison to mean anything.
expect_some point what=placed
expect_some block what=placed
expect_count 1 value name=IsRevive value=true
expect_count 2 scene_loaded scene=SceneMain mode=single

rm -rf "$data"
run seed8 8 "$to_stage
quit"
expect_rc 0
points() { grep '"event":"point"' "$1" | grep -o '"x":[^,]*' | head -4; }
[[ $(points "$tmp/seed7_1.jsonl") != "$(points "$tmp/seed8.jsonl")" ]] || fail "seeds 7 and 8 placed the same points"
echo ok

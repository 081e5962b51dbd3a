#!/usr/bin/env bash
# The network flapping while ads load: from launch, through the menu, and through a run's revive offer. Requests
# fail and are retried, nothing piles up, and once the network holds the ads load and show, the
# run ends in its result and the score is recorded.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

flap() {  # flap N: N off/on cycles of uneven lengths, some shorter than a request takes to fill
    local out="" i
    for i in $(seq "$1"); do
        out+="network off"$'\n'"frames $((i % 5 + 1))"$'\n'"network on"$'\n'"frames $((i % 7 * 9 + 2))"$'\n'
    done
    printf '%s' "$out"
}

settings 'score int64 42' 'soundplay int 1'
run flapping 21 "network off
$(flap 40)
wait 3
click RecommendButton
frames 30
click AdCloseButton
$(flap 10)
wait 0.5
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
press-on Player
release
until value name=IsGameOver value=true within 10
$(flap 10)
until panel_show name=Result within 15
wait 1
click RestartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
quit"
expect_rc 0
! grep -qiE 'error|sanitizer|terminate' "$tmp/flapping.err" || fail "$(head -3 "$tmp/flapping.err")"
expect_some ad what=failed
expect_count 1 ad kind=interstitial what=show
expect_count 1 ad kind=interstitial what=closed
# However often the network came and went, no more than one request of a kind is out at a time.
awk '/"event":"ad"/ {
        k = $0; sub(/.*"kind":"/, "", k); sub(/".*/, "", k)
        if ($0 ~ /"what":"load"/) { if (out[k]++) { print "two " k " requests out at frame " $0; exit 1 } }
        if ($0 ~ /"what":"(loaded|failed)"/) out[k] = 0
    }' "$trace" || fail "overlapping ad requests"
expect_count 2 scene_loaded scene=SceneStage mode=single
expect_score_kept
echo ok

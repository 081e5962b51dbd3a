#!/usr/bin/env bash
# A storm of touches from several fingers: presses, moves and releases in one frame and over
# frames, releases of fingers that were never down, a finger pressed twice, one left down, over
# the loading bar, a run and its result. The run goes on to its result, whose buttons still
# answer with a finger left down; a storm over the result never quits the game (taps around the
# card do nothing), though it may hit one of the card's buttons; the scores are recorded.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

storm() {  # storm N: N rounds over fingers 1-4, a frame between some of them
    local out="" i f x y
    for i in $(seq "$1"); do
        f=$((i % 4 + 1))
        x=$((i * 37 % 540))
        y=$((i * 71 % 960))
        out+="finger $f press $x $y"$'\n'"finger $f move $((540 - x)) $y"$'\n'
        out+="finger $(((i + 2) % 4 + 1)) release"$'\n'
        ((i % 3 == 0)) && out+="frames 1"$'\n'
        ((i % 5 == 0)) && out+="finger $f press $y $x"$'\n'"finger 9 release"$'\n'
    done
    printf '%s' "$out"
}

settings 'score int64 42' 'soundplay int 1'
run storm 12 "ad-fill off
$to_menu
click StartButton
until scene_loaded scene=SceneLoading within 3
$(storm 12)
finger 1 release
finger 2 release
finger 3 release
finger 4 release
until scene_loaded scene=SceneStage mode=single within 10
wait 0.5
press-on Player
$(storm 30)
release
finger 3 press 10 10
until value name=IsGameOver value=true within 10
wait 1
click RestartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
$lose
wait 1
$(storm 20)
frames 30
screenshot $tmp/after.png
quit"
expect_rc 0
! grep -qiE 'error|sanitizer|terminate' "$tmp/storm.err" || fail "$(head -3 "$tmp/storm.err")"
# Two runs, and a third if the storm hit the restart button.
stages=$(count scene_loaded scene=SceneStage mode=single)
((stages == 2 || stages == 3)) || fail "$stages play scenes loaded"
expect_count 2 panel_show name=Result category=SceneStage
# The only quit is the script's own, after the storm.
expect_count 1 quit
[[ -e $tmp/after.png ]] || fail "the storm over the result ended the game"
[[ $(grep -c '"message":"CgkI8uWp3bIcEAIQAQ : ' "$trace") -ge 2 ]] || fail "a run went unrecorded"
expect_score_kept
echo ok

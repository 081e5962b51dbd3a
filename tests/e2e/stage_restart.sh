#!/usr/bin/env bash
# Restarts from the result: every stage set-up shows the tutorial again, and the third one (two
# restarts) shows an interstitial. Back to the menu resets the stage count and shows the score.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# Each loss lets the revive countdown run out into the result.
to_result="$lose
until panel_show name=Result within 10
wait 0.3"
again="$to_result
click RestartButton
until scene_loaded scene=SceneStage mode=single within 5"
run restarts 31 "$to_stage
$again
wait 0.5
$again
frames 30
screenshot $tmp/interstitial.png
click AdCloseButton
frames 5
wait 0.5
$to_result
click BackButton
until scene_loaded scene=SceneMain mode=single within 5
wait 0.3
quit"
expect_rc 0
expect_count 3 scene_loaded scene=SceneStage mode=single
expect_count 3 panel_show name=Tutorial category=SceneStage
expect_count 3 panel_show name=Result category=SceneStage
expect_count 1 ad kind=interstitial what=show
expect_count 1 ad kind=interstitial what=closed
stage3=$(lines scene_loaded scene=SceneStage | sed -n 3p | field t)
shown=$(first_t ad kind=interstitial what=show)
at_least "$shown" "$stage3" || fail "interstitial at $shown s, before the third stage set-up at $stage3 s"
[[ -e $tmp/interstitial.png ]] || fail "no screenshot under the interstitial"
# Each run records its count; the menu resets the stage count and shows the score.
expect_count 3 log level=debug "message=CgkI8uWp3bIcEAIQAQ : 1"
menu=$(lines scene_loaded scene=SceneMain | tail -1 | field t)
[[ $(lines value name=StageCount value=0 | tail -1 | field t) == "$menu" ]] || fail "stage count not reset on the menu"
expect_some text object=BestScore "text=Best score\n1"
echo ok

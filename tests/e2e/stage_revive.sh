#!/usr/bin/env bash
# The end of a run: with no video the result comes at once; with a video the countdown offers it,
# the reward brings the revive panel and its button a new ball, and the next loss goes straight to
# the result; a countdown left alone runs out into the result. Leaving records the stage count as
# the best only when it beats it: a run below the recorded score leaves it, and the menu says so.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

settings 'score int64 42'
run no_video 21 "ad-fill off
$to_stage
$lose
click BackButton
until scene_loaded scene=SceneMain mode=single within 5
wait 0.3
quit"
expect_rc 0
expect_count 0 panel_show name=ReviveCircle
expect_count 1 panel_show name=Result category=SceneStage
expect_count 1 panel_show name=Tutorial category=SceneStage
expect_count 1 sound name=Death
[[ $(first_t panel_show name=Result) == $(first_t value name=IsGameOver value=true) ]] ||
    fail "result not shown at the game over"
# A lower run is recorded (its line) but the best of 42 stays, in the player data and the stored
# settings, and the result card said so.
expect_count 0 value name=score value=1
expect_count 0 settings_write key=score value=1
expect_count 1 log level=debug "message=CgkI8uWp3bIcEAIQAQ : 1"
expect_some text object=ResultScore text=1
expect_some text object=ResultBest "text=Best 42"
expect_some text object=BestScore "text=Best score\n42"
# The second menu load resets the stage count but asks for no second banner.
menu=$(lines scene_loaded scene=SceneMain | tail -1 | field t)
[[ $(lines value name=StageCount value=0 | tail -1 | field t) == "$menu" ]] || fail "stage count not reset on the menu"
expect_count 1 ad kind=banner what=show
expect_file_score 42

run revive 21 "$to_stage
$lose
click ReviveCircleButton
until value name=RewardHandler value=true within 10
frames 2
click AdCloseButton
frames 2
wait 0.5
click ReviveButton
wait 0.5
$lose
quit"
expect_rc 0
expect_count 1 panel_show name=ReviveCircle
expect_count 1 panel_hide name=ReviveCircle
expect_count 1 panel_show name=Revive
expect_count 1 panel_hide name=Revive
expect_count 1 value name=IsRevive value=true
expect_count 2 value name=IsGameOver value=true
expect_count 1 panel_show name=Result
expect_count 1 value name=RewardHandler value=true
expect_count 1 ad kind=rewarded what=show
less "$(first_line value name=IsRevive value=true)" "$(first_line panel_hide name=Revive)" ||
    fail "revive panel hidden before IsRevive"
# The second loss comes after the revive and goes straight to the result.
less "$(first_t value name=IsRevive value=true)" "$(first_t panel_show name=Result)" || fail "result before the revive"

run runs_out 21 "$to_stage
$lose
until panel_show name=Result within 10
wait 0.3
quit"
expect_rc 0
shown=$(first_t panel_shown name=ReviveCircle)
result=$(first_t panel_show name=Result)
# Six to zero at one-second steps from the end of the show, then the result.
between "$(minus "$result" "$shown")" 6.0 6.1 || fail "countdown took $(minus "$result" "$shown") s"
digits=$(lines text object=Count | field text | tr '\n' ' ')
[[ $digits == *"6 5 4 3 2 1 0 "* ]] || fail "countdown showed: $digits"
expect_count 0 ad kind=rewarded what=show
expect_count 1 panel_hide name=ReviveCircle
# Quitting on the result still records the run, on the way out.
expect_count 1 log level=debug "message=CgkI8uWp3bIcEAIQAQ : 1"
less "$(first_line log level=debug)" "$(first_line quit)" || fail "recorded after the quit"
echo ok

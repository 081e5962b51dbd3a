#!/usr/bin/env bash
# The window losing focus during a drag and during the loading bar: game time stands still while
# it is away (the ball does not fall, the bar does not fill), and afterwards the run and the
# switch carry on to their result and scene.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# During the loading bar: a two-second absence adds frames but no game time to the switch.
settings 'score int64 42' 'soundplay int 1'
run loading 6 "ad-fill off
$to_menu
click StartButton
until scene_loaded scene=SceneLoading within 3
frames 10
focus off
frames 120
focus on
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
quit"
expect_rc 0
from=$(lines scene_loaded scene=SceneLoading | tail -1)
to=$(lines scene_loaded scene=SceneStage | tail -1)
[[ -n $to ]] || fail "loading: the stage never loaded"
frames=$(($(field frame <<<"$to") - $(field frame <<<"$from")))
seconds=$(minus "$(field t <<<"$to")" "$(field t <<<"$from")")
((frames >= 180)) || fail "loading: the stage came $frames frames after the loading scene, under the absence"
between "$seconds" 0.95 1.2 || fail "loading: the switch took $seconds s of game time"

# During a drag: the finger moved while away (the drag went with the focus); back, a new drag and
# release, and the run then ends in its result.
run drag 6 "ad-fill off
$to_stage
press-on Player
drag 0.5 -0.5 0.2
focus off
frames 60
move 300 700
frames 60
focus on
press-on Player
drag -1 -1 0.3
release
until value name=IsGameOver value=true within 10
wait 1
click RestartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
quit"
expect_rc 0
! grep -qiE 'error|sanitizer|terminate' "$tmp/drag.err" || fail "drag: $(head -3 "$tmp/drag.err")"
# The 120 frames away added no game time: game time lags the frame count by two seconds from then on.
lag() { awk -v f="$(field frame <<<"$1")" -v t="$(field t <<<"$1")" 'BEGIN { printf "%.3f", f / 60 - t }'; }
before=$(lag "$(lines scene_loaded scene=SceneStage | head -1)")
after=$(lag "$(lines value name=IsGameOver value=true | head -1)")
between "$(minus "$after" "$before")" 1.95 2.05 || fail "drag: game time moved while away (lag $before s, then $after s)"
expect_count 2 scene_loaded scene=SceneStage mode=single
expect_count 1 panel_show name=Result category=SceneStage
expect_score_kept drag
echo ok

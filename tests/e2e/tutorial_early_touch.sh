#!/usr/bin/env bash
# A touch in the play scene's first frames, before the ball has been set on its ring, hides the
# tutorial just as a later touch does; and the run is not disturbed by it (the ball is still
# grabbed and flung afterwards).
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

for after in 0 1 2 4 6; do
    run "touch$after" 5 "$to_menu
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
frames $after
press 40 40
frames 1
release
wait 0.5
screenshot $tmp/shot$after.png
$lose
quit"
    expect_rc 0
    expect_count 1 panel_show name=Tutorial category=SceneStage
    expect_count 1 panel_hide name=Tutorial category=SceneStage
    # Hidden by that touch: within a frame or two of the scene, long before the lost run's fling.
    hide=$(first_frame panel_hide name=Tutorial)
    loaded=$(first_frame scene_loaded scene=SceneStage)
    ((hide - loaded <= after + 2)) || fail "a touch $after frames in: the tutorial went at frame $hide (scene at $loaded)"
    expect_count 1 value name=IsGameOver value=true
done
echo ok

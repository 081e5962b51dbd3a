#!/usr/bin/env bash
# A second finger on the screen during a drag (a thumb holding the phone) changes nothing: its
# press, moves and lift leave the ball with the finger that grabbed it, and only that finger's
# lift lets it go. (The thumb resting before the grab is the unit test's: a script presses on the
# ball with the first finger only.)
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

run thumb 3 "ad-fill off
$to_stage
press-on Player
drag 0 -1 0.3
finger 1 press 40 900
finger 1 move 60 880
frames 5
finger 1 release
frames 5
resize 540 960
drag -1 -1 0.3
frames 5
release
until value name=IsGameOver value=true within 10
quit"
expect_rc 0
# The resize is only a marker in the trace: the thumb has gone by then, the ball's finger not.
marker=$(first_frame resize)
let_go=$(first_frame touch_delivery enabled=false)
[[ -n $let_go ]] || fail "the ball was never let go"
((let_go > marker)) || fail "the ball was let go at frame $let_go, when the thumb lifted (marker $marker)"
expect_count 1 touch_delivery enabled=false
echo ok

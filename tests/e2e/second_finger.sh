#!/usr/bin/env bash
# A second finger on the screen during a drag (a thumb holding the phone) changes nothing: its
# press, moves and lift leave the ball with the finger that grabbed it, and only that finger's
# lift lets it go. (The thumb resting before the grab is the unit test's: a script presses on the
# ball with the first finger only.)
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

run thumb 3 "$holding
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
# The thumb has gone by the marker, the ball's finger not.
expect_let_go_after_marker "the thumb's lift"
echo ok

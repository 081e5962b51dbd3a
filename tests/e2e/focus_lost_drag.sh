#!/usr/bin/env bash
# A window that loses focus in the middle of a drag cancels the drag, as a touchcancel does: the
# button's release after the window comes back flings nothing, the run does not end however long
# it waits, and the ball hangs where it can be grabbed again, so the next drag and release fling it.
# The recorded run plays back the same.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

run away 3 "ad-fill off
$to_stage
press-on Player
drag 0.5 -3 0.3
focus off
frames 30
focus on
release
wait 5
resize 540 960
press-on Player
drag 0.5 -3 0.3
release
until touch_delivery enabled=false within 5
until value name=IsGameOver value=true within 10
wait 0.5
quit" --record "$tmp/run.json"
expect_rc 0
# The resize marks the end of the wait after the lost focus.
marker=$(first_frame resize)
let_go=$(first_frame touch_delivery enabled=false)
[[ -n $marker && -n $let_go ]] || fail "no marker ($marker) or the ball was never let go ($let_go)"
((let_go > marker)) || fail "the drag the window lost still let the ball go (frame $let_go, the wait ended at $marker)"
over=$(first_frame value name=IsGameOver value=true)
((over > marker)) || fail "the run ended at frame $over, during the wait after the lost focus"
expect_count 1 touch_delivery enabled=false
live_let_go=$let_go

grep -q '"cancel"' "$tmp/run.json" || fail "the recorded run has no cancel in it"
timeout 300 "$game" --headless --replay "$tmp/run.json" --trace "$tmp/replay.jsonl" 2>"$tmp/replay.err"
rc=$?
trace=$tmp/replay.jsonl
expect_rc 0
expect_count 1 replay ended=true matches=true
[[ $(first_frame touch_delivery enabled=false) == "$live_let_go" ]] ||
    fail "played back, the ball was let go at frame $(first_frame touch_delivery enabled=false), not $live_let_go"
echo ok

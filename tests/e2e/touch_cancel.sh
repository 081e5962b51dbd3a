#!/usr/bin/env bash
# A drag the system cancels (a browser's touchcancel: a call coming in, a gesture of its own)
# flings nothing: the ball is not let go, the run does not end however long it waits, and the ball
# hangs where it can be grabbed again, so the next drag and release fling it. The run is recorded
# with its cancel and plays back the same.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

run cancelled 3 "$holding
drag 0.5 -3 0.3
frames 5
cancel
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
# The resize marks the end of the wait after the cancel.
expect_let_go_after_marker "the cancelled drag"
over=$(first_frame value name=IsGameOver value=true)
((over > $(first_frame resize))) || fail "the run ended at frame $over, during the wait after the cancel"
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

#!/usr/bin/env bash
# A quit of any kind in the middle of a run records the stages reached, as the end of a run does,
# before the process goes: the back key or the game's own quit with the ball hanging or in flight,
# the end of --max-frames in an autoplayed climb, and SIGTERM, SIGINT and SIGHUP (the terminal
# closed). Fresh settings each time, so what reaches the file is the run's own count.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# The run's line comes before the quit, and the file holds the highest stage count the run reached.
expect_recorded() {
    local label=$1 reached
    reached=$(lines value name=StageCount | field value | sort -n | tail -1)
    [[ -n $reached && $reached -ge 1 ]] || fail "$label: the run reached no stage"
    expect_count 1 log level=debug "message=CgkI8uWp3bIcEAIQAQ : $reached"
    less "$(first_line log level=debug)" "$(first_line quit)" || fail "$label: recorded after the quit"
    expect_file_score "$reached" "$label"
}

fling='press-on Player
drag 1.5 -3 0.3
release
wait 0.4'
# where | what brings the quit
cases=(
    "hanging_back|key back"
    "hanging_quit|quit"
    "flying_back|$fling
key back"
    "flying_quit|$fling
quit"
)
for c in "${cases[@]}"; do
    where=${c%%|*}
    rm -rf "$data"
    run "$where" 7 "ad-fill off
$to_stage
${c#*|}
frames 3
screenshot $tmp/never.png
wait 5"
    expect_rc 0
    expect_count 1 quit
    expect_count 0 panel_show name=Result
    [[ ! -e $tmp/never.png ]] || fail "$where: the game ran on after the quit"
    expect_recorded "$where"
done

# An autoplayed climb cut off by --max-frames keeps the stages it reached.
rm -rf "$data"
timeout 300 "$game" --headless --autoplay --seed 1 --max-frames 2400 --data-dir "$data" \
    --trace "$tmp/climb.jsonl" 2>"$tmp/climb.err"
rc=$?
trace=$tmp/climb.jsonl
expect_rc 0
[[ $(lines value name=StageCount | field value | sort -n | tail -1) -ge 3 ]] || fail "climb: the autoplayer did not climb"
lines value name=IsGameOver value=true >/dev/null && fail "climb: the run ended before the cut"
expect_recorded climb

# Signals while the ball hangs: the process ends cleanly at its next frame, the run recorded.
for sig in TERM INT HUP; do
    rm -rf "$data"
    signalled "$sig" "$sig" "ad-fill off
$to_stage"
    expect_rc 0
    expect_count 1 quit
    expect_recorded "SIG$sig"
done
echo ok

#!/usr/bin/env bash
# Every run is recorded as it is played and plays back the same: a run played by script (with a
# revive through the rewarded video) and one by the autoplayer each replay headless to the stage
# they reached, with the same stretches, catches and scores frame for frame, and the same trace
# every time (under another build of the same code too, when UPSWING_REFERENCE_GAME names one).
# A replay this build cannot play is refused with exit 2.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

play="$to_stage
press-on Player
drag 1.5 -3 0.3
release
until value name=IsGameOver value=true within 10
wait 0.5
click ReviveCircleButton
until value name=RewardHandler value=true within 10
frames 2
click AdCloseButton
frames 2
wait 0.5
click ReviveButton
wait 0.5
press-on Player
drag -2 -2.5 0.25
release
until value name=IsGameOver value=true within 10
wait 0.3
quit"

# The run's own events, by frame: what a replay must reproduce.
run_events() {
    grep -E '"event":"(point|block|background|spawn)"|"name":"(StageCount|IsGameOver|IsRevive|RewardHandler)"' "$1" |
        awk -v lo="$2" -v hi="$3" '{ match($0, /"frame":[0-9]+/); f = substr($0, RSTART + 8, RLENGTH - 8) + 0; if (f >= lo && f <= hi) print }'
}
# Plays $1 back headless into $tmp/$2.jsonl; the status to $rc.
replay() {
    timeout 300 "${3:-$game}" --headless --replay "$1" --trace "$tmp/$2.jsonl" 2>"$tmp/$2.err"
    rc=$?
    trace=$tmp/$2.jsonl
}
check_replay() {
    local name=$1 live=$2 file=$3 least=$4
    [[ -s $file ]] || fail "$name: no replay was recorded"
    local stages frames start
    stages=$(grep -o '"stages":[0-9]*' "$file" | cut -d: -f2)
    frames=$(grep -o '"frames":[0-9]*' "$file" | cut -d: -f2)
    start=$(grep -o '"start":{"accumulator":[^,]*,"frame":[0-9]*' "$file" | grep -o '[0-9]*$')
    ((stages >= least)) || fail "$name: the recorded run reached stage $stages only"
    replay "$file" "${name}_replay"
    expect_rc 0
    [[ $(tail -1 "$trace" | grep -c '"event":"replay"') == 1 ]] || grep -q '"event":"replay"' "$trace" ||
        fail "$name: no replay line"
    expect_count 1 replay "stages=$stages" "recorded=$stages" "frames=$frames" ended=true matches=true
    local lo=$((start + 1)) hi=$((start + frames))
    diff <(run_events "$live" $lo $hi) <(run_events "$trace" $lo $hi) >"$tmp/$name.diff" ||
        fail "$name: the replay went another way: $(head -4 "$tmp/$name.diff")"
    [[ $(run_events "$trace" $lo $hi | grep -c '"event":"point"') -ge $((least + 1)) ]] || fail "$name: too little to compare"
    # Played again, and by another build of the same code: the same trace, byte for byte.
    replay "$file" "${name}_again"
    expect_rc 0
    cmp -s "$tmp/${name}_replay.jsonl" "$tmp/${name}_again.jsonl" || fail "$name: two replays, two traces"
    if [[ -n ${UPSWING_REFERENCE_GAME:-} ]]; then
        replay "$file" "${name}_reference" "$UPSWING_REFERENCE_GAME"
        expect_rc 0
        cmp -s "$tmp/${name}_replay.jsonl" "$tmp/${name}_reference.jsonl" ||
            fail "$name: $UPSWING_REFERENCE_GAME replayed it otherwise: $(diff "$tmp/${name}_replay.jsonl" "$tmp/${name}_reference.jsonl" | head -4)"
    fi
}

run touch 7 "$play" --record "$tmp/touch.json"
expect_rc 0
grep -q '"decisions":\[\[[0-9]*,"interstitial",false\],\[[0-9]*,"video",true\],\[[0-9]*,"video",true\]\]' "$tmp/touch.json" ||
    fail "the run's outside answers were not kept: $(grep -o '"decisions":[^]]*]*' "$tmp/touch.json")"
check_replay touch "$tmp/touch.jsonl" "$tmp/touch.json" 1
expect_count 1 value name=IsRevive value=true

rm -rf "$data"
timeout 300 "$game" --headless --autoplay --seed 3 --max-frames 12000 --data-dir "$data" \
    --record "$tmp/auto.json" --trace "$tmp/auto.jsonl" 2>"$tmp/auto.err"
rc=$?
expect_rc 0
check_replay auto "$tmp/auto.jsonl" "$tmp/auto.json" 10

# Recorded by the other build of the same code, replayed by this one: the same run again.
if [[ -n ${UPSWING_REFERENCE_GAME:-} ]]; then
    rm -rf "$data"
    timeout 300 "$UPSWING_REFERENCE_GAME" --headless --autoplay --seed 3 --max-frames 12000 --data-dir "$data" \
        --record "$tmp/other_auto.json" --trace "$tmp/other_auto.jsonl" 2>"$tmp/other_auto.err"
    rc=$?
    expect_rc 0
    check_replay other_auto "$tmp/other_auto.jsonl" "$tmp/other_auto.json" 5
fi

# Refusals: another build, a file cut short, a replay given a script, with their reasons.
sed 's/"build":"[0-9a-f]*"/"build":"0000000000000000"/' "$tmp/touch.json" >"$tmp/other.json"
replay "$tmp/other.json" other
expect_rc 2
grep -q 'recorded by build 0000000000000000 (game [0-9.]*); this is build [0-9a-f]\{16\}' "$tmp/other.err" ||
    fail "another build: $(cat "$tmp/other.err")"
[[ ! -s $tmp/other.jsonl ]] || fail "a refused replay still played"
head -c 2000 "$tmp/touch.json" >"$tmp/cut.json"
replay "$tmp/cut.json" cut
expect_rc 2
grep -q "cut.json: not JSON, or cut short" "$tmp/cut.err" || fail "cut short: $(cat "$tmp/cut.err")"
"$game" --headless --replay "$tmp/touch.json" --script "$tmp/touch.script" 2>"$tmp/both.err"
rc=$?
expect_rc 2
"$game" --headless --replay "$tmp/touch.json" --trace "$tmp/touch.json" 2>"$tmp/same.err"
rc=$?
expect_rc 2
grep -q "the trace would overwrite the replay" "$tmp/same.err" || fail "same file: $(cat "$tmp/same.err")"

# A session with no finished run says so and writes nothing.
rm -rf "$data"
run unfinished 7 "$to_stage
quit" --record "$tmp/none.json"
expect_rc 0
[[ ! -e $tmp/none.json ]] || fail "an unfinished run was recorded"
grep -q "no run finished; nothing recorded" "$tmp/unfinished.err" || fail "no word of the missing run"
echo ok

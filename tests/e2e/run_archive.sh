#!/usr/bin/env bash
# The game keeps the last and the best run of its data directory as replays: the last is always
# the latest finished run, the best only gives way to a run that reached more stages (or to any
# run when it came from another build), and both play back to their stages. A best-run file that
# cannot be read is left alone; one whose content is bad is kept aside.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

stages_of() { grep -o '"stages":[0-9]*' "$1" | cut -d: -f2; }
autoplay() {
    timeout 300 "$game" --headless --autoplay --seed "$1" --max-frames "$2" --data-dir "$data" \
        --record "$tmp/rec.json" --trace "$tmp/auto$1.jsonl" 2>"$tmp/auto$1.err"
    rc=$?
    expect_rc 0
}
# One quick run lost at stage 1, declining the second chance.
lose_once() {
    rm -f "$tmp/rec.json"
    run lose 5 "$to_stage
$lose
click ReviveDeclineButton
wait 0.5
quit" --record "$tmp/rec.json"
    expect_rc 0
    [[ -f $tmp/rec.json ]] || fail "the lost run was not recorded"
}
replays_to() {
    timeout 300 "$game" --headless --replay "$1" --trace "$tmp/check.jsonl" 2>"$tmp/check.err"
    rc=$?
    trace=$tmp/check.jsonl
    expect_rc 0
    expect_count 1 replay "stages=$2" matches=true
}

# A long session: several runs; the best is the one that climbed highest, the last the latest.
autoplay 3 20000
[[ -f $data/last-run.json && -f $data/best-run.json ]] || fail "no last or best run kept: $(ls "$data")"
cmp -s "$data/last-run.json" "$tmp/rec.json" || fail "the last run is not the session's last finished run"
best=$(stages_of "$data/best-run.json")
highest=$(grep -o '"name":"StageCount","t":[0-9.]*,"value":[0-9]*' "$tmp/auto3.jsonl" | grep -o '[0-9]*$' | sort -n | tail -1)
[[ $best == "$highest" ]] || fail "the best run reached $best, the session's best $highest"
replays_to "$data/best-run.json" "$best"
replays_to "$data/last-run.json" "$(stages_of "$data/last-run.json")"

# A shorter run afterwards replaces the last, not the best.
cp "$data/best-run.json" "$tmp/best-before.json"
lose_once
cmp -s "$data/best-run.json" "$tmp/best-before.json" || fail "a worse run replaced the best"
cmp -s "$data/last-run.json" "$tmp/rec.json" || fail "the last run was not replaced"

# A best run from another build gives way to this build's next run.
sed 's/"build":"[0-9a-f]*"/"build":"0000000000000000"/; s/"stages":[0-9]*/"stages":99999/' "$tmp/best-before.json" >"$data/best-run.json"
lose_once
cmp -s "$data/best-run.json" "$tmp/rec.json" || fail "another build's best run was kept"

# Bad content is kept aside; a best run that cannot be read stays as it is.
echo '{"format": "upswing-replay", "version": 1, "bui' >"$data/best-run.json"
lose_once
ls "$data"/best-run.json.corrupt-* >/dev/null 2>&1 || fail "the bad best run was not kept aside"
cmp -s "$data/best-run.json" "$tmp/rec.json" || fail "no fresh best run after the bad one"
rm -f "$data/best-run.json"
mkdir "$data/best-run.json"
lose_once
[[ -d $data/best-run.json ]] || fail "an unreadable best run was replaced"
grep -q "best run: cannot read" "$tmp/lose.err" || fail "no word of the unreadable best run: $(cat "$tmp/lose.err")"
cmp -s "$data/last-run.json" "$tmp/rec.json" || fail "the last run was not kept beside it"
echo ok

#!/usr/bin/env bash
# Two games on one data directory: the first holds it, the second says in one line that it runs
# without saving, and saves nothing, so neither can undo what the other stored. The game that
# holds the directory is stopped (SIGSTOP) while the second plays a whole run, so the order is
# certain whatever the machine's speed.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

settings 'score int64 42' 'soundplay int 1'
printf '%s\n' 'until scene_loaded scene=SceneMain mode=single within 10' 'frames 300000' \
    'click SoundButton' 'frames 2' 'quit' >"$tmp/first.script"
timeout 300 "$game" --headless --seed 1 --network off --data-dir "$data" --script "$tmp/first.script" \
    --trace "$tmp/first.jsonl" 2>"$tmp/first.err" &
first=$!
cleanup_first() { kill -CONT "$first" 2>/dev/null; kill "$first" 2>/dev/null; }
trap 'cleanup_first; rm -rf "$tmp"' EXIT

# The first game holds the directory once its lock file is locked.
for ((i = 0; i < 2000; i++)); do
    [[ -e $data/data.lock ]] && ! flock -n "$data/data.lock" true && break
    kill -0 "$first" 2>/dev/null || fail "the first game ended before it took the directory: $(cat "$tmp/first.err")"
    sleep 0.01
done
((i < 2000)) || fail "the first game never locked the data directory"
kill -STOP "$first"

# The second plays a run to its result and toggles the sound: in memory only.
run second 7 "$(cat "$(dirname "$0")/../reliability/sound_and_score.script")" --network off
kill -CONT "$first"
wait "$first"
rc_first=$?

expect_rc 0
[[ $(grep -c '' "$tmp/second.err") -eq 1 ]] || fail "second game: expected one line, got: $(cat "$tmp/second.err")"
grep -q "another game is using the data directory .*; this one runs without saving" "$tmp/second.err" ||
    fail "second game: unexpected message: $(cat "$tmp/second.err")"
[[ $(count settings_write key=soundplay) -ge 2 ]] || fail "second game: the sound was not toggled"
[[ $rc_first -eq 0 && ! -s $tmp/first.err ]] || fail "first game: exit $rc_first: $(cat "$tmp/first.err")"

# What is stored is the first game's: its score, and the sound it turned off.
tr -d ' \n' <"$data/settings.json" | grep -q '"score":{"type":"int64","value":"42"}' ||
    fail "the stored score changed: $(cat "$data/settings.json")"
tr -d ' \n' <"$data/settings.json" | grep -q '"soundplay":{"type":"int","value":0}' ||
    fail "the first game's toggle was not saved: $(cat "$data/settings.json")"
leftovers=$(ls -A "$data" | grep -vxE 'settings.json|leaderboard.json|data.lock')
[[ -z $leftovers ]] || fail "files left in the data directory: $leftovers"
echo ok

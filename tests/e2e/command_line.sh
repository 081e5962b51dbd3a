#!/usr/bin/env bash
# The command line and the script player's exit statuses, on the real binary.
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$game" --headless --max-frames 120 --trace - --data-dir "$tmp/data" 2>"$tmp/err") || fail "smoke run exited $?"
grep -q '"event":"scene_loaded".*"mode":"single"' <<<"$out" || fail "no scene_loaded for the start scene"
[[ $(grep -c '"event":"quit"' <<<"$out") -eq 1 ]] || fail "expected one quit line"
grep -q '"frame":120' <<<"$out" || fail "did not run 120 frames"

"$game" --bogus 2>"$tmp/err"; rc=$?
[[ $rc -eq 2 ]] || fail "unknown option exited $rc"
[[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "unknown option: expected one line on stderr"

"$game" --headless --seed nope 2>/dev/null; [[ $? -eq 2 ]] || fail "bad seed value should exit 2"

printf 'wait 0.1\nfrobnicate 3\n' >"$tmp/bad.script"
"$game" --headless --data-dir "$tmp/data" --script "$tmp/bad.script" 2>"$tmp/err"; rc=$?
[[ $rc -eq 2 ]] || fail "bad script exited $rc"
grep -q "bad.script:2: unknown command 'frobnicate'" "$tmp/err" || fail "bad script message: $(cat "$tmp/err")"

"$game" --headless --data-dir "$tmp/data" --script "$tmp/missing.script" 2>"$tmp/err"; [[ $? -eq 2 ]] || fail "missing script should exit 2"

printf 'until never_happens within 0.5\n' >"$tmp/late.script"
"$game" --headless --data-dir "$tmp/data" --script "$tmp/late.script" 2>"$tmp/err"; rc=$?
[[ $rc -eq 3 ]] || fail "until out of time exited $rc"

printf 'network off\nwait 0.25\nquit\n' >"$tmp/ok.script"
"$game" --headless --data-dir "$tmp/data" --script "$tmp/ok.script" --trace "$tmp/t.jsonl" || fail "good script exited $?"
grep -q '"event":"quit","frame":16' "$tmp/t.jsonl" || fail "quit not in the frame after 0.25 s: $(tail -1 "$tmp/t.jsonl")"

"$game" --help | grep -q -- "--headless" || fail "help lists no options"
echo "ok"

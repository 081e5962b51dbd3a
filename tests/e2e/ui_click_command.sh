#!/usr/bin/env bash
# `click NAME` is a command the game's scripts know from the start; a name no visible UI object has
# fails the script at run time (status 2) with the name in the message.
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'wait 0.1\nclick NoSuchButton\nwait 0.1\n' >"$tmp/click.script"
"$game" --headless --data-dir "$tmp/data" --script "$tmp/click.script" 2>"$tmp/err"; rc=$?
[[ $rc -eq 2 ]] || fail "click on a missing object exited $rc: $(cat "$tmp/err")"
grep -q "unknown command" "$tmp/err" && fail "click is not a known command: $(cat "$tmp/err")"
grep -q "NoSuchButton" "$tmp/err" || fail "the failure does not name the object: $(cat "$tmp/err")"

printf 'click\n' >"$tmp/bad.script"
"$game" --headless --data-dir "$tmp/data" --script "$tmp/bad.script" 2>"$tmp/err"; rc=$?
[[ $rc -eq 2 ]] || fail "click without a name exited $rc"
grep -q "bad.script:1:" "$tmp/err" || fail "click without a name is not caught at load: $(cat "$tmp/err")"
echo "ok"

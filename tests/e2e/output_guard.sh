#!/usr/bin/env bash
# Where the game's output may go: never into a file it opened for something else (a closed stdout
# would hand its descriptor to the next file opened, the data directory's lock); a pipe whose reader
# has gone ends the run with status 1 and a message, not a silent SIGPIPE; and an output that names
# the script, the settings, the leaderboard or the lock is refused (status 2) before anything is
# written.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# The trace to a closed stdout: status 1, one line, and nothing written into the data directory.
rm -rf "$data"
"$game" --headless --seed 1 --max-frames 30 --data-dir "$data" --trace - >&- 2>"$tmp/closed.err"
rc=$?
[[ $rc -eq 1 ]] || fail "closed stdout: exit $rc: $(cat "$tmp/closed.err")"
grep -q "standard output is closed" "$tmp/closed.err" || fail "closed stdout: $(cat "$tmp/closed.err")"
if [[ -e $data/data.lock ]]; then
    [[ ! -s $data/data.lock ]] || fail "closed stdout: the trace went into data.lock: $(head -c 200 "$data/data.lock")"
fi
# Without --trace - a closed stdout is no reason to stop, and nothing lands in the lock.
"$game" --headless --seed 1 --max-frames 30 --data-dir "$data" >&- 2>"$tmp/closed_quiet.err"
rc=$?
[[ $rc -eq 0 ]] || fail "closed stdout, no trace: exit $rc: $(cat "$tmp/closed_quiet.err")"
[[ ! -s $data/data.lock ]] || fail "closed stdout, no trace: data.lock holds $(head -c 200 "$data/data.lock")"

# A reader that quits after the first line: the game ends with status 1 and says why.
rm -rf "$data"
"$game" --headless --autoplay --seed 1 --data-dir "$data" --trace - 2>"$tmp/pipe.err" | head -1 >/dev/null
rc=${PIPESTATUS[0]}
[[ $rc -eq 1 ]] || fail "broken pipe: exit $rc: $(cat "$tmp/pipe.err")"
grep -q "the trace to standard output is incomplete" "$tmp/pipe.err" || fail "broken pipe: $(cat "$tmp/pipe.err")"

# Outputs that name a file the game reads or holds: refused, and the file unchanged.
rm -rf "$data"
settings 'score int64 42'
printf '%s\n' "$to_menu" 'quit' >"$tmp/menu.script"
cp "$data/settings.json" "$tmp/settings.before"
printf '{"version":1,"boards":{}}\n' >"$data/leaderboard.json"
cp "$data/leaderboard.json" "$tmp/leaderboard.before"
: >"$data/data.lock"
cases=(
    "--screenshot|$tmp/menu.script|the script"
    "--trace|$data/settings.json|the settings"
    "--screenshot|$data/settings.json|the settings"
    "--trace|$data/leaderboard.json|the leaderboard"
    "--trace|$data/data.lock|the lock"
    "--screenshot|$data/../data/data.lock|the lock, by another path"
    "--trace|$data/./settings.json|the settings, by another path"
)
for c in "${cases[@]}"; do
    IFS='|' read -r option path what <<<"$c"
    "$game" --headless --seed 1 --data-dir "$data" --script "$tmp/menu.script" "$option" "$path" \
        2>"$tmp/refused.err" >/dev/null
    rc=$?
    [[ $rc -eq 2 ]] || fail "$option naming $what: exit $rc: $(cat "$tmp/refused.err")"
    grep -q "name the same file" "$tmp/refused.err" || fail "$option naming $what: $(cat "$tmp/refused.err")"
    cmp -s "$tmp/menu.script" <(printf '%s\n' "$to_menu" 'quit') || fail "$option naming $what: the script changed"
    cmp -s "$data/settings.json" "$tmp/settings.before" || fail "$option naming $what: the settings changed"
    cmp -s "$data/leaderboard.json" "$tmp/leaderboard.before" || fail "$option naming $what: the leaderboard changed"
    [[ ! -s $data/data.lock ]] || fail "$option naming $what: the lock was written"
done
# A settings file that does not exist yet is guarded as well: the trace must not become it.
rm -rf "$data"
"$game" --headless --seed 1 --max-frames 10 --data-dir "$data" --trace "$data/settings.json" 2>"$tmp/fresh.err"
rc=$?
[[ $rc -eq 2 && ! -e $data/settings.json ]] || fail "a settings file to be: exit $rc, $(ls -A "$data" 2>&1)"
echo ok

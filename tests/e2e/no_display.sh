#!/usr/bin/env bash
# A windowed run with no display to show it says so and exits 1, at once and without touching the
# data directory, rather than running an invisible game on every core for good. A driver asked
# for by name (SDL's dummy, as the benchmarks use) is still taken at its word.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$tmp/run" \
    "$game" --max-frames 600 --data-dir "$data" >"$tmp/out" 2>"$tmp/err"
rc=$?
[[ $rc -eq 1 ]] || fail "no display: exit $rc, expected 1 (124 is the timeout): $(cat "$tmp/err")"
[[ $(grep -c '' "$tmp/err") -eq 1 ]] || fail "no display: expected one line, got: $(cat "$tmp/err")"
grep -q "no display.*use --headless" "$tmp/err" || fail "no display: unexpected message: $(cat "$tmp/err")"
[[ ! -e $data ]] || fail "no display: the data directory was made"

timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$game" --max-frames 3 --data-dir "$data" 2>"$tmp/err"
rc=$?
[[ $rc -eq 0 ]] || fail "the dummy driver asked for by name: exit $rc: $(cat "$tmp/err")"
echo ok

#!/usr/bin/env bash
# The first window on a 1366x768 screen (an X server in memory, when Xvfb and the X utilities are
# installed; skipped otherwise): it fits the screen, keeps the game's portrait aspect, and the
# window manager is given the game's icon (_NET_WM_ICON). Asked for a size that fits, it keeps it.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"
for tool in Xvfb xwininfo xprop; do
    command -v $tool >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
xvfb=
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
[[ -s "$tmp/display" ]] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(head -1 "$tmp/display")" SDL_VIDEODRIVER=x11
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # X and GL libraries keep theirs

# check W H [options]: opens the game, reads its window, quits it; sets $geometry to "X Y W H".
check() {
    local want=$1
    shift
    "$game" --data-dir "$data" --max-frames 100000 "$@" 2>"$tmp/err" &
    local pid=$! id= geometry= icon= seen= end=$((SECONDS + 60))
    # The game may replace its first window while it starts (SDL makes an OpenGL window again), so
    # a window that vanishes between finding and reading it is looked for again. A loaded machine
    # may take a while to open and fit it: read until the size has been the one wanted twice in a
    # row (or a minute has passed, and the last one read is judged).
    while ((SECONDS < end)); do
        id=$(xwininfo -root -tree 2>/dev/null | awk '/"Upswing"/ { print $1; exit }')
        if [[ -n $id ]]; then
            geometry=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
                /Absolute upper-left Y/ { y = $NF } /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
                END { if (w) print x, y, w, h }')
            icon=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | head -1)
            if [[ -n $geometry && $icon == *"Icon ("* && "${geometry#* * }" == "$want" ]]; then
                [[ $seen == "$geometry" ]] && break
                seen=$geometry
            else
                seen=
            fi
        fi
        sleep 0.2
    done
    [[ -n $id ]] || { kill $pid; fail "no window appeared: $(cat "$tmp/err")"; }
    kill -TERM $pid
    wait $pid
    local rc=$?
    [[ $rc -eq 0 ]] || fail "the game exited $rc on SIGTERM: $(cat "$tmp/err")"
    [[ $icon == *"Icon (64 x 64)"* ]] || fail "no window icon: $icon"
    read -r x y w h <<<"$geometry"
    [[ "$w $h" == "$want" ]] || fail "window $*: size ${w}x$h, expected ${want/ /x}"
    ((x >= 0 && y >= 0 && x + w <= 1366 && y + h <= 768)) || fail "window $*: $geometry is off the 1366x768 screen"
}

check "432 768"                       # 540x960 by default: as tall as the screen, 9:16 kept
((x == (1366 - 432) / 2)) || fail "the default window is not centred: $geometry"
check "480 640" --window 480x640      # fits: kept
check "1366 455" --window 1500x500    # wider than the screen: its width decides
echo ok

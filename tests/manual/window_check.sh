#!/usr/bin/env bash
# The spring demo in a real window (an X server in memory, when Xvfb is installed; skipped otherwise):
# the accelerated renderer and the software fallback both draw the held ball where the script put it,
# and a window resized by a script (and, with xdotool, from outside) gives screenshots of the new size.
set -u
demo=$1
probe=$2
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
tmp=$(mktemp -d)
xvfb=
cleanup() { [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
[[ -s "$tmp/display" ]] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(head -1 "$tmp/display")"
export SDL_VIDEODRIVER=x11
# Under the sanitizers: the X, D-Bus and GL driver libraries keep allocations for the process's life.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat >"$tmp/held.script" <<SCRIPT
frames 10
press-on Ball
drag 0 -2 0.5
frames 2
screenshot $tmp/held.png
release
wait 0.2
SCRIPT
for driver in "" software opengl; do
    rm -f "$tmp/held.png"
    SDL_RENDER_DRIVER=$driver "$demo" --script "$tmp/held.script" --trace "$tmp/trace.jsonl" 2>"$tmp/err" ||
        fail "windowed run (renderer '${driver:-default}') exited $?: $(cat "$tmp/err")"
    [[ $("$probe" "$tmp/held.png" size) == "540 960" ]] || fail "window screenshot size: $("$probe" "$tmp/held.png" size)"
    rest_y=$(grep '"event":"demo"' "$tmp/trace.jsonl" | grep -o '"rest_y":[-0-9.e+]*' | cut -d: -f2)
    y=$(awk -v y="$rest_y" 'BEGIN { printf "%d", 480 - (y - 2) * 960 / 14 }')
    read -r r g b <<<"$("$probe" "$tmp/held.png" 270 "$y")"
    [[ $r -gt 240 && $g -gt 120 && $g -lt 160 && $b -lt 60 ]] ||
        fail "renderer '${driver:-default}': no ball at 270,$y: $r $g $b"
done

# SDL's software renderer draws straight into the window's pixels: left to SDL, those would reach
# the screen through an OpenGL texture, and the GL driver (on a machine without a GPU an LLVM
# rasteriser, about 95 MB) would be loaded all the same.
SDL_RENDER_DRIVER=software "$demo" --max-frames 600 2>"$tmp/err" &
pid=$!
gl=
for _ in $(seq 50); do
    grep -q libSDL2 "/proc/$pid/maps" 2>/dev/null && sleep 1 && break
    sleep 0.1
done
gl=$(grep -oE '[^/ ]*(libGLX|libGL\.|libEGL|_dri\.so|libLLVM)[^ ]*' "/proc/$pid/maps" 2>/dev/null | sort -u | tr '\n' ' ')
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[[ -z "$gl" ]] || fail "a window drawn by the software renderer loaded the GL driver: $gl"
# Its presents wait for no display, so the loop holds itself to 60 frames a second: 90 frames take
# a second and a half (a loaded machine only makes them slower), not the blink of a spinning loop.
start=$EPOCHREALTIME
SDL_RENDER_DRIVER=software "$demo" --max-frames 90 2>"$tmp/err" || fail "the paced run exited $?: $(cat "$tmp/err")"
awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a >= 1.2) }' ||
    fail "90 frames in a software-drawn window took $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }') s"

# A scripted resize goes through the window system and arrives as its event.
cat >"$tmp/resize.script" <<SCRIPT
frames 5
resize 700 800
frames 10
screenshot $tmp/wide.png
resize 300 500
frames 10
screenshot $tmp/small.png
SCRIPT
"$demo" --script "$tmp/resize.script" 2>"$tmp/err" || fail "the scripted resize run exited $?: $(cat "$tmp/err")"
[[ $("$probe" "$tmp/wide.png" size) == "700 800" ]] || fail "after resize 700 800 the screenshot is $("$probe" "$tmp/wide.png" size)"
[[ $("$probe" "$tmp/small.png" size) == "300 500" ]] || fail "after resize 300 500 the screenshot is $("$probe" "$tmp/small.png" size)"

if command -v xdotool >/dev/null; then
    rm -f "$tmp/quit.png"
    "$demo" --max-frames 90 --screenshot "$tmp/quit.png" 2>"$tmp/err" &
    pid=$!
    for _ in $(seq 50); do
        win=$(xdotool search --name spring_demo 2>/dev/null | head -1)
        [[ -n "$win" ]] && break
        sleep 0.1
    done
    [[ -n "$win" ]] || fail "no window named spring_demo"
    xdotool windowsize "$win" 700 800
    wait "$pid" || fail "the resized run exited $?: $(cat "$tmp/err")"
    [[ $("$probe" "$tmp/quit.png" size) == "700 800" ]] || fail "after a resize the screenshot is $("$probe" "$tmp/quit.png" size)"
fi
echo "ok"

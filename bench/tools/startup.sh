#!/usr/bin/env bash
# Start-up time: from process start to the first presented frame, median of RUNS runs.
# Usage: bench/tools/startup.sh GAME [RUNS [FLOOR]]   (RUNS default 20; build GAME in Release)
# FLOOR (build/release/bench/startup_floor) is the game's libraries started and one empty frame
# presented; given, its runs alternate with the game's and the game's median is divided by its.
# The game has no "frame presented" line of its own, so first_present.cpp is preloaded: it stamps
# the wall clock when the first SDL_RenderPresent returns. The clock starts just before bash forks
# the game, so exec, dynamic loading, SDL, fonts, sound and the start scene's first frame all count.
# Two ways, both with SDL's dummy video and audio drivers (no display needed):
#   headless  --headless: a headless game may skip drawing frames nobody sees, and then presents
#             nothing; the time to the end of the whole run is given either way;
#   window    no --headless: a window on the dummy driver, drawn and presented every frame.
# Each run uses --max-frames 2 (frame 1 runs in full, frame 2 quits; with --max-frames 1 the game
# quits inside frame 1, before it draws). One warm-up run first (not counted) creates the settings
# file, as on a phone after the first start.
set -euo pipefail
game=$1
runs=${2:-20}
floor=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

shim=$work/first_present.so
"${CXX:-g++}" -O2 -shared -fPIC -o "$shim" "$here/first_present.cpp" -ldl

# us STAMP: an $EPOCHREALTIME stamp (seconds.microseconds) in microseconds.
us() { local s=${1%.*} f=${1#*.}; echo $((10#$s * 1000000 + 10#$f)); }

# one PROGRAM [OPTION...]: "µs to the first present (or -) and µs to exit" for one run.
one() {
    local stamp=$work/stamp t0 t1 present=- program=$1
    shift
    [[ $program == "$game" ]] && set -- "$@" --seed 1 --data-dir "$work/data" --max-frames 2
    rm -f "$stamp"
    t0=$EPOCHREALTIME
    UPSWING_STAMP_FILE=$stamp LD_PRELOAD=$shim "$program" "$@" >/dev/null 2>"$work/err" ||
        { echo "startup: $program failed: $(cat "$work/err")" >&2; exit 1; }
    t1=$EPOCHREALTIME
    [[ -s $stamp ]] && present=$(($(cat "$stamp") - $(us "$t0")))
    echo "$present $(($(us "$t1") - $(us "$t0")))"
}

# median FILE COLUMN: "median ms (min, max)" of the numbers in that column, or empty when none.
median() {
    awk -v c="$2" '$c != "-" { print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) exit
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f ms (min %.1f, max %.1f, %d runs)", m / 1000, v[1] / 1000, v[NR] / 1000, NR }'
}

# mid FILE COLUMN: the median alone, in µs.
mid() { awk -v c="$2" '$c != "-" { print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for mode in headless window; do
    opts=()
    [[ $mode == headless ]] && opts=(--headless)
    one "$game" "${opts[@]}" >/dev/null
    [[ -n $floor ]] && one "$floor" "${opts[@]}" >/dev/null
    : >"$work/$mode.floor"
    for ((i = 0; i < runs; ++i)); do
        one "$game" "${opts[@]}" >>"$work/$mode"
        [[ -n $floor ]] && one "$floor" "${opts[@]}" >>"$work/$mode.floor"
    done
    shown=$(median "$work/$mode" 1)
    printf '%-8s first presented frame: %s\n' "$mode" "${shown:-none presented}"
    printf '%-8s whole run to exit:     %s\n' "$mode" "$(median "$work/$mode" 2)"
    [[ -n $floor ]] || continue
    printf '%-8s floor, first frame:    %s\n' "$mode" "$(median "$work/$mode.floor" 1)"
    printf '%-8s floor, run to exit:    %s\n' "$mode" "$(median "$work/$mode.floor" 2)"
    for c in 1 2; do
        g=$(mid "$work/$mode" $c) f=$(mid "$work/$mode.floor" $c)
        [[ -n $g && -n $f ]] || continue
        awk -v g="$g" -v f="$f" -v m="$mode" -v c="$c" 'BEGIN {
            printf "%-8s game / floor, %s: %.2f\n", m, c == 1 ? "first frame" : "run to exit ", g / f }'
    done
done

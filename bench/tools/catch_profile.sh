#!/usr/bin/env bash
# Where a catch frame's time goes, as instructions per function: BM_CatchFrame's climb is played
# once to list its catch frames (the game is deterministic), then twice under callgrind, which
# collects only inside those frames, and only inside the frames three before each catch (in flight,
# the floor). Prints the totals per frame and the heaviest functions, inclusive and self.
# Usage: bench/tools/catch_profile.sh [BENCH] [OUTDIR]   (needs valgrind; SDL_VIDEODRIVER=dummy)
set -euo pipefail
bench=${1:-build/release/bench/upswing_bench}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
rm -f "$out"/catch.* "$out"/flight.*  # an earlier run's files would be picked up below
filter=--benchmark_filter=BM_CatchFrame
UPSWING_LIST_CATCHES=1 "$bench" "$filter" >/dev/null 2>"$out/catches.txt"
catches=$(awk '/^catch_frame/ { print $2 }' "$out/catches.txt" | paste -sd,)
before=$(awk '/^catch_frame/ { print $2 - 3 }' "$out/catches.txt" | paste -sd,)
n=$(grep -c '^catch_frame' "$out/catches.txt")
[ "$n" -gt 0 ] || { echo "catch_profile: no catch listed" >&2; exit 1; }
UPSWING_PROFILE_FRAMES=$catches valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$out/catch.%p" "$bench" "$filter" >/dev/null 2>"$out/catch.log" &
UPSWING_PROFILE_FRAMES=$before valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$out/flight.%p" "$bench" "$filter" >/dev/null 2>"$out/flight.log" &
wait
# The measuring child's file is the one with events; the parent collects none.
pick() { ls -S "$out"/"$1".* | head -1; }
total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(/,/, "", $1); print $1 }'; }
catch=$(total "$(pick catch)")
flight=$(total "$(pick flight)")
echo "$n catches; instructions per frame: catch $((catch / n)), flight $((flight / n)), ratio $(awk -v a="$catch" -v b="$flight" 'BEGIN { printf "%.2f", a / b }')"
echo "-- catch frames, inclusive, per catch"
callgrind_annotate --inclusive=yes "$(pick catch)" 2>/dev/null |
    awk -v n="$n" '/^ *[0-9,]+ \(/ && !/TOTALS/ { v = $1; gsub(/,/, "", v); sub(/^ *[0-9,]+ \( *[0-9.]+%\) +/, ""); printf "%9d %s\n", v / n, substr($0, 1, 140) }' |
    grep -v -E 'libc-start|below main|benchmark|BM_CatchFrame|Isolated|0x0000|GameSession|_Function_handler<std::' | head -45
echo "-- catch frames, self, per catch"
callgrind_annotate "$(pick catch)" 2>/dev/null |
    awk -v n="$n" '/^ *[0-9,]+ \(/ && !/TOTALS/ { v = $1; gsub(/,/, "", v); sub(/^ *[0-9,]+ \( *[0-9.]+%\) +/, ""); printf "%9d %s\n", v / n, substr($0, 1, 140) }' | head -25
echo "files in $out"

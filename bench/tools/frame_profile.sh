#!/usr/bin/env bash
# Which frames of play are heavy, by instructions (callgrind), not by a timer a scheduler can
# interrupt: BM_CatchFrame's climb is played once with a log of what each frame did (its trace
# events among it), then once under callgrind dumping every frame on its own. Prints the
# instructions of the frames of play that are no catch (median, 99th, 99.9th percentile, the
# heaviest), how many frames of each kind pass twice the median, the top N with what happened in
# them and frames since the last catch, and the heaviest functions of the top few.
# Usage: bench/tools/frame_profile.sh [N] [BENCH] [OUTDIR]   (needs valgrind; SDL_VIDEODRIVER=dummy)
set -euo pipefail
top=${1:-30}
bench=${2:-build/release/bench/upswing_bench}
out=${3:-$(mktemp -d)}
mkdir -p "$out/dumps"
rm -f "$out"/dumps/*
filter=--benchmark_filter=BM_CatchFrame
UPSWING_FRAME_LOG=1 "$bench" "$filter" >/dev/null 2>"$out/frames.log"
UPSWING_DUMP_FRAMES=1 valgrind --tool=callgrind --collect-atstart=no --dump-line=no \
    --callgrind-out-file="$out/dumps/f.%p" "$bench" "$filter" >/dev/null 2>"$out/callgrind.log"
# "frame instructions file", one a dump.
for f in "$out"/dumps/f.*.*; do
    awk -v f="$f" '/^desc: Trigger: Client Request: frame / { n = $NF } /^totals:/ { print n, $2, f; exit }' "$f"
done | sort -n >"$out/instructions.txt"
# Joined: frame instructions file kind since_catch events...; kinds: catch, end (the run's end),
# play, idle (no ball on the stage).
awk 'NR == FNR { ins[$1] = $2; file[$1] = $3; next }
    /^frame_log/ {
        n = $2; kind = $6 ? "catch" : $10 ? "end" : $8 ? "play" : "idle"
        if (kind == "catch") last = n
        ev = ""; for (i = 16; i <= NF; ++i) ev = ev " " $i
        print n, ins[n], file[n], kind, (last == "" ? -1 : n - last), "stage=" $4 ev
    }' "$out/instructions.txt" "$out/frames.log" >"$out/joined.txt"
awk '$4 == "play"' "$out/joined.txt" | sort -k2,2n >"$out/play.txt"
median=$(awk '{ a[NR] = $2 } END { print a[int(NR / 2) + 1] }' "$out/play.txt")
awk -v m="$median" '{ a[NR] = $2 } END {
    printf "%d frames of play without a catch; instructions: median %d, 99th %d (%.2f), 99.9th %d (%.2f), heaviest %d (%.2f)\n",
        NR, m, a[int(NR * 0.99) + 1], a[int(NR * 0.99) + 1] / m, a[int(NR * 0.999) + 1], a[int(NR * 0.999) + 1] / m, a[NR], a[NR] / m }' "$out/play.txt"
awk '$4 == "catch" { print $2 }' "$out/joined.txt" | sort -n |
    awk -v m="$median" '{ a[NR] = $1 } END { if (NR) printf "%d catches: median %d (%.2f), heaviest %d (%.2f)\n", NR, a[int(NR / 2) + 1], a[int(NR / 2) + 1] / m, a[NR], a[NR] / m }'
echo "-- frames of play by what happened in them (first that fits): frames, over twice the median, heaviest"
awk -v m="$median" '{
        e = $0
        what = $5 == 1 ? "the frame after a catch" : e ~ /player:pressing/ ? "a press" : \
            e ~ /player:flying|touch_delivery/ ? "a release" : e ~ /burst/ ? "a block burst" : \
            e ~ /panel_/ ? "a panel shown or hidden" : e ~ /recycled/ ? "a block recycled" : \
            e ~ /sound/ ? "a sound" : e ~ /stage=1 / ? "the first stage" : "none of these"
        n[what]++; if ($2 > 2 * m) over[what]++; if ($2 > top[what]) top[what] = $2
    } END { for (k in n) printf "%6d %5d %7d  %s\n", n[k], over[k], top[k], k }' "$out/play.txt" | sort -k2,2nr
echo "-- frames of play over twice the median, by frames since the last catch"
awk -v m="$median" '$2 > 2 * m { n[$5]++ } END { for (k in n) print n[k], "frames at", k, "after a catch" }' "$out/play.txt" | sort -rn >"$out/since_catch.txt"
head -n 8 "$out/since_catch.txt"
sort -k2,2nr "$out/play.txt" >"$out/heaviest.txt"
echo "-- the $top heaviest: frame instructions ratio since_catch stage events"
head -n "$top" "$out/heaviest.txt" |
    awk -v m="$median" '{ printf "%6d %7d %5.2f %4d", $1, $2, $2 / m, $5; for (i = 6; i <= NF; ++i) printf " %s", $i; printf "\n" }' | cut -c1-160
for f in $(head -n 3 "$out/heaviest.txt" | awk '{ print $3 }'); do
    echo "-- $(grep -m1 'Trigger' "$f" | sed 's/.*Request: //'), inclusive"
    callgrind_annotate --inclusive=yes "$f" 2>/dev/null |
        awk '/^ *[0-9,]+ \(/ && !/TOTALS/ { print substr($0, 1, 150) }' |
        grep -v -E 'libc-start|below main|benchmark|BM_CatchFrame|Isolated|0x0000|GameSession|_Function_handler<std::|RunFrame' |
        head -20 || true  # head leaves early
done
# Keep the heaviest frames' dumps; the rest (one a frame) are large.
keep=$(head -n "$top" "$out/heaviest.txt" | awk '{ print $3 }')
for f in "$out"/dumps/f.*.*; do grep -qxF "$f" <<<"$keep" || rm -f "$f"; done
echo "files in $out"

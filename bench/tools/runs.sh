#!/usr/bin/env bash
# Runs the benchmarks RUNS times, one after another, and gives the min and median of every figure
# over the runs, with the load average (1 minute) before each run beside them. A ratio is one
# run's: each run measures a figure and its floor side by side, so a ratio's min and median are
# those of the runs' own ratios, never a ratio of two medians.
# Usage: bench/tools/runs.sh RUNS FILTER [BENCH]   (BENCH default build/release/bench/upswing_bench)
# Env is passed on (SDL_VIDEODRIVER, DISPLAY, SDL_RENDER_DRIVER, UPSWING_BENCH_SMOKE, ...).
set -euo pipefail
runs=$1
filter=$2
bench=${3:-build/release/bench/upswing_bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
loads=()
for ((i = 1; i <= runs; ++i)); do
    loads+=("$(cut -d' ' -f1 /proc/loadavg)")
    "$bench" --benchmark_filter="$filter" --benchmark_out="$work/$i.json" --benchmark_out_format=json \
        >/dev/null 2>"$work/$i.err" || { echo "runs: run $i failed: $(tail -3 "$work/$i.err")" >&2; exit 1; }
done
echo "$runs runs of '$filter' at $(date -u +%FT%TZ) on $(nproc) cores; load before each run: ${loads[*]}"
printf '%-34s %-22s %12s %12s\n' benchmark figure min median
# One "name figure value" line per figure and run, then min and median per name and figure.
awk '
    FNR == 1 { on = 0 }
    /"benchmarks":/ { on = 1; next }
    !on { next }
    /"name":/ { gsub(/[",]/, "", $2); name = $2; next }
    /^ *"[a-z_0-9]+": -?[0-9][0-9.e+-]*,?$/ {
        key = $1; gsub(/[":]/, "", key)
        if (key ~ /^(family_index|per_family_instance_index|repetitions|repetition_index|threads|iterations|real_time|cpu_time)$/) next
        value = $2; gsub(/,/, "", value)
        print name, key, value
    }' "$work"/*.json | sort -k1,1 -k2,2 -k3,3g | awk '
    function flush() {
        if (n == 0) return
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%-34s %-22s %12.4g %12.4g\n", last_name, last_key, v[1], median
    }
    { if ($1 != last_name || $2 != last_key) { flush(); n = 0 } last_name = $1; last_key = $2; v[++n] = $3 }
    END { flush() }'

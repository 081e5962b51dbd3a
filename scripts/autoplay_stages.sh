#!/usr/bin/env bash
# The autoplayer's first run for each seed, headless at 540x960: the stage it reached at its first
# miss, and at the end of the run (the autoplayer takes the second chance, so that run goes on).
# Usage: scripts/autoplay_stages.sh path/to/upswing [FIRST LAST [MAX_FRAMES [JOBS]]]
# Prints "seed first-miss run-end" lines, then the distribution of each; a run still going at
# MAX_FRAMES (default 30 minutes of game time) shows as ">=N".
set -eu
game=$1
first=${2:-1}
last=${3:-40}
frames=${4:-108000}
jobs=${5:-4}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

one() {
    local seed=$1
    "$game" --headless --autoplay --seed "$seed" --max-frames "$frames" --data-dir "$tmp/data$seed" \
        --trace - 2>/dev/null |
        awk -v seed="$seed" '
            /"name":"StageCount"/ {
                v = $0; sub(/.*"value":/, "", v); sub(/[,}].*/, "", v); v += 0
                if (v < top) { ended = 1; exit }
                top = v
            }
            /"name":"IsGameOver".*"value":true/ && miss == "" { miss = top }
            END {
                if (miss == "") miss = ">=" top
                printf "%d %s %s%d\n", seed, miss, ended ? "" : ">=", top
            }'
}
export -f one
export game frames tmp
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'one {}' | sort -n >"$tmp/stages"
cat "$tmp/stages"
for col in 2 3; do
    [[ $col == 2 ]] && what="first miss" || what="run end   "
    sed 's/>=//g' "$tmp/stages" | sort -k$col,${col}n | awk -v c=$col -v what="$what" '
        { s = $c + 0; v[++n] = s; if (s >= 10) a++; if (s >= 20) b++; if (s >= 30) d++; if (s >= 50) e++ }
        END {
            m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            printf "%s: seeds %d  min %d  median %g  max %d  >=10: %d  >=20: %d  >=30: %d  >=50: %d\n",
                   what, n, v[1], m, v[n], a, b, d, e
        }'
done

#!/usr/bin/env bash
# Soak: the autoplayer plays STAGES stages (its own restarts from the result panel included),
# split over JOBS game processes with seeds S..S+JOBS-1 (S: $SOAK_SEED, else 1) that run side by side.
# Usage: soak.sh GAME STAGES [JOBS]   (JOBS: $SOAK_JOBS, else 2)
# Each process is told to quit (SIGTERM, which the game takes as a window close) once its trace
# shows its share of stages, so it leaves through the normal exit path where the leak checker runs.
# Checked per process: exit status 0, no sanitizer report, a quit line, and what check_trace.awk
# checks (anchor points, block lifetimes, a flat object count); over all: the stages reached.
# Env: SOAK_STAGES overrides STAGES (a shorter soak where CI time is short); SOAK_KEEP=DIR keeps
# the traces there; SOAK_WINDOW=WxH plays at another window size than the game's own.
set -uo pipefail
game=$1
stages=${SOAK_STAGES:-$2}
jobs=${3:-${SOAK_JOBS:-2}}
first=${SOAK_SEED:-1}
window=()
[[ -n ${SOAK_WINDOW:-} ]] && window=(--window "$SOAK_WINDOW")
here=$(cd "$(dirname "$0")" && pwd)
work=${SOAK_KEEP:-$(mktemp -d)}
mkdir -p "$work"
# Games still running when the soak itself is stopped go with it.
cleanup() {
    local f
    for f in "$work"/*.pid; do [[ -e $f ]] && kill -TERM "$(cat "$f")" 2>/dev/null; done
    [[ -n ${SOAK_KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

share=$(((stages + jobs - 1) / jobs))
# A stage takes about 290 frames of autoplay, a lost run a few hundred more in the menus; a player
# that makes no stage for this many frames is stuck (the `objects` heartbeat shows the frames).
stuck_frames=30000

# stages_in FILE: StageCount rises so far (one per stretch, summed over runs).
rise='"name":"StageCount","t":[0-9.e+-]*,"value":[1-9]'
stages_in() { grep -c "$rise" "$1" 2>/dev/null || true; }
# frame_of PATTERN FILE: the frame of the newest line that matches.
frame_of() { tac "$2" 2>/dev/null | grep -m1 -E "$1" | sed -nE 's/.*"frame":([0-9]+).*/\1/p'; }

# play SEED: runs one process until its share is reached, it is stuck, or it ends by itself.
play() {
    local seed=$1 t=$work/$1.jsonl pid n beat made
    "$game" --headless --autoplay --seed "$seed" "${window[@]}" --data-dir "$work/data$seed" \
        --trace "$t" 2>"$work/$seed.err" &
    pid=$!
    echo "$pid" >"$work/$seed.pid"
    while kill -0 "$pid" 2>/dev/null; do
        n=$(stages_in "$t")
        beat=$(frame_of '"event":"objects".*"t":' "$t")
        made=$(frame_of "$rise" "$t")
        if ((n >= share)) || ((${beat:-0} - ${made:-0} > stuck_frames)); then
            ((n >= share)) || echo "no stage from frame ${made:-0} to ${beat:-0}" >"$work/$seed.stuck"
            kill -TERM "$pid" 2>/dev/null
            break
        fi
        sleep 1
    done
    wait "$pid"
    echo $? >"$work/$seed.rc"
    rm -f "$work/$seed.pid"
}

start=$SECONDS
for ((seed = first; seed < first + jobs; ++seed)); do play "$seed" & done
wait

status=0
total=0
for ((seed = first; seed < first + jobs; ++seed)); do
    rc=$(cat "$work/$seed.rc")
    figures=$(awk -f "$here/check_trace.awk" "$work/$seed.jsonl")
    checked=$?
    echo "seed $seed: exit $rc; $figures" | head -1
    n=$(sed -nE 's/^stages=([0-9]+).*/\1/p' <<<"$figures")
    total=$((total + ${n:-0}))
    problem=
    ((rc == 0)) || problem+=" exit status $rc;"
    if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$work/$seed.err"; then
        problem+=" sanitizer report;"
    fi
    ((checked == 0)) || problem+=" trace check;"
    [[ -e $work/$seed.stuck ]] && problem+=" the autoplayer is stuck: $(cat "$work/$seed.stuck");"
    if [[ -n $problem ]]; then
        status=1
        echo "FAIL: seed $seed:$problem"
        grep '^FAIL' <<<"$figures" | head -20
        echo "--- stderr (last 40 lines):"
        tail -n 40 "$work/$seed.err"
    fi
done
echo "soak: $total stages over $jobs processes in $((SECONDS - start)) s"
if ((total < stages)); then
    echo "FAIL: reached $total stages, wanted $stages"
    status=1
fi
exit $status

#!/usr/bin/env bash
# Memory of a long autoplay run: the resident set (VmRSS) when the run reaches each mark,
# and the peak (VmHWM) over the whole run. Stages are StageCount rises in the trace, summed over
# runs (the autoplayer restarts from the result panel), so "stage 1000" is the 1000th stretch made.
# Usage: bench/tools/memory.sh GAME [STAGES [SEED]]   (STAGES default 1000; build GAME in Release)
# Env: WINDOW (default 540x960, the game's own size), MARKS (default "10 100 500 1000"; marks
# above STAGES are skipped), KEEP=DIR keeps the trace and the samples ("stage kB" lines) there.
# Headless by default (no window, frames not drawn, as fast as the game runs); with REAL_WINDOW=1
# the game plays in a real window at its own 60 frames a second, and the output says which it was.
# The window gets an X server of its own (Xvfb on a free display): the game pauses while its window
# is out of focus, and another window opened on a shared display takes the focus, which stopped an
# hour-long run before. XVFB=0 uses $DISPLAY instead.
# The game is told to quit (SIGTERM, taken as a window close) once STAGES is reached; VmHWM is read
# just before that, while the process still lives. Samples are taken every 0.2 s.
set -euo pipefail
game=$1
stages=${2:-1000}
seed=${3:-1}
window=${WINDOW:-540x960}
marks=${MARKS:-10 100 500 1000}
work=${KEEP:-$(mktemp -d)}
mkdir -p "$work"
[[ -n ${KEEP:-} ]] || trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
xvfb_pid=
stop_xvfb() { [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true; }
if [[ ${REAL_WINDOW:-0} == 1 ]]; then
  if [[ ${XVFB:-1} != 0 ]]; then
    command -v Xvfb >/dev/null || { echo "memory: REAL_WINDOW=1 needs Xvfb (or XVFB=0 and a DISPLAY)" >&2; exit 2; }
    for n in $(seq 150 250); do
      [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
      if kill -0 "$xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]]; then export DISPLAY=":$n"; break; fi
      xvfb_pid=
    done
    [[ -n $xvfb_pid ]] || { echo "memory: cannot start Xvfb" >&2; exit 2; }
    trap 'stop_xvfb; [[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT
  fi
  [[ -n ${DISPLAY:-} ]] || { echo "memory: REAL_WINDOW=1 with XVFB=0 needs a DISPLAY" >&2; exit 2; }
  mode=(); label="a real window on $DISPLAY"
else
  export SDL_VIDEODRIVER=dummy
  mode=(--headless); label=headless
fi
trace=$work/memory.jsonl
samples=$work/samples.txt
: >"$samples"

rise='"name":"StageCount","t":[0-9.e+-]*,"value":[1-9]'
stages_in() { grep -c "$rise" "$trace" 2>/dev/null || true; }
# frame_of PATTERN: the frame of the newest trace line that matches.
frame_of() { tac "$trace" 2>/dev/null | grep -m1 -E "$1" | sed -nE 's/.*"frame":([0-9]+).*/\1/p'; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }

start=$SECONDS
"$game" "${mode[@]}" --autoplay --seed "$seed" --window "$window" --data-dir "$work/data" \
    --trace "$trace" 2>"$work/err" >/dev/null &
pid=$!
declare -A at
peak=0
n=0
while kill -0 "$pid" 2>/dev/null; do
    n=$(stages_in) || true
    rss=$(status_kb "$pid" VmRSS) || true
    [[ -n $rss ]] || break
    echo "${n:-0} $rss" >>"$samples"
    for m in $marks; do
        ((m <= stages)) && [[ -z ${at[$m]:-} ]] && ((n >= m)) && at[$m]=$rss
    done
    if ((n >= stages)); then
        peak=$(status_kb "$pid" VmHWM)
        kill -TERM "$pid"
        break
    fi
    # No stage for 30,000 frames (the `objects` heartbeat counts them): the player is stuck, or the
    # game's clock stands still (the heartbeat's time unchanged: the game is paused, as it is while
    # its window is out of focus).
    beat=$(frame_of '"event":"objects".*"t":') || true
    made=$(frame_of "$rise") || true
    if ((${beat:-0} - ${made:-0} > 30000)); then
        kill -TERM "$pid"
        times=$(grep '"event":"objects"' "$trace" | tail -2 | sed -nE 's/.*"t":([0-9.e+-]+).*/\1/p' | uniq | wc -l)
        if ((times == 1)); then
            echo "memory: no stage from frame ${made:-0} to ${beat:-0}: the game's time stood still (paused; its window out of focus?)" >&2
        else
            echo "memory: no stage from frame ${made:-0} to ${beat:-0}; the autoplayer is stuck" >&2
        fi
        exit 1
    fi
    sleep 0.2
done
wait "$pid" || { echo "memory: the game exited with status $?: $(tail -5 "$work/err")" >&2; exit 1; }
((n >= stages)) || { echo "memory: the game ended at stage $n of $stages" >&2; exit 1; }

mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
echo "autoplay seed $seed, $label, $window: $n stages in $((SECONDS - start)) s"
for m in $marks; do
    [[ -n ${at[$m]:-} ]] && printf "  RSS at stage %-5s %s\n" "$m" "$(mb "${at[$m]}")"
done
echo "  peak RSS (VmHWM)   $(mb "$peak")"
if [[ -n ${at[100]:-} && -n ${at[1000]:-} ]]; then
    awk -v a="${at[100]}" -v b="${at[1000]}" 'BEGIN { printf "  stage 1000 against stage 100: %+.1f MB (%.3f x)\n", (b - a) / 1024, b / a }'
fi

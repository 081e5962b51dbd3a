# Shared by the end-to-end scripts: run the game headless on a script and read its trace.
# Plain bash, grep and awk only. Trace lines are JSON objects with their keys in sorted order.
# Source it after setting `game` (the binary); it makes $tmp and removes it on exit.

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
data=$tmp/data

fail() {
    echo "FAIL: $*"
    exit 1
}

# run NAME SEED SCRIPT_TEXT [more options]: the trace goes to $tmp/NAME.jsonl, the status to $rc.
run() {
    local name=$1 seed=$2 text=$3
    shift 3
    printf '%s\n' "$text" >"$tmp/$name.script"
    # A script that waits on game time while it stands still would never end.
    timeout 300 "$game" --headless --seed "$seed" --data-dir "$data" --script "$tmp/$name.script" \
        --trace "$tmp/$name.jsonl" "$@" 2>"$tmp/$name.err"
    rc=$?
    trace=$tmp/$name.jsonl
}

# Writes the settings file with the given entries: settings 'score int64 42' 'soundplay int 1'.
settings() {
    mkdir -p "$data"
    local out='{"version":1,"values":{' sep='' key type value
    for entry in "$@"; do
        read -r key type value <<<"$entry"
        [[ $type == int64 ]] && value="\"$value\""
        out+="$sep\"$key\":{\"type\":\"$type\",\"value\":$value}"
        sep=,
    done
    printf '%s}}\n' "$out" >"$data/settings.json"
}

# lines EVENT [key=value ...]: the trace lines of EVENT whose fields have these values.
# A value matches a string field of that text or a number/bool field written that way.
lines() {
    local pattern out
    out=$(grep -F "\"event\":\"$1\"" "$trace")
    shift
    for kv in "$@"; do
        local k=${kv%%=*} v=${kv#*=}
        out=$(grep -E "\"$k\":(\"$(esc "$v")\"|$(esc "$v")[,}])" <<<"$out")
    done
    [[ -n $out ]] && printf '%s\n' "$out"
}
esc() { sed 's/[][\.*^$(){}?+|/]/\\&/g' <<<"$1"; }

# count EVENT [key=value ...]
count() {
    local l
    l=$(lines "$@") || { echo 0; return; }
    grep -c . <<<"$l"
}

# field KEY < LINE: the raw value of KEY (strings without their quotes).
field() {
    sed -nE "s/.*\"$1\":(\"([^\"\\\\]|\\\\.)*\"|[^,}]*).*/\\1/p" | sed -E 's/^"(.*)"$/\1/'
}

# first_t EVENT [key=value ...]: game time of the first matching line (empty when none).
first_t() { lines "$@" | head -1 | field t; }
# first_line EVENT [key=value ...]: the trace line number of the first matching line (order in a frame).
first_line() {
    local l
    l=$(lines "$@" | head -1) || return
    grep -nxF -- "$l" "$trace" | head -1 | cut -d: -f1
}
first_frame() { lines "$@" | head -1 | field frame; }

# at_least A B: A >= B - 1e-6, as numbers.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 1e-6 >= b) }'; }
# between X LO HI
between() { awk -v x="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(x + 1e-6 >= lo && x <= hi + 1e-6) }'; }
# less A B: A < B, as numbers.
less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
# minus A B
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a - b }'; }

expect_count() {
    local want=$1
    shift
    local got
    got=$(count "$@")
    [[ $got -eq $want ]] || fail "$(basename "$trace"): expected $want x '$*', saw $got"
}
expect_some() {
    [[ $(count "$@") -gt 0 ]] || fail "$(basename "$trace"): no '$*'"
}
expect_rc() {
    [[ $rc -eq $1 ]] || fail "$(basename "$trace" .jsonl) exited $rc, expected $1: $(head -3 "${trace%.jsonl}.err")"
}

# signalled NAME SIGNAL SCRIPT_TEXT: plays the script (seed 3) in the background until it has taken
# the screenshot $tmp/ready.png that is put after it, sends SIGNAL, and waits for the process: the
# trace goes to $tmp/NAME.jsonl, the status to $rc, as run() does.
signalled() {
    local name=$1 sig=$2 text=$3 pid
    rm -f "$tmp/ready.png"
    printf '%s\n' "$text" "screenshot $tmp/ready.png" "wait 100000" >"$tmp/$name.script"
    "$game" --headless --seed 3 --data-dir "$data" --script "$tmp/$name.script" --trace "$tmp/$name.jsonl" \
        2>"$tmp/$name.err" &
    pid=$!
    for _ in $(seq 600); do
        [[ -e $tmp/ready.png ]] && break
        sleep 0.1
    done
    [[ -e $tmp/ready.png ]] || { kill -KILL "$pid"; fail "$name: the script never came to the signal"; }
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    trace=$tmp/$name.jsonl
}

# expect_let_go_after_marker WHAT: the ball was let go once, and only after the script's marker (a
# resize, which moves nothing in a run); WHAT names what let it go if it came before. Sets $let_go.
expect_let_go_after_marker() {
    local marker
    marker=$(first_frame resize)
    let_go=$(first_frame touch_delivery enabled=false)
    [[ -n $marker && -n $let_go ]] || fail "no marker ($marker) or the ball was never let go ($let_go)"
    ((let_go > marker)) || fail "$1 let the ball go (frame $let_go, the marker at $marker)"
    expect_count 1 touch_delivery enabled=false
}

# The last score the run wrote to the settings (empty when none).
stored_score() { lines settings_write key=score | tail -1 | field value; }
# expect_file_score VALUE [LABEL]: the settings file on disk holds VALUE as the score.
expect_file_score() {
    tr -d ' \n' <"$data/settings.json" | grep -q "\"score\":{\"type\":\"int64\",\"value\":\"$1\"}" ||
        fail "${2:+$2: }the settings do not hold the last score $1: $(cat "$data/settings.json")"
}
# expect_score_kept [LABEL]: a run was recorded (its debug line) and the file on disk holds the best
# of the 42 the settings began with and that run's stage count.
expect_score_kept() {
    local run best
    run=$(lines log level=debug | grep -F 'CgkI8uWp3bIcEAIQAQ : ' | tail -1 | field message | sed 's/.* : //')
    [[ -n $run ]] || fail "${1:+$1: }the run's score was not recorded"
    best=$((run > 42 ? run : 42))
    expect_file_score "$best" "${1:-}"
}

# Script pieces. From launch into a run; a run lost by letting the ball go without a swing.
to_menu='until scene_loaded scene=SceneMain mode=single within 5
wait 0.3'
to_stage="$to_menu
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5"
# Into a run with no ad filling its result, the ball held by the first finger.
holding="ad-fill off
$to_stage
press-on Player"
lose='press-on Player
release
until value name=IsGameOver value=true within 10
wait 0.5'

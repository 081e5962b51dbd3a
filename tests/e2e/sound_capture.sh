#!/usr/bin/env bash
# What a player hears, captured through SDL's disk audio driver while the autoplayer plays in a
# window (on the dummy video driver, which does not hold the game to 60 frames a second, so the
# sounds come closer together than in play): nothing reaches -1 dBFS however the sounds pile up,
# the background loop never falls silent once the run has started, and sound off is silence.
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# capture NAME FRAMES [settings file text] [script]: plays seed 2 (catches, clicks and the music over each other; the mixer tests pile up bursts) and leaves $tmp/NAME.raw and $tmp/NAME.jsonl.
# With a script as well, the run ends when the script does (FRAMES is then only a limit).
capture() {
    local name=$1 frames=$2 script=()
    mkdir -p "$tmp/$name.data"
    [[ -n ${3:-} ]] && printf '%s\n' "$3" >"$tmp/$name.data/settings.json"
    if [[ -n ${4:-} ]]; then printf '%s\n' "$4" >"$tmp/$name.script"; script=(--script "$tmp/$name.script"); fi
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$tmp/$name.raw timeout 300 \
        "$game" --autoplay --seed 2 --max-frames "$frames" --window 270x480 --data-dir "$tmp/$name.data" \
        "${script[@]}" --trace "$tmp/$name.jsonl" 2>"$tmp/$name.err" || fail "$name: the game exited $?: $(cat "$tmp/$name.err")"
    [[ -s $tmp/$name.raw ]] || fail "$name: nothing was captured: $(cat "$tmp/$name.err")"
}

# levels FILE [FROM_S]: "peak_dBFS frames quietest" of 16-bit stereo at 44.1 kHz, where quietest is
# the peak of the quietest quarter second from FROM_S seconds to half a second before the end.
levels() {
    od -An -v -td2 -w4 "$1" | awk -v from="${2:-1e9}" '
        { a = $1 < 0 ? -$1 : $1; b = $2 < 0 ? -$2 : $2; if (b > a) a = b
          if (a > peak) peak = a
          t = NR / 44100
          if (t >= from) { w = int((t - from) / 0.25); if (a > wp[w]) wp[w] = a } }
        END { quiet = 32768
              for (w = 0; w < (NR / 44100 - 0.5 - from) / 0.25 - 1; ++w) if (wp[w] + 0 < quiet) quiet = wp[w] + 0
              db = peak > 0 ? 20 * log(peak / 32768) / log(10) : -999
              printf "%.2f %d %d\n", db, NR, quiet }'
}

count() { grep -c "\"event\":\"sound\".*\"name\":\"$2\"" "$1"; }

# Frames go by as fast as the machine draws them (tens of thousands a second once a still screen
# draws nothing), so the run is measured in catches and ended by its script; the frame limit is
# only a backstop far beyond any machine's speed, as the script's own limit and the timeout are.
capture play 100000000 '' $'until value name=StageCount value=6 within 120\nwait 2'
t=$tmp/play.jsonl
# The run must have had sounds to pile up for the peak to mean anything.
[[ $(count "$t" Click) -ge 1 ]] || fail "no button tick in the run"
[[ $(count "$t" Background) -ge 1 ]] || fail "the background never started"
[[ $(count "$t" ScoreRecord) -ge 5 ]] || fail "fewer than five catches: $(count "$t" ScoreRecord)"
grep -q '"name":"ScoreRecord","pitch"' "$t" || fail "the catch sound never rose"
# The trace's t is seconds of wall clock, as the capture is: the music has surely begun a second later.
start=$(grep '"name":"Background"' "$t" | head -1 | sed 's/.*"t":\([0-9.]*\).*/\1/')
read -r peak frames quiet < <(levels "$tmp/play.raw" "$(awk -v s="$start" 'BEGIN { print s + 1 }')")
echo "captured $(awk -v f="$frames" 'BEGIN { printf "%.1f", f / 44100 }') s, $(count "$t" ScoreRecord) catches," \
    "$(count "$t" Bomb) bursts; peak $peak dBFS, quietest quarter second $quiet"
awk -v p="$peak" 'BEGIN { exit !(p <= -1.0) }' || fail "the mix peaked at $peak dBFS, above -1 dBFS"
awk -v p="$peak" 'BEGIN { exit !(p > -12.0) }' || fail "the mix peaked at only $peak dBFS: were the sounds heard at all?"
[[ $frames -ge $((44100 * 5)) ]] || fail "only $frames frames were captured"
[[ $quiet -ge 300 ]] || fail "the background fell silent (a quarter second peaked at $quiet)"

# Stored sound off: the same play, not a sample above silence, music included. Frames go by as
# fast as the machine draws them (a still screen's frames draw nothing, so a few hundred
# thousand can pass in the menu's second), so the run is waited for by its music, as above.
capture muted 100000000 '{"version":1,"values":{"soundplay":{"type":"int","value":1}}}' \
    $'until sound name=Background within 60\nwait 2'
[[ $(count "$tmp/muted.jsonl" Background) -ge 1 ]] || fail "muted: the run never started"
read -r peak frames quiet < <(levels "$tmp/muted.raw")
[[ $peak == -999.00 ]] || fail "sound off still played (peak $peak dBFS)"
echo ok

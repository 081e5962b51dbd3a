#!/usr/bin/env bash
# What a player hears when the window loses focus, captured through SDL's disk audio driver: the
# music plays, falls silent for as long as the window is away, and plays on once it is back.
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Game time stands still while the window is away, so the absence is counted in frames: on the
# dummy driver they are not held to the display's rate, and a frame in which nothing moves draws
# nothing, so 40000 of them take a few seconds of the capture, which runs in real time.
printf '%s\n' 'until sound name=Background within 60' 'wait 1.5' 'focus off' 'frames 40000' 'focus on' \
    'wait 1.5' 'quit' >"$tmp/away.script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$tmp/away.raw timeout 120 \
    "$game" --seed 2 --autoplay --window 270x480 --data-dir "$tmp/data" --script "$tmp/away.script" \
    --trace "$tmp/away.jsonl" 2>"$tmp/away.err" || fail "the game exited $?: $(cat "$tmp/away.err")"
[[ -s $tmp/away.raw ]] || fail "nothing was captured: $(cat "$tmp/away.err")"
grep -q '"name":"Background"' "$tmp/away.jsonl" || fail "the music never started"

# Quarter seconds of 16-bit stereo at 44.1 kHz, each "S" (silent: no sample above 8) or "s"
# (sound), from the first second of unbroken sound on (a button's tick may come before the music).
pattern=$(od -An -v -td2 -w4 "$tmp/away.raw" | awk '
    { a = $1 < 0 ? -$1 : $1; b = $2 < 0 ? -$2 : $2; if (b > a) a = b
      w = int(NR / 11025); if (a > peak[w]) peak[w] = a; last = w }
    END { for (w = 0; w < last; ++w) printf "%s", (peak[w] > 8 ? "s" : "S") }')
echo "quarter seconds (s sound, S silence): $pattern"
music=${pattern#"${pattern%%ssss*}"}
# Music for the 1.5 s before, silence while away (40000 frames: at least a second here), and music
# again for the 1.5 s after; the music itself never falls silent for a quarter second.
[[ $music =~ ^(s+)(S+)(s+)$ ]] || fail "the capture is not music, silence, then music again"
before=${#BASH_REMATCH[1]} silent=${#BASH_REMATCH[2]} after=${#BASH_REMATCH[3]}
echo "music ${before}, silence ${silent}, music ${after} quarter seconds"
((silent >= 4)) || fail "silent for only ${silent} quarter seconds while away"
((before >= 4 && after >= 4)) || fail "the music did not play on both sides of the absence"
echo ok

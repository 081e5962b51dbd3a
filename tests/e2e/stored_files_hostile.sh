#!/usr/bin/env bash
# The game's own files, at the edges of what it accepts: a settings file near the 4 MiB cap is
# written back compact, so the next start still reads it; one value the JSON parser refuses on its
# own (1e999, invalid UTF-8, a lone surrogate) is dropped alone; a negative stored score is no best;
# what a file holds reaches stderr escaped, and a file of many bad values says a few lines only.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

tap="$to_menu
click SoundButton
frames 2
quit"
look="$to_menu
quit"
best_is() {  # TEXT LABEL: the menu's best-score line
    [[ $(lines text object=BestScore | tail -1 | field text) == "$1" ]] ||
        fail "$2: the menu shows $(lines text object=BestScore | tail -1 | field text), not $1"
}
nothing_kept() { ! ls "$data" | grep -q corrupt || fail "$1: a file was kept aside: $(ls "$data")"; }

# A settings file just under the cap that the game accepts: a change writes it back, and the next
# start reads it whole (pretty-printed, it came out far beyond the cap).
rm -rf "$data" && mkdir -p "$data"
awk 'BEGIN {
    printf "{\"version\":1,\"values\":{\"score\":{\"type\":\"int64\",\"value\":\"42\"}"
    for (i = 0; i < 116000; i++) printf ",\"k%06d\":{\"type\":\"int\",\"value\":1}", i
    printf "}}\n"
}' >"$data/settings.json"
size=$(wc -c <"$data/settings.json")
((size > 3900000 && size < 4194304)) || fail "big: the fixture is $size bytes"
run big 1 "$tap"
expect_rc 0
[[ ! -s $tmp/big.err ]] || fail "big: $(head -3 "$tmp/big.err")"
written=$(wc -c <"$data/settings.json")
((written <= 4194304)) || fail "big: the game wrote $written bytes, more than it reads"
run big_again 1 "$look"
expect_rc 0
[[ ! -s $tmp/big_again.err ]] || fail "big, read again: $(head -3 "$tmp/big_again.err")"
best_is 'Best score\n42' "big, read again"
nothing_kept big

# One value the parser refuses on its own, beside a good best: only that value goes.
for c in 'overflow|{"type":"float","value":1e999}' \
         'bad_utf8|{"type":"string","value":"a\xff\xfeb"}' \
         'surrogate|{"type":"string","value":"\\ud800x"}' \
         'bad_name|{"type":"int","value":3}'; do
    name=${c%%|*}
    rm -rf "$data" && mkdir -p "$data"
    key='"odd"'
    [[ $name == bad_name ]] && key='"od\xc0d"'
    printf "{\"version\":1,\"values\":{$key:${c#*|},\"score\":{\"type\":\"int64\",\"value\":\"42\"}}}\n" >"$data/settings.json"
    run "$name" 1 "$tap"
    expect_rc 0
    best_is 'Best score\n42' "$name"
    [[ $(grep -c '' "$tmp/$name.err") -eq 1 ]] || fail "$name: expected one line: $(cat "$tmp/$name.err")"
    grep -q "settings: .*dropped" "$tmp/$name.err" || fail "$name: $(cat "$tmp/$name.err")"
    nothing_kept "$name"
    tr -d ' \n' <"$data/settings.json" | grep -q '"score":{"type":"int64","value":"42"}' ||
        fail "$name: the best was not kept: $(cat "$data/settings.json")"
done

# A negative stored score is no best score.
rm -rf "$data"
settings 'score int64 -5'
run negative 1 "$look"
expect_rc 0
lines text object=BestScore | grep -q 'No best score' || fail "negative: $(lines text object=BestScore | tail -1)"
! lines text object=BestScore | grep -q -- '-5' || fail "negative: the menu showed -5"

# A key holding an escape sequence, and 100,000 bad values: escaped, and a few lines only.
rm -rf "$data" && mkdir -p "$data"
awk 'BEGIN {
    printf "{\"version\":1,\"values\":{\"\\u001b[2J\\u001b]0;owned\\u0007x\":{\"type\":\"int\",\"value\":\"no\"}"
    for (i = 0; i < 100000; i++) printf ",\"b%06d\":{\"type\":\"int\",\"value\":\"no\"}", i
    printf ",\"score\":{\"type\":\"int64\",\"value\":\"42\"}}}\n"
}' >"$data/settings.json"
run noisy 1 "$look"
expect_rc 0
best_is 'Best score\n42' noisy
! grep -q $'\x1b' "$tmp/noisy.err" || fail "noisy: an escape character reached stderr"
! grep -q $'\x07' "$tmp/noisy.err" || fail "noisy: a bell reached stderr"
grep -q '\\x1b\[2J' "$tmp/noisy.err" || fail "noisy: the key is not shown escaped: $(head -2 "$tmp/noisy.err")"
[[ $(grep -c '' "$tmp/noisy.err") -le 10 ]] || fail "noisy: $(grep -c '' "$tmp/noisy.err") lines on stderr"
grep -q "more values" "$tmp/noisy.err" || fail "noisy: the count of the rest is not said: $(tail -2 "$tmp/noisy.err")"
echo ok

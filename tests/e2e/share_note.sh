#!/usr/bin/env bash
# SHARE on the result says so on screen when the run went to the clipboard: "Score copied" under
# the buttons, gone again after 2.5 s of game time (a second share holds it that long again).
# Headless, SDL's own clipboard takes the text.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

script="ad-fill off
$to_stage
press-on Player
release
until panel_shown name=Result within 30
wait 0.3
click ShareButton
wait 1
click ShareButton
wait 3
quit"
run share 3 "$script"
expect_rc 0
expect_count 2 share
expect_count 2 shared to=clipboard
shown=$(first_t text object=ShareNote "text=Score copied")
second=$(lines share | sed -n 2p | field t)
gone=$(lines text object=ShareNote text= | tail -1 | field t)
[[ -n $shown && -n $second && -n $gone ]] || fail "the note was not shown and taken away: $(lines text object=ShareNote)"
[[ $shown == "$(first_t share)" ]] || fail "the note came at $shown, the share at $(first_t share)"
between "$(minus "$gone" "$second")" 2.45 2.55 || fail "the note went $(minus "$gone" "$second") s after the second share"
echo ok

#!/usr/bin/env bash
# Sound off chosen in the main menu survives a restart of the process, and so does sound on.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

toggle='until scene_loaded scene=SceneMain mode=single within 5
wait 0.2
click SoundButton
wait 0.2
quit'
# The caption the sound button ends with (the layout starts it at "SOUND ON" before the menu sets it).
caption() { grep -oE '"text":"SOUND (ON|OFF)"' "$trace" | tail -1 | field text; }

look='until scene_loaded scene=SceneMain mode=single within 5
wait 0.2
quit'

run off 3 "$toggle"
expect_rc 0
expect_count 1 settings_write key=soundplay value=0
expect_count 1 settings_write key=soundplay value=1
expect_count 1 text "text=SOUND OFF"
[[ $(caption) == "SOUND OFF" ]] || fail "first press left '$(caption)'"
less "$(first_t text "text=SOUND ON")" "$(first_t text "text=SOUND OFF")" || fail "caption did not go from on to off"
grep -q '"soundplay"' "$data/settings.json" || fail "soundplay not in the settings file"

run still_off 3 "$look"
expect_rc 0
expect_count 0 settings_write key=soundplay
[[ $(caption) == "SOUND OFF" ]] || fail "after a restart the sound button reads '$(caption)'"

run on 3 "$toggle"
expect_rc 0
expect_count 1 settings_write key=soundplay value=0
[[ $(caption) == "SOUND ON" ]] || fail "second press left '$(caption)'"

run still_on 3 "$look"
expect_rc 0
expect_count 0 settings_write key=soundplay
expect_count 0 text "text=SOUND OFF"
[[ $(caption) == "SOUND ON" ]] || fail "after a restart the sound button reads '$(caption)'"
echo ok

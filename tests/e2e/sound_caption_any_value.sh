#!/usr/bin/env bash
# The sound button names what the player hears for any stored "soundplay": every scene start mutes
# for any value but 0, so any such value reads SOUND OFF, and a press turns the sound on (writes 0).
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

look='until scene_loaded scene=SceneMain mode=single within 5
wait 0.2
quit'
press='until scene_loaded scene=SceneMain mode=single within 5
wait 0.2
click SoundButton
wait 0.2
quit'
# The caption the sound button ends with (the layout starts it at "SOUND ON" before the menu sets it).
caption() { grep -oE '"text":"SOUND (ON|OFF)"' "$trace" | tail -1 | field text; }

# stored value -> caption on arrival
for case in '0 SOUND ON' '1 SOUND OFF' '2 SOUND OFF' '-1 SOUND OFF' '2147483647 SOUND OFF' '- SOUND ON'; do
    read -r value want <<<"$case"
    rm -rf "$data"
    if [[ $value == - ]]; then mkdir -p "$data"; else settings "soundplay int $value"; fi
    run "look$value" 3 "$look"
    expect_rc 0
    [[ $(caption) == "$want" ]] || fail "soundplay $value: the button reads '$(caption)', expected '$want'"
done

# A press on a muted game whatever the value unmutes it and stores 0; the next press mutes with 1.
for value in 1 7 -3; do
    rm -rf "$data"
    settings "soundplay int $value"
    run "press$value" 3 "$press"
    expect_rc 0
    expect_count 1 settings_write key=soundplay value=0
    expect_count 0 settings_write key=soundplay value=1
    [[ $(caption) == "SOUND ON" ]] || fail "soundplay $value: after a press the button reads '$(caption)'"
    run "again$value" 3 "$press"
    expect_rc 0
    expect_count 1 settings_write key=soundplay value=1
    [[ $(caption) == "SOUND OFF" ]] || fail "soundplay $value: the second press left '$(caption)'"
done
echo ok

#!/usr/bin/env bash
# From launch to the main menu: the switch half a second after start, the loading scene added on
# top, the menu no sooner than a second after it, the banner asked for once, and the best score
# read from the stored settings (the fixed caption for none).
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

to_menu='until scene_loaded scene=SceneMain mode=single within 5
wait 0.5
quit'

# First launch: nothing stored.
run first 1 "$to_menu"
expect_rc 0
expect_count 1 scene_loaded scene=SceneStart mode=single
expect_count 1 scene_loaded scene=SceneLoading mode=additive
expect_count 1 scene_loaded scene=SceneMain mode=single
expect_count 1 value name=IsCompleteLogin value=true
loading=$(first_t scene_loaded scene=SceneLoading)
menu=$(first_t scene_loaded scene=SceneMain)
# Requested at 0.5 s (after the start frame); the additive load then takes a few frames.
between "$loading" 0.5 0.65 || fail "loading scene added at $loading s"
at_least "$(minus "$menu" "$loading")" 1.0 || fail "menu at $menu s, only $(minus "$menu" "$loading") s after the loading scene"
[[ $(first_frame scene_loaded scene=SceneMain) -le 100 ]] || fail "menu only at frame $(first_frame scene_loaded scene=SceneMain)"
# The start and loading scenes go when the menu comes; the menu is all that is left.
[[ $(first_t scene_unloaded scene=SceneLoading) == "$menu" ]] || fail "loading scene not unloaded with the menu's arrival"
[[ $(first_t scene_unloaded scene=SceneStart) == "$menu" ]] || fail "start scene not unloaded with the menu's arrival"
expect_count 1 ad kind=banner what=show
expect_some text object=BestScore "text=No best score yet\nSwing to set one!"
expect_count 0 text object=BestScore "text=Best score\n0"
expect_some text "text=SOUND ON"
expect_count 1 settings_write key=soundplay value=0

# A stored score of 42 is shown as the best score; the banner is shown once per process.
settings 'score int64 42' 'soundplay int 0'
run stored 1 "$to_menu"
expect_rc 0
expect_count 1 value name=score value=42
expect_some text object=BestScore "text=Best score\n42"
expect_count 0 text object=BestScore "text=No best score yet\nSwing to set one!"
less "$(first_t value name=score value=42)" "$(first_t scene_loaded scene=SceneLoading)" ||
    fail "score loaded only after the switch began"
expect_count 1 ad kind=banner what=show
expect_count 0 settings_write key=soundplay
echo ok

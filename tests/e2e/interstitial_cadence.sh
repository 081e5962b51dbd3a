#!/usr/bin/env bash
# One interstitial per three runs however the runs are started: restarts and returns to the menu
# both count, the first comes at the third set-up as before, the next at the sixth. (Counting
# restarts alone, a player who went back to the menu after two restarts got one before every run.)
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# A run lost and its offer left to run out into the result.
lost="$lose
until panel_show name=Result within 10
wait 0.5"
into_stage='until scene_loaded scene=SceneStage mode=single within 5
wait 0.5'
with_ad='until scene_loaded scene=SceneStage mode=single within 5
until ad kind=interstitial what=show within 2
click AdCloseButton
wait 0.5'
from_menu="until scene_loaded scene=SceneMain mode=single within 5
wait 0.3
click StartButton"

run cadence 6 "$to_stage
$lost
click RestartButton
$into_stage
$lost
click RestartButton
$with_ad
$lost
click BackButton
$from_menu
$into_stage
$lost
click BackButton
$from_menu
$into_stage
$lost
click BackButton
$from_menu
$with_ad
quit"
expect_rc 0
expect_count 6 scene_loaded scene=SceneStage mode=single
expect_count 2 ad kind=interstitial what=show
# Each show belongs to the third and the sixth set-up.
stages=$(lines scene_loaded scene=SceneStage mode=single | field frame | tr '\n' ' ')
read -r -a at <<<"$stages"
shows=$(lines ad kind=interstitial what=show | field frame | tr '\n' ' ')
read -r -a shown <<<"$shows"
((shown[0] > at[2] && (${#at[@]} < 4 || shown[0] < at[3]))) || fail "first interstitial at frame ${shown[0]}, set-ups at $stages"
((shown[1] > at[5])) || fail "second interstitial at frame ${shown[1]}, set-ups at $stages"
echo ok

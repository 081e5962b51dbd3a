#!/usr/bin/env bash
# The revive offer always ends: a video closed before its reward (its close button or the back
# key, online, offline or with the ad source dry) hands over to the result at once, "No thanks"
# does so without a video, and a full video still brings the revive, once. Every way out reaches
# the result, whose buttons then record the run.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# name | what happens between the loss and the result
cases=(
    "close_button|click ReviveCircleButton
frames 5
click AdCloseButton"
    "back_key|click ReviveCircleButton
frames 5
key back"
    "offline|network off
click ReviveCircleButton
frames 5
click AdCloseButton"
    "no_fill|ad-fill off
click ReviveCircleButton
frames 5
key back"
    "decline|click ReviveDeclineButton"
)
for c in "${cases[@]}"; do
    name=${c%%|*}
    rm -rf "$data"
    run "$name" 9 "$to_stage
$lose
${c#*|}
until panel_show name=Result within 0.1
wait 0.5
click BackButton
until scene_loaded scene=SceneMain mode=single within 5
quit"
    expect_rc 0
    expect_count 1 panel_shown name=ReviveCircle
    expect_count 1 panel_hide name=ReviveCircle
    expect_count 1 panel_show name=Result
    expect_count 0 panel_show name=Revive
    expect_count 0 value name=RewardHandler value=true
    # The result comes in the frame the offer ended: the close's own frame, or the tap's.
    ended=$(lines ad kind=rewarded what=closed | head -1 | field frame)
    [[ $name == decline ]] && ended=$(first_frame panel_hide name=ReviveCircle)
    [[ -n $ended && $(first_frame panel_show name=Result) == "$ended" ]] ||
        fail "$name: result at frame $(first_frame panel_show name=Result), the offer ended at ${ended:-never}"
    if [[ $name == decline ]]; then
        expect_count 0 ad kind=rewarded what=show
    else
        expect_count 1 ad kind=rewarded what=show
    fi
    # The back key closed the video, not the game: the only quit is the script's, from the menu.
    expect_count 1 quit
    menu=$(lines scene_loaded scene=SceneMain mode=single | tail -1 | field frame)
    [[ $(first_frame quit) -ge $menu ]] || fail "$name: the game quit before it was back on the menu"
    expect_count 1 log level=debug "message=CgkI8uWp3bIcEAIQAQ : 1"
    expect_file_score 1 "$name"
done

# Watched to its reward: the revive panel, never the result, and the one revive of the run.
rm -rf "$data"
run full 9 "$to_stage
$lose
click ReviveCircleButton
until value name=RewardHandler value=true within 10
frames 2
click AdCloseButton
frames 5
click ReviveButton
wait 1
quit"
expect_rc 0
expect_count 1 value name=RewardHandler value=true
expect_count 1 panel_show name=Revive
expect_count 1 value name=IsRevive value=true
expect_count 0 panel_show name=Result
echo ok

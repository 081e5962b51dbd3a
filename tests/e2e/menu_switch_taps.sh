#!/usr/bin/env bash
# Taps on the menu in the frames between PLAY and the loading screen do nothing: no sign-in
# dialog or leaderboard carried into the run, no sound toggle, no interstitial over it.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

for gap in "" "frames 1" "frames 2"; do
    name=after_play${gap:+_${gap// /_}}
    rm -rf "$data"
    run "$name" 5 "$to_menu
wait 1.5
click StartButton
$gap
click LeaderboardButton
click SoundButton
click RecommendButton
until scene_loaded scene=SceneStage mode=single within 5
wait 1
click SignInButton
wait 1
quit"
    # The sign-in button is not there to click: the script ends on that, with nothing behind it.
    [[ $rc -eq 2 ]] || fail "$name: a sign-in dialog was up over the run (exit $rc)"
    grep -q "no active UI object named 'SignInButton'" "$tmp/$name.err" || fail "$name: $(head -2 "$tmp/$name.err")"
    expect_count 0 social
    expect_count 0 settings_write key=soundplay value=1  # the toggle; start-up writes the default 0
    expect_count 0 ad kind=interstitial what=show
    expect_count 1 scene_loaded scene=SceneStage mode=single
done

echo ok

#!/usr/bin/env bash
# The main menu's leaderboard button: a player who signs in has the recorded score reported
# first and then sees the screen; a signed-in player sees it at once; cancelling the sign-in or
# having no network ends the flow quietly.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

menu='until scene_loaded scene=SceneMain mode=single within 5
wait 0.3'

settings 'score int64 42'
run signin 7 "$menu
click LeaderboardButton
wait 0.3
click SignInButton
until social what=leaderboard within 3
wait 0.3
click LeaderboardCloseButton
wait 0.3
click LeaderboardButton
wait 0.5
quit"
expect_rc 0
expect_count 1 social what=authenticate ok=true
expect_count 1 social what=report ok=true
expect_count 2 social what=leaderboard ok=true
less "$(first_line social what=report)" "$(first_line social what=leaderboard)" || fail "screen before the report"
grep -q '42' "$data/leaderboard.json" || fail "recorded score 42 not on the local board: $(cat "$data/leaderboard.json")"

run cancel 7 "$menu
click LeaderboardButton
wait 0.3
click SignInCancelButton
wait 1
quit"
expect_rc 0
expect_count 1 social what=authenticate ok=false
expect_count 0 social what=report
expect_count 0 social what=leaderboard

run offline 7 "network off
$menu
click LeaderboardButton
wait 1
quit"
expect_rc 0
expect_count 1 social what=authenticate ok=false
expect_count 0 social what=report
expect_count 0 social what=leaderboard
echo ok

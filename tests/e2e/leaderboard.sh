#!/usr/bin/env bash
# The main menu's leaderboard button: a player who signs in has the recorded score reported
# first and then sees the screen; a signed-in player has it reported again before the screen, so
# a best set after signing in reaches the board; cancelling the sign-in or having no network ends
# the flow quietly.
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
expect_count 2 social what=report ok=true
expect_count 2 social what=leaderboard ok=true
# Each opening reports first: report, screen, report, screen.
order=$(lines social | grep -oE '"what":"(report|leaderboard)"' | tr -d '"' | sed 's/what://' | tr '\n' ' ')
[[ $order == "report leaderboard report leaderboard " ]] || fail "social order: $order"
grep -q '42' "$data/leaderboard.json" || fail "recorded score 42 not on the local board: $(cat "$data/leaderboard.json")"

# Signed in with nothing recorded yet, then a first run: the board follows the menu's best.
rm -rf "$data"
run report_again 7 "ad-fill off
$menu
click LeaderboardButton
wait 0.3
click SignInButton
until social what=leaderboard within 3
wait 0.3
click LeaderboardCloseButton
wait 0.3
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
$lose
click BackButton
$menu
click LeaderboardButton
until social what=leaderboard within 3
wait 0.3
quit"
expect_rc 0
expect_count 1 social what=authenticate ok=true
expect_count 2 social what=leaderboard ok=true
expect_some text object=BestScore "text=Best score\n1"
tr -d ' \n' <"$data/leaderboard.json" | grep -qE '"CgkI8uWp3bIcEAIQAQ":\{"[^"]+":"1"\}' ||
    fail "the board does not hold the best of 1 the menu shows: $(cat "$data/leaderboard.json")"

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

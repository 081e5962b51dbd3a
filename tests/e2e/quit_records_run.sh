#!/usr/bin/env bash
# Once a run has ended its score is the player's: a tap around the result card or on the banner
# does nothing, and a quit of any kind (the back key on the result, the revive offer or the revive
# panel, the game's own quit, SIGTERM, SIGHUP) records the run before the process goes. The back key still
# quits. Fresh settings, so the run's stage count of 1 is what must reach the file.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

expect_recorded() {  # LABEL: the run's line before the quit, and 1 in the file on disk
    expect_count 1 log level=debug "message=CgkI8uWp3bIcEAIQAQ : 1"
    less "$(first_line log level=debug)" "$(first_line quit)" || fail "$1: recorded after the quit"
    expect_file_score 1 "$1"
}

# where | how the run ends and what brings the quit
cases=(
    "result_back|ad-fill off
$to_stage
$lose
key back"
    "result_taps|$to_stage
$lose
click ReviveDeclineButton
wait 0.5
press 12 12
release
press 270 955
release
press 530 500
release
wait 0.5
screenshot $tmp/result_taps.png
key back"
    "offer_back|$to_stage
$lose
key back"
    "revive_back|$to_stage
$lose
click ReviveCircleButton
until value name=RewardHandler value=true within 10
frames 2
click AdCloseButton
until panel_shown name=Revive within 3
key back"
    "result_quit|ad-fill off
$to_stage
$lose
quit"
)
for c in "${cases[@]}"; do
    where=${c%%|*}
    rm -rf "$data"
    run "$where" 3 "${c#*|}
frames 3
screenshot $tmp/never.png
wait 5"
    expect_rc 0
    expect_count 1 quit
    [[ ! -e $tmp/never.png ]] || fail "$where: the game ran on after the quit"
    expect_recorded "$where"
done
trace=$tmp/offer_back.jsonl
expect_count 1 panel_shown name=ReviveCircle
expect_count 0 panel_show name=Result
# The taps came and went with the result still up.
[[ -e $tmp/result_taps.png ]] || fail "result_taps: a tap around the card or on the banner ended the game"
trace=$tmp/result_taps.jsonl
[[ $(first_frame panel_show name=Result) -lt $(first_frame quit) ]] || fail "result_taps: no result before the quit"
expect_some ad kind=banner what=show

# SIGTERM, or SIGHUP (the terminal closed), while the result or the second-chance offer waits:
# the process ends cleanly, the run recorded.
for c in "TERM|ad-fill off" "HUP|ad-fill off" "HUP|ad-fill on"; do
    sig=${c%%|*}
    name=$sig-${c#*|}
    name=${name// /_}
    rm -rf "$data"
    signalled "$name" "$sig" "${c#*|}
$to_stage
$lose"
    expect_rc 0
    expect_count 1 quit
    expect_recorded "$name"
done
echo ok

#!/usr/bin/env bash
# "Best score" means the best: a run below the recorded score leaves it (nothing is written), a
# run above it replaces it, and the result card shows the run's count beside the best, with
# "New best!" when the run beat it. The settings file keeps its key and format, so one written
# before reads the same.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# held | how the run ends | best text | score in the file afterwards | runs recorded (the quit in
# the middle of the restarted run records that one too)
cases=(
    "5|click BackButton|Best 5|5|1"
    "1|click RestartButton|Best 1|1|2"
    "0|click BackButton|New best!|1|1"
)
for c in "${cases[@]}"; do
    IFS='|' read -r held leave best want runs <<<"$c"
    rm -rf "$data"
    [[ $held != 0 ]] && settings "score int64 $held"
    run "held_$held" 2 "ad-fill off
$to_stage
$lose
$leave
until scene_loaded scene=SceneLoading within 3
wait 2
quit"
    expect_rc 0
    expect_some text object=ResultScore text=1
    expect_some text object=ResultBest "text=$best"
    expect_count "$runs" log level=debug "message=CgkI8uWp3bIcEAIQAQ : 1"
    # The start-up load of a held score writes it back once; the run writes only a new best.
    writes=$(count settings_write key=score)
    [[ $writes -eq 1 ]] || fail "held $held: $writes writes of the score"
    expect_file_score "$want" "held $held"
done

# Back on the menu the best is what it says.
rm -rf "$data"
settings 'score int64 5'
run menu 2 "ad-fill off
$to_stage
$lose
click BackButton
$to_menu
quit"
expect_rc 0
[[ $(lines text object=BestScore | tail -1 | field text) == 'Best score\n5' ]] || fail "menu: $(lines text object=BestScore | tail -1)"
echo ok

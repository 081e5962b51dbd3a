#!/usr/bin/env bash
# Buttons hammered: start, restart and back clicked five times in one frame, and once a frame for
# five frames. Each burst makes one switch to one scene, the game carries on from there and the
# settings keep the best score.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# burst NAME GAP: five clicks on NAME, GAP between them ("" = the same frame).
burst() {
    local out="" i
    for i in 1 2 3 4 5; do
        out+="click $1"$'\n'
        [[ -n $2 ]] && out+="$2"$'\n'
    done
    printf '%s' "$out"
}
# Without ads the result shows at once on game over: no revive offer.
to_result="$lose
wait 1"

for gap in "" "frames 1"; do
    name=clicks${gap:+_frames}
    settings 'score int64 42' 'soundplay int 0'
    run "$name" 8 "ad-fill off
$to_menu
$(burst StartButton "$gap")
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
$to_result
$(burst RestartButton "$gap")
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
$to_result
$(burst BackButton "$gap")
until scene_loaded scene=SceneMain mode=single within 5
wait 3
click StartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
quit"
    expect_rc 0
    # One stage per start or restart burst plus the final start, one return to the menu.
    expect_count 3 scene_loaded scene=SceneStage mode=single
    expect_count 2 scene_loaded scene=SceneMain mode=single
    expect_count 2 panel_show name=Result category=SceneStage
    # One record per run, however many clicks ended it (the quit records the third), and the file
    # holds the last one.
    runs=$(grep -c '"message":"CgkI8uWp3bIcEAIQAQ : ' "$trace")
    [[ $runs -eq 3 ]] || fail "$name: $runs scores reported to the leaderboard for 3 runs"
    kept=$(stored_score)
    expect_file_score "$kept" "$name"
    expect_some text object=BestScore "text=Best score\n$kept"
    ! grep -qiE 'error|assert|sanitizer' "$tmp/$name.err" || fail "$name: $(head -3 "$tmp/$name.err")"
    rm -rf "$data"
done
echo ok

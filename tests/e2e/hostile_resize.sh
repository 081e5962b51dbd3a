#!/usr/bin/env bash
# The window changing size during the loading bar, during a drag and all through a climb: the
# switch still lands, the run ends in its result, the score is recorded, pictures come out at the
# new size, and the game stays playable (the autoplayer still climbs while the size keeps changing).
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }

# During the loading bar: landscape, a one-pixel window, a huge one, then back to a phone.
settings 'score int64 42' 'soundplay int 1'
run loading 6 "ad-fill off
$to_menu
click StartButton
until scene_loaded scene=SceneLoading within 3
frames 5
resize 960 540
frames 5
resize 1 1
frames 5
resize 4000 3000
frames 5
resize 720 1280
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
screenshot $tmp/stage.png
quit"
expect_rc 0
! grep -qiE 'error|sanitizer|terminate' "$tmp/loading.err" || fail "loading: $(head -3 "$tmp/loading.err")"
expect_count 1 resize width=1 height=1
expect_some resize width=720 height=1280
expect_count 1 scene_loaded scene=SceneStage mode=single
[[ $(png_size "$tmp/stage.png") == "720 1280" ]] || fail "loading: the screenshot is $(png_size "$tmp/stage.png")"

# During a drag: the finger held through two resizes, released in the new size; the run ends in
# its result, and the next run can be played in the size it was left in.
run drag 6 "ad-fill off
$to_stage
press-on Player
drag 0.5 -0.5 0.2
resize 1080 1920
move 500 1400
frames 10
resize 700 700
drag -0.5 -1 0.2
release
until value name=IsGameOver value=true within 10
wait 1
click RestartButton
until scene_loaded scene=SceneStage mode=single within 5
wait 0.5
$lose
screenshot $tmp/result.png
quit"
expect_rc 0
! grep -qiE 'error|sanitizer|terminate' "$tmp/drag.err" || fail "drag: $(head -3 "$tmp/drag.err")"
expect_count 2 scene_loaded scene=SceneStage mode=single
expect_count 2 panel_show name=Result category=SceneStage
[[ $(png_size "$tmp/result.png") == "700 700" ]] || fail "drag: the screenshot is $(png_size "$tmp/result.png")"
expect_score_kept drag

# All through a climb: the autoplayer plays while the window turns every two seconds.
turns=""
for i in $(seq 20); do
    if ((i % 2)); then turns+="resize 540 960"$'\n'; else turns+="resize 600 800"$'\n'; fi
    turns+="frames 120"$'\n'
done
run climb 7 "$turns" --autoplay --max-frames 2400
expect_rc 0
! grep -qiE 'error|sanitizer|terminate' "$tmp/climb.err" || fail "climb: $(head -3 "$tmp/climb.err")"
top=$(lines value name=StageCount | field value | sort -n | tail -1)
[[ ${top:-0} -ge 3 ]] || fail "climb: with the window turning the autoplayer reached only stage ${top:-0}"
echo "ok: climbed to stage $top while resizing"

#!/usr/bin/env bash
# The back key held down: twenty presses in one frame, or one a frame. The first press quits the
# game, once and cleanly, wherever it lands, and the best score is still in the settings (a run of
# 1 does not replace 42).
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

held() {  # held GAP: twenty presses, GAP between them ("" = the same frame)
    local out="" i
    for i in $(seq 20); do
        out+="key back"$'\n'
        [[ -n $1 ]] && out+="$1"$'\n'
    done
    printf '%s' "$out"
}

# where | script to get there | score the settings hold afterwards
cases=(
    "menu|$to_menu|42"
    "loading|ad-fill off
$to_menu
click StartButton
until scene_loaded scene=SceneLoading within 3
frames 20|42"
    "result|ad-fill off
$to_stage
$lose
wait 1
click RestartButton
until scene_loaded scene=SceneLoading within 3
frames 5|42"
)
for c in "${cases[@]}"; do
    IFS='|' read -r where script want <<<"$(tr '\n' '\a' <<<"$c")"
    script=$(tr '\a' '\n' <<<"$script")
    want=${want//$'\a'/}
    for gap in "" "frames 1"; do
        name=back_$where${gap:+_frames}
        settings 'score int64 42' 'soundplay int 1'
        run "$name" 4 "$script
$(held "$gap")
frames 3
screenshot $tmp/never.png
wait 5"
        expect_rc 0
        expect_count 1 quit
        [[ ! -e $tmp/never.png ]] || fail "$name: the game ran on after the back key"
        awk '/"event":"quit"/ { q = 1 } q && /"event":"(scene_loaded|settings_write)"/ { exit 1 }' "$trace" ||
            fail "$name: the game went on loading or writing after the quit"
        ! grep -qiE 'error|sanitizer|terminate' "$tmp/$name.err" || fail "$name: $(head -3 "$tmp/$name.err")"
        tr -d ' \n' <"$data/settings.json" | grep -q "\"score\":{\"type\":\"int64\",\"value\":\"$want\"}" ||
            fail "$name: the settings do not hold the score $want: $(cat "$data/settings.json")"
        rm -rf "$data"
    done
done
echo ok

#!/usr/bin/env bash
# The device back key quits the game wherever it is pressed, with no history to step back through.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

# scene to be in (where the key goes), and the script that gets there
check() {
    local where=$1 script=$2
    run "back_$where" 5 "$script
key back
frames 3
screenshot $tmp/never.png
wait 5"
    expect_rc 0
    expect_count 1 quit
    [[ ! -e $tmp/never.png ]] || fail "$where: the game ran on after the back key"
    awk '/"event":"quit"/ { q = 1 } q && /"event":"scene_loaded"/ { exit 1 }' "$trace" ||
        fail "$where: a scene loaded after the back key"
}

check start 'frames 5'
check loading 'until scene_loaded scene=SceneLoading within 3
frames 10'
check menu "$to_menu"
check stage "$to_stage"
# With the result showing: its buttons are there, but the key still leaves the game.
check result "ad-fill off
$to_stage
$lose"
grep -q '"event":"panel_show".*"name":"Result"' "$trace" || fail "result: the result panel never showed"
echo ok

#!/usr/bin/env bash
# A missed ball that has fallen out of the view: a tap ends the wait for it at once, the same end
# of the run as the wait running out (Death, the result, the run recorded); without the tap the
# run ends 3.5 s after the cut as before.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

drop="$to_stage
press-on Player
release
until touch_delivery enabled=false within 5"

run waited 5 "ad-fill off
$drop
until value name=IsGameOver value=true within 10
wait 0.5
quit"
expect_rc 0
released=$(first_t touch_delivery enabled=false)
waited=$(minus "$(first_t value name=IsGameOver value=true)" "$released")
at_least "$waited" 3.5 || fail "without a tap the run ended $waited s after the release"

run tapped 5 "ad-fill off
$drop
wait 1.5
press 270 300
release
until value name=IsGameOver value=true within 10
wait 0.5
click BackButton
until scene_loaded scene=SceneMain mode=single within 5
quit"
expect_rc 0
released=$(first_t touch_delivery enabled=false)
tapped=$(minus "$(first_t value name=IsGameOver value=true)" "$released")
less "$tapped" 1.6 || fail "after a tap 1.5 s after the release the run ended $tapped s after it, not at once"
expect_count 1 sound name=Death
expect_count 1 panel_show name=Result
expect_count 1 spawn what=DeathParticle
expect_some settings_write key=score
echo ok

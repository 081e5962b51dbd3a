#!/usr/bin/env bash
# The recommend button shows an interstitial once one has loaded, and nothing when none could be
# filled; a closed interstitial is loaded again. Game time stands still under a full-screen ad, so
# the script counts frames there.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

run filled 11 "until scene_loaded scene=SceneMain mode=single within 5
wait 0.3
click RecommendButton
frames 30
click AdCloseButton
frames 5
wait 1.5
quit"
expect_rc 0
less "$(first_t ad kind=interstitial what=loaded)" "$(first_t ad kind=interstitial what=show)" ||
    fail "interstitial shown before it loaded"
expect_count 1 ad kind=interstitial what=show
expect_count 2 ad kind=interstitial what=load
expect_count 2 ad kind=interstitial what=loaded
expect_count 0 ad kind=rewarded what=show

run unfilled 11 "ad-fill off
until scene_loaded scene=SceneMain mode=single within 5
wait 0.5
click RecommendButton
wait 1
quit"
expect_rc 0
expect_count 0 ad kind=interstitial what=show
expect_some ad kind=interstitial what=failed
echo ok

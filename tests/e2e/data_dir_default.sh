#!/usr/bin/env bash
# Where the data goes without --data-dir: $XDG_DATA_HOME/upswing when that is an absolute path (a
# relative one is ignored, as the XDG rule says), else ~/.local/share/upswing; with no HOME either,
# ./upswing-data, and the game says where that is.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/trace_lib.bash"

printf 'until scene_loaded scene=SceneMain mode=single within 10\nclick SoundButton\nframes 2\nquit\n' >"$tmp/tap.script"
mkdir -p "$tmp/cwd" "$tmp/home" "$tmp/xdg"
play() {  # then environment assignments
    (cd "$tmp/cwd" && timeout 60 env -u HOME -u XDG_DATA_HOME "$@" "$game" --headless --seed 1 \
        --script "$tmp/tap.script" 2>"$tmp/err")
    rc=$?
}

play XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home"
[[ $rc -eq 0 && ! -s $tmp/err ]] || fail "absolute XDG_DATA_HOME: exit $rc: $(cat "$tmp/err")"
[[ -f $tmp/xdg/upswing/settings.json ]] || fail "absolute XDG_DATA_HOME: not used"

play XDG_DATA_HOME=relative/data HOME="$tmp/home"
[[ $rc -eq 0 && ! -s $tmp/err ]] || fail "relative XDG_DATA_HOME: exit $rc: $(cat "$tmp/err")"
[[ ! -e $tmp/cwd/relative ]] || fail "relative XDG_DATA_HOME: data went under the start directory"
[[ -f $tmp/home/.local/share/upswing/settings.json ]] || fail "relative XDG_DATA_HOME: HOME was not used instead"

play
[[ $rc -eq 0 ]] || fail "no HOME: exit $rc: $(cat "$tmp/err")"
[[ -f $tmp/cwd/upswing-data/settings.json ]] || fail "no HOME: the data is not in ./upswing-data"
[[ $(grep -c '' "$tmp/err") -eq 1 ]] && grep -qF "HOME is not set; keeping the settings and scores in $(cd "$tmp/cwd" && pwd -P)/upswing-data" "$tmp/err" ||
    fail "no HOME: the game did not say where the data went: $(cat "$tmp/err")"
echo ok

#!/usr/bin/env bash
# A trace or screenshot that could not be written whole fails the run with a line on stderr
# (exit 1; 2 for a script's own screenshot, as for any failed script command), and a file given
# both as the script and as the trace is refused before either is opened.
# The full-disk cases need a small tmpfs, which only root can mount; they are skipped otherwise.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

menu='until scene_loaded scene=SceneMain mode=single within 5'
printf '%s\nframes 30\nquit\n' "$menu" >"$tmp/menu.script"

# expect_failure WHAT STATUS PATTERN: checks $rc and $tmp/err.
expect_failure() {
    [[ $rc -eq $2 ]] || fail "$1: exit $rc, expected $2: $(cat "$tmp/err")"
    grep -q -- "$3" "$tmp/err" || fail "$1: no '$3' in: $(cat "$tmp/err")"
}
play() {  # then options
    timeout 120 "$game" --headless --seed 1 --data-dir "${dir:-$data}" "$@" >"$tmp/out" 2>"$tmp/err"
    rc=$?
}

if [[ -w /dev/full ]]; then
    play --script "$tmp/menu.script" --trace /dev/full
    expect_failure "--trace /dev/full" 1 "trace.*No space left"
    timeout 120 "$game" --headless --seed 1 --data-dir "$data" --script "$tmp/menu.script" --trace - >/dev/full 2>"$tmp/err"
    rc=$?
    expect_failure "--trace - to a full stdout" 1 "trace to standard output is incomplete"
    play --max-frames 3 --screenshot /dev/full
    expect_failure "--screenshot /dev/full" 1 "screenshot.*No space left"
    printf '%s\nscreenshot /dev/full\nquit\n' "$menu" >"$tmp/shot.script"
    play --script "$tmp/shot.script"
    expect_failure "a script's screenshot /dev/full" 2 "shot.script:2: screenshot"
    [[ -c /dev/full ]] || fail "/dev/full is no longer the device"
else
    echo "SKIPPED the /dev/full cases: no writable /dev/full"
fi

# The same file as script and trace: refused, and the script is still there to read.
cp "$tmp/menu.script" "$tmp/both.script"
dir=$tmp/refused
play --script "$tmp/both.script" --trace "$tmp/both.script"
expect_failure "the same file as script and trace" 2 "same file"
cmp -s "$tmp/both.script" "$tmp/menu.script" || fail "the script was overwritten"
ln -s both.script "$tmp/alias.script"
play --script "$tmp/both.script" --trace "$tmp/alias.script"
expect_failure "script and trace through a link" 2 "same file"
cmp -s "$tmp/both.script" "$tmp/menu.script" || fail "the script was overwritten through the link"
[[ ! -e $dir ]] || fail "a refused command line made the data directory"
dir=

# A full file system: the trace is cut, the screenshot cannot be written.
full=$tmp/full
mkdir "$full"
if [[ $(id -u) -eq 0 ]] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
    trap 'umount "$full" 2>/dev/null; rm -rf "$tmp"' EXIT
    head -c 1000000 /dev/zero >"$full/filler" 2>/dev/null  # fills it: the write stops at the end
    play --script "$tmp/menu.script" --trace "$full/trace.jsonl"
    expect_failure "--trace to a full disk" 1 "trace.*is incomplete"
    play --max-frames 3 --screenshot "$full/shot.png"
    expect_failure "--screenshot to a full disk" 1 "screenshot: cannot write"
    [[ ! -e $full/shot.png ]] || fail "a cut screenshot was left: $(stat -c %s "$full/shot.png") bytes"
    umount "$full"
else
    echo "SKIPPED the full file system cases: mounting a small tmpfs needs root"
fi

# Written whole, all is well.
play --script "$tmp/menu.script" --trace "$tmp/good.jsonl" --screenshot "$tmp/good.png"
[[ $rc -eq 0 && -s $tmp/good.jsonl && -s $tmp/good.png ]] || fail "a good run: exit $rc: $(cat "$tmp/err")"
echo ok

#!/usr/bin/env bash
# Malformed scripts: each one stops the game with exit status 2 and one clear "file:line: reason"
# line on stderr, whether the fault is seen on loading or only when the line runs, and the stored
# settings are left as they were.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

to_menu_one="until scene_loaded scene=SceneMain mode=single within 5"
# line | reason on stderr | script (\n between lines)
cases=(
    "1|unknown command 'jump'|jump 1 2"
    "3|'abc' is not a number|frames 1\n# a comment\nwait abc"
    "1|is not a frame count|frames -1"
    "1|until needs an event name|until"
    "2|press takes 2 arguments|frames 1\npress 1"
    "1|key takes 1 argument|key back back"
    "1|'1e999' is not a number|wait 1e999"
    "2|control character|frames 1\n\x01\xfe junk"
    "1|expected key=value|until scene_loaded scene within"
    "1|network takes on or off|network maybe"
    "1|finger: press needs X Y|finger 1 press 1"
    "2|focus: expected on or off|frames 1\nfocus maybe"
    "2|no active UI object named 'NoSuchButton'|$to_menu_one\nclick NoSuchButton\nwait 1"
    "401|unknown command|$(printf 'frames 1\\n%.0s' $(seq 400))$(printf 'x%.0s' $(seq 5000))"
    # Numbers a float holds but that overflow once scaled to pixels would reach the physics as NaN.
    "6|drag: '1e37' is beyond|$to_menu_one\nclick StartButton\nuntil scene_loaded scene=SceneStage mode=single within 5\nwait 0.5\npress-on Player\ndrag 1e37 0 1"
    "1|press: '-3e30' is beyond|press -3e30 10"
    "1|finger: '4e30' is beyond|finger 2 move 1 4e30"
)
i=0
for c in "${cases[@]}"; do
    IFS='|' read -r line reason text <<<"$c"
    i=$((i + 1))
    settings 'score int64 42' 'soundplay int 1'
    before=$(cat "$data/settings.json")
    printf '%b\n' "$text" >"$tmp/bad$i.script"
    timeout 60 "$game" --headless --seed 1 --data-dir "$data" --script "$tmp/bad$i.script" \
        --trace "$tmp/bad$i.jsonl" 2>"$tmp/bad$i.err"
    rc=$?
    [[ $rc -eq 2 ]] || fail "case $i ($reason): exit $rc, expected 2: $(head -3 "$tmp/bad$i.err")"
    grep -qF "bad$i.script:$line: " "$tmp/bad$i.err" || fail "case $i: no file:$line in: $(head -c 300 "$tmp/bad$i.err")"
    grep -qF -- "$reason" "$tmp/bad$i.err" || fail "case $i: no '$reason' in: $(head -c 300 "$tmp/bad$i.err")"
    ! grep -qiE 'sanitizer|runtime error|terminate' "$tmp/bad$i.err" || fail "case $i: $(head -3 "$tmp/bad$i.err")"
    # What a message quotes of the script is cut short.
    [[ $(wc -c <"$tmp/bad$i.err") -lt 400 ]] || fail "case $i: a $(wc -c <"$tmp/bad$i.err")-byte message"
    if ! tr -d ' \n' <"$data/settings.json" | grep -q '"score":{"type":"int64","value":"42"}'; then
        fail "case $i: the stored score changed: $(cat "$data/settings.json") (was $before)"
    fi
done

# A 3 MB token makes a message of a line, not of 3 MB.
{ printf 'frames 1\nwait '; head -c 3000000 /dev/zero | tr '\0' 7; printf 'x\n'; } >"$tmp/huge.script"
timeout 60 "$game" --headless --data-dir "$data" --script "$tmp/huge.script" 2>"$tmp/huge.err"
rc=$?
[[ $rc -eq 2 ]] || fail "3 MB token: exit $rc, expected 2"
grep -qF "huge.script:2: '7777" "$tmp/huge.err" || fail "3 MB token: no file:line and quote in: $(head -c 300 "$tmp/huge.err")"
[[ $(wc -c <"$tmp/huge.err") -lt 400 ]] || fail "3 MB token: a $(wc -c <"$tmp/huge.err")-byte message"

# A directory is no script (it used to run as an empty one and pass).
timeout 60 "$game" --headless --data-dir "$data" --script "$tmp" 2>"$tmp/dir.err"
rc=$?
[[ $rc -eq 2 ]] || fail "directory as the script: exit $rc, expected 2"
grep -qF "is a directory" "$tmp/dir.err" || fail "directory as the script: $(cat "$tmp/dir.err")"

# A script file that cannot be read is a bad script too.
timeout 60 "$game" --headless --data-dir "$data" --script "$tmp/missing.script" 2>"$tmp/missing.err"
rc=$?
[[ $rc -eq 2 ]] || fail "missing script: exit $rc, expected 2"
grep -qF "missing.script" "$tmp/missing.err" || fail "missing script: no file name in: $(cat "$tmp/missing.err")"
echo ok

#!/usr/bin/env bash
# A data directory the game cannot write, or cannot even make, lets it run with one line on
# stderr, and what was stored before is still there afterwards; a missing one is made.
# Root ignores permissions, so as root the read-only run drops to nobody (or the directory is
# made immutable when that is not possible).
set -u
game=$(realpath "$1")
tmp=$(mktemp -d)
chmod 755 "$tmp"
immutable=
cleanup() {
    [[ -n $immutable ]] && chattr -i "$immutable" 2>/dev/null
    chmod -R u+w "$tmp" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

mkdir "$tmp/out" "$tmp/home"
chmod 777 "$tmp/out" "$tmp/home"
printf 'until scene_loaded scene=SceneMain within 10\nclick SoundButton\nframes 2\nquit\n' >"$tmp/tap.script"
printf 'until scene_loaded scene=SceneMain within 10\nframes 2\nquit\n' >"$tmp/look.script"
chmod 644 "$tmp"/*.script

# play NAME DATA_DIR SCRIPT [runner...]: trace in $tmp/out/NAME.jsonl, stderr in $tmp/out/NAME.err, status in $rc.
play() {
    local name=$1 dir=$2 script=$3
    shift 3
    timeout 120 "$@" env HOME="$tmp/home" "$game" --headless --network off --seed 1 \
        --data-dir "$dir" --script "$tmp/$script.script" --trace "$tmp/out/$name.jsonl" 2>"$tmp/out/$name.err"
    rc=$?
}
lines() { grep -c '' "$1"; }
# The sound button's last label in a trace: SOUND OFF means the stored "soundplay" is 1.
sound_label() { grep -o '"text":"SOUND O[NF]*"' "$1" | tail -n 1 | sed 's/.*"SOUND/SOUND/; s/"$//'; }

stored='{"version":1,"values":{"score":{"type":"int64","value":"42"},"soundplay":{"type":"int","value":1}}}'

# --- read-only, holding stored settings ---
ro=$tmp/ro
mkdir "$ro"
printf '%s\n' "$stored" >"$ro/settings.json"
cp "$ro/settings.json" "$tmp/stored.json"
runner=()
if [[ $(id -u) -ne 0 ]]; then
    chmod 555 "$ro"
elif setpriv --reuid=65534 --regid=65534 --clear-groups "$game" --help >/dev/null 2>&1; then
    chmod 555 "$ro"
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
elif chattr +i "$ro" 2>/dev/null; then
    immutable=$ro
else
    echo "SKIPPED the read-only case: running as root with no way to drop privileges or make a file immutable"
    ro=
fi
if [[ -n $ro ]]; then
    play ro "$ro" tap "${runner[@]}"
    [[ $rc -eq 0 ]] || fail "read-only data directory: exit $rc: $(cat "$tmp/out/ro.err")"
    [[ $(lines "$tmp/out/ro.err") -eq 1 ]] || fail "read-only: expected one line on stderr, got: $(cat "$tmp/out/ro.err")"
    grep -q "settings: not saved" "$tmp/out/ro.err" || fail "read-only: unexpected message: $(cat "$tmp/out/ro.err")"
    grep -q '"object":"BestScore".*"text":"Best score\\n42"' "$tmp/out/ro.jsonl" || fail "read-only: the stored score was not shown"
    grep -q '"event":"settings_write".*"key":"soundplay".*"value":0' "$tmp/out/ro.jsonl" ||
        fail "read-only: the tap did not change the sound setting in memory"
    [[ $(sound_label "$tmp/out/ro.jsonl") == "SOUND ON" ]] || fail "read-only: the button did not follow the tap"
    cmp -s "$ro/settings.json" "$tmp/stored.json" || fail "read-only: the stored file changed"
    [[ $(ls -A "$ro") == settings.json ]] || fail "read-only: files appeared: $(ls -A "$ro")"
    [[ -n $immutable ]] && chattr -i "$immutable" && immutable=
    chmod 755 "$ro"
    play ro_after "$ro" look
    [[ $rc -eq 0 && ! -s $tmp/out/ro_after.err ]] || fail "writable again: exit $rc: $(cat "$tmp/out/ro_after.err")"
    [[ $(sound_label "$tmp/out/ro_after.jsonl") == "SOUND OFF" ]] || fail "writable again: the stored sound setting was lost"
    grep -q '"object":"BestScore".*"text":"Best score\\n42"' "$tmp/out/ro_after.jsonl" || fail "writable again: the stored score was lost"
fi

# --- cannot be made: its parent is a regular file ---
printf 'keep me' >"$tmp/plain"
play blocked "$tmp/plain/data" tap
[[ $rc -eq 0 ]] || fail "unmakeable data directory: exit $rc: $(cat "$tmp/out/blocked.err")"
[[ $(lines "$tmp/out/blocked.err") -eq 1 ]] || fail "unmakeable: expected one line on stderr, got: $(cat "$tmp/out/blocked.err")"
grep -q "cannot create the data directory" "$tmp/out/blocked.err" || fail "unmakeable: unexpected message: $(cat "$tmp/out/blocked.err")"
[[ $(sound_label "$tmp/out/blocked.jsonl") == "SOUND OFF" ]] || fail "unmakeable: the tap did not turn the sound off"
[[ $(cat "$tmp/plain") == "keep me" ]] || fail "unmakeable: the file in the way changed"

# --- missing: made on first use, and what the tap stored is there next time ---
play fresh "$tmp/new/deeper" tap
[[ $rc -eq 0 && ! -s $tmp/out/fresh.err ]] || fail "missing data directory: exit $rc: $(cat "$tmp/out/fresh.err")"
[[ -f $tmp/new/deeper/settings.json ]] || fail "missing: no settings file was made"
play fresh_after "$tmp/new/deeper" look
[[ $(sound_label "$tmp/out/fresh_after.jsonl") == "SOUND OFF" ]] || fail "missing: the tap's setting was not kept"
echo "ok"

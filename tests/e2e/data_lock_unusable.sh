#!/usr/bin/env bash
# A data.lock that cannot be taken (a directory, a symbolic link, a FIFO, a file the player may
# not open) means another game may hold the directory: the game reads what is stored, says once
# that it runs without saving, and writes nothing, neither the settings nor a temporary file, nor
# does it tidy what another game's save may still be using. Once the lock file is usable again,
# the next game saves and tidies as before.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/trace_lib.bash"
chmod 755 "$tmp"

tap='until scene_loaded scene=SceneMain mode=single within 10
click SoundButton
frames 2
quit'
stored='{"version":1,"values":{"score":{"type":"int64","value":"42"},"soundplay":{"type":"int","value":1}}}'

# play NAME [runner...]: the sound tapped on $data, as the runner; status in $rc.
play() {
    local name=$1
    shift
    printf '%s\n' "$tap" >"$tmp/$name.script"
    chmod 644 "$tmp/$name.script"
    : >"$tmp/$name.jsonl"
    chmod 666 "$tmp/$name.jsonl"
    timeout 60 "$@" env HOME="$tmp" "$game" --headless --seed 1 --network off --data-dir "$data" \
        --script "$tmp/$name.script" --trace "$tmp/$name.jsonl" 2>"$tmp/$name.err"
    rc=$?
    trace=$tmp/$name.jsonl
}
fresh() {
    rm -rf "$data" && mkdir -p "$data"
    printf '%s\n' "$stored" >"$data/settings.json"
    cp "$data/settings.json" "$tmp/stored.json"
    # What a save killed before its rename leaves; only the directory's writer may remove it.
    printf 'half' >"$data/settings.json.tmp-99999-1"
}
expect_unsaved() {  # NAME: one line, the stored best shown, the file and the leftover untouched
    [[ $rc -eq 0 ]] || fail "$1: exit $rc: $(cat "$tmp/$1.err")"
    [[ $(grep -c '' "$tmp/$1.err") -eq 1 ]] || fail "$1: expected one line, got: $(cat "$tmp/$1.err")"
    grep -q "cannot lock the data directory .*; this game runs without saving" "$tmp/$1.err" ||
        fail "$1: unexpected message: $(cat "$tmp/$1.err")"
    expect_some text object=BestScore 'text=Best score\n42'
    expect_some settings_write key=soundplay value=0
    cmp -s "$data/settings.json" "$tmp/stored.json" || fail "$1: the stored settings changed: $(cat "$data/settings.json")"
    [[ -e $data/settings.json.tmp-99999-1 ]] || fail "$1: another game's temporary file was removed"
    local extra
    extra=$(ls -A "$data" | grep -vxE 'settings.json|settings.json.tmp-99999-1|data.lock')
    [[ -z $extra ]] || fail "$1: files appeared: $extra"
}

fresh
mkdir "$data/data.lock"
play directory
expect_unsaved directory

fresh
printf 'not a lock\n' >"$tmp/elsewhere"
ln -s "$tmp/elsewhere" "$data/data.lock"
play symlink
expect_unsaved symlink
[[ $(cat "$tmp/elsewhere") == 'not a lock' ]] || fail "symlink: the link's target was written"

fresh
mkfifo "$data/data.lock"
play fifo
expect_unsaved fifo

# Mode 000 for the player: as root the game runs as nobody, who then owns the directory.
runner=()
if [[ $(id -u) -eq 0 ]]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null &&
        runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [[ $(id -u) -ne 0 || ${#runner[@]} -gt 0 ]]; then
    fresh
    : >"$data/data.lock"
    chmod 000 "$data/data.lock"
    [[ ${#runner[@]} -gt 0 ]] && chown -R 65534:65534 "$data"
    play closed "${runner[@]}"
    expect_unsaved closed
else
    echo "SKIPPED the mode 000 case: running as root with no way to drop privileges"
fi

# Usable again: saved, and the leftover tidied.
fresh
play usable
[[ $rc -eq 0 && ! -s $tmp/usable.err ]] || fail "usable: exit $rc: $(cat "$tmp/usable.err")"
tr -d ' \n' <"$data/settings.json" | grep -q '"soundplay":{"type":"int","value":0}' ||
    fail "usable: the tap was not saved: $(cat "$data/settings.json")"
[[ ! -e $data/settings.json.tmp-99999-1 ]] || fail "usable: the leftover temporary file stayed"
echo ok

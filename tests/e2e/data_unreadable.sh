#!/usr/bin/env bash
# Stored files that cannot be read are not bad content: they stay where they are, the session
# runs without saving over them, and one line says so. Special files in their place neither hang
# nor crash the game. Bad input on the command line fails before the data directory is touched.
# The permission cases run as another user (nobody), which needs root (or to be someone else
# already); they are skipped with a line otherwise.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/trace_lib.bash"
chmod 755 "$tmp"

menu='until scene_loaded scene=SceneMain mode=single within 10'
tap="$menu
click SoundButton
frames 2
quit"
# Signs in, which reports the best score to the leaderboard and, when that is saved, shows it.
signin="$menu
wait 0.3
click LeaderboardButton
wait 0.3
click SignInButton"
report="$signin
until social what=report within 3
wait 0.3"
board="$signin
until social what=leaderboard within 3
wait 0.3
quit"
stored='{"version":1,"values":{"score":{"type":"int64","value":"42"},"soundplay":{"type":"int","value":1}}}'
scores='{"version":1,"boards":{"CgkI8uWp3bIcEAIQAQ":{"ann":"50","bob":"7"}}}'

# play NAME SCRIPT [runner...]: the game on $data (or $dir) as the runner, status in $rc.
play() {
    local name=$1 text=$2
    shift 2
    printf '%s\n' "$text" >"$tmp/$name.script"
    chmod 644 "$tmp/$name.script"
    : >"$tmp/$name.jsonl"
    chmod 666 "$tmp/$name.jsonl"
    timeout 60 "$@" env HOME="$tmp" "$game" --headless --seed 1 --data-dir "${dir:-$data}" \
        --script "$tmp/$name.script" --trace "$tmp/$name.jsonl" 2>"$tmp/$name.err"
    rc=$?
    trace=$tmp/$name.jsonl
}
one_line() {  # NAME PATTERN: exit 0 and exactly one line on stderr (besides the stand-in game
    # services' own chatter), matching
    [[ $rc -eq 0 ]] || fail "$1: exit $rc: $(cat "$tmp/$1.err")"
    grep -v '^\[game services\]' "$tmp/$1.err" >"$tmp/$1.said"
    [[ $(grep -c '' "$tmp/$1.said") -eq 1 ]] || fail "$1: expected one line, got: $(cat "$tmp/$1.err")"
    grep -q -- "$2" "$tmp/$1.said" || fail "$1: no '$2' in: $(cat "$tmp/$1.err")"
}
fresh() { rm -rf "$data" && mkdir -p "$data"; }
nothing_kept() { ! ls "$data" | grep -q corrupt || fail "$1: a file was kept aside: $(ls "$data")"; }

# --- Special files as the stored files ---
fresh
mkfifo "$data/settings.json"
play fifo "$tap"
one_line fifo "settings: cannot read .*not a regular file"
[[ -p $data/settings.json ]] || fail "fifo: the FIFO was moved"
nothing_kept fifo
for dev in /dev/zero /dev/urandom; do
    fresh
    ln -s "$dev" "$data/settings.json"
    play zero "$tap"
    one_line zero "not a regular file"
    [[ $(readlink "$data/settings.json") == "$dev" ]] || fail "$dev: the link was moved"
done
fresh
printf '%s\n' "$stored" >"$data/settings.json"
mkfifo "$data/leaderboard.json"
play fifo_board "$report
quit"
one_line fifo_board "leaderboard: cannot read .*not a regular file"
[[ $(count social what=report ok=false) -eq 1 ]] || fail "fifo_board: the report did not fail"
[[ -p $data/leaderboard.json ]] || fail "fifo_board: the FIFO was moved"

# --- One bad leaderboard entry costs that entry only ---
fresh
printf '%s\n' "$stored" >"$data/settings.json"
# A 100,000-character name is held to the 32 characters a name may have at sign-in.
huge=$(head -c 100000 /dev/zero | tr '\0' n)
printf '{"version":1,"boards":{"CgkI8uWp3bIcEAIQAQ":{"ann":"50","bob":7,"":"3","%s":"60"}}}\n' "$huge" >"$data/leaderboard.json"
play entries "$board"
one_line entries "leaderboard: .*3 bad entries: .*no usable name.*dropped 'bob'.*cut the name 'nnn"
grep -q '"object":"LeaderboardScore2_ann".*"text":"50"' "$trace" || fail "entries: ann's score is not on the board"
grep -q "\"object\":\"LeaderboardScore1_$(head -c 32 /dev/zero | tr '\0' n)\".*\"text\":\"60\"" "$trace" ||
    fail "entries: the long name's row is not there, cut to 32 characters"
[[ $(wc -c <"$tmp/entries.err") -lt 2000 ]] || fail "entries: the warning quotes the whole name"
tr -d ' \n' <"$data/leaderboard.json" | grep -q '"ann":"50"' || fail "entries: ann's score is gone from the file"
nothing_kept entries

# --- Command-line faults come before the data directory ---
fresh
printf 'not json' >"$data/settings.json"
timeout 60 "$game" --headless --data-dir "$data" --script "$tmp/nonexistent.script" 2>"$tmp/noscript.err"
rc=$?
[[ $rc -eq 2 ]] || fail "missing script: exit $rc"
[[ $(cat "$data/settings.json") == "not json" && $(ls -A "$data") == settings.json ]] ||
    fail "missing script: the data directory was touched: $(ls -A "$data")"

# --- As another user ---
runner=()
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIPPED the cases of a file owned by someone else: they need root to make one"
elif setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    echo "SKIPPED the cases of a file owned by someone else: cannot drop privileges"
fi
if ((${#runner[@]})); then
    # A settings file a root run left 0600: the player's score is not moved aside.
    fresh
    chown 65534:65534 "$data"
    printf '%s\n' "$stored" >"$data/settings.json"
    chmod 600 "$data/settings.json"
    play root_settings "$tap" "${runner[@]}"
    one_line root_settings "settings: cannot read .*Permission denied.*not be saved"
    [[ $(cat "$data/settings.json") == "$stored" ]] || fail "root_settings: the file changed"
    nothing_kept root_settings

    # The same for the leaderboard: other players' scores stay.
    fresh
    chown 65534:65534 "$data"
    printf '%s\n' "$stored" >"$data/settings.json"
    chown 65534:65534 "$data/settings.json"
    printf '%s\n' "$scores" >"$data/leaderboard.json"
    chmod 600 "$data/leaderboard.json"
    play root_board "$report
quit" "${runner[@]}"
    one_line root_board "leaderboard: cannot read .*Permission denied"
    [[ $(cat "$data/leaderboard.json") == "$scores" ]] || fail "root_board: the file changed"
    nothing_kept root_board

    # A directory with mode 000 is said as it is.
    fresh
    chown 65534:65534 "$data"
    chmod 000 "$data"
    play closed "$tap" "${runner[@]}"
    one_line closed "Permission denied"
    ! grep -q "too many kept files" "$tmp/closed.err" || fail "closed: $(cat "$tmp/closed.err")"
    chmod 755 "$data"

    # A directory that can be written but not read (so not synced): the change is saved, and
    # said to be, with the doubt about a power cut; the leaderboard's report succeeds.
    fresh
    printf '%s\n' "$stored" >"$data/settings.json"
    chown -R 65534:65534 "$data"
    chmod 300 "$data"
    play unsynced "$signin
until social what=leaderboard within 3
wait 0.3
click LeaderboardCloseButton
wait 0.3
click SoundButton
frames 2
quit" "${runner[@]}"
    [[ $rc -eq 0 ]] || fail "unsynced: exit $rc: $(cat "$tmp/unsynced.err")"
    ! grep -q "not saved" "$tmp/unsynced.err" || fail "unsynced: said 'not saved': $(cat "$tmp/unsynced.err")"
    grep -q "settings: saved, but cannot open the directory" "$tmp/unsynced.err" || fail "unsynced: $(cat "$tmp/unsynced.err")"
    [[ $(count social what=report ok=true) -eq 1 ]] || fail "unsynced: the report said it failed"
    chmod 755 "$data"
    tr -d ' \n' <"$data/settings.json" | grep -q '"soundplay":{"type":"int","value":0}' ||
        fail "unsynced: the change is not in the file: $(cat "$data/settings.json")"
    grep -q '"42"' "$data/leaderboard.json" || fail "unsynced: the reported score is not in the file"
fi

# --- A stored value of the wrong type is said once, not at every scene ---
fresh
printf '%s\n' '{"version":1,"values":{"soundplay":{"type":"string","value":"1"}}}' >"$data/settings.json"
play wrong_type "$(cat "$(dirname "$0")/../reliability/sound_and_score.script")"
one_line wrong_type "'soundplay' holds string"
echo ok

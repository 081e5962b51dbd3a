#!/usr/bin/env bash
# The WebAssembly build plays the very same game as the desktop one: for several seeds, the
# autoplayer's whole trace (every catch, block, score and saved setting) is byte-identical.
# Usage: same_trace.sh DESKTOP_GAME OTHER_GAME
set -u
desktop=$1 other=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for seed in 1 7 23 101; do
    for which in desktop other; do
        timeout 300 "${!which}" --headless --autoplay --seed "$seed" --max-frames 5400 \
            --data-dir "$tmp/data-$which-$seed" --trace "$tmp/$which-$seed.jsonl" 2>"$tmp/$which-$seed.err" ||
            { echo "FAIL: $which game, seed $seed, exited $?: $(head -3 "$tmp/$which-$seed.err")"; status=1; }
    done
    # A trace that stopped early would still compare equal to nothing much.
    catches=$(grep -c '"name":"StageCount"' "$tmp/desktop-$seed.jsonl")
    [[ $catches -ge 3 ]] || { echo "FAIL: seed $seed: the autoplayer got nowhere ($catches catches)"; status=1; }
    cmp -s "$tmp/desktop-$seed.jsonl" "$tmp/other-$seed.jsonl" || {
        echo "FAIL: seed $seed: the traces differ:"
        diff "$tmp/desktop-$seed.jsonl" "$tmp/other-$seed.jsonl" | head -6
        status=1
    }
done
[[ $status -eq 0 ]] && echo ok
exit $status

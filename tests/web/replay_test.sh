#!/usr/bin/env bash
# A run played by touch in headless Chromium is kept as a replay in the page's data directory;
# pulled out, it plays back natively and under node to the same stage, with the same stretches
# the page placed, frame for frame; the page plays it back too, and the three write one trace.
# Usage: replay_test.sh SITE_DIR DESKTOP_GAME NODE_GAME OUT_DIR
set -u
site=$1 desktop=$2 node_game=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -f "$out/run.json"
"$here/page_test.sh" "$site" "$out" replay_test.mjs || exit 1

status=0
stages=$(cat "$out/stages.txt")
for which in desktop node_game; do
    timeout 300 "${!which}" --headless --replay "$out/run.json" --trace "$out/$which.jsonl" 2>"$out/$which.err"
    rc=$?
    [[ $rc -eq 0 ]] || { echo "FAIL: $which replayed it with status $rc: $(cat "$out/$which.err")"; status=1; continue; }
    grep -q "\"event\":\"replay\".*\"matches\":true.*\"stages\":$stages," "$out/$which.jsonl" ||
        { echo "FAIL: $which: $(grep '"event":"replay"' "$out/$which.jsonl") (the page's run reached $stages)"; status=1; }
    echo "ok   $which replays the page's run to stage $stages"
done
cmp -s "$out/desktop.jsonl" "$out/node_game.jsonl" || {
    echo "FAIL: the desktop and node replays differ: $(diff "$out/desktop.jsonl" "$out/node_game.jsonl" | head -4)"
    status=1
}
# The page watched it in real time and kept the result up a while after; up to the run's last
# frame its trace is the desktop's, byte for byte.
last=$(($(grep -o '"start":{"accumulator":[^,]*,"frame":[0-9]*' "$out/run.json" | grep -o '[0-9]*$') +
    $(grep -o '"frames":[0-9]*' "$out/run.json" | cut -d: -f2)))
run_part() { awk -v hi="$last" '{ match($0, /"frame":[0-9]+/); if (substr($0, RSTART + 8, RLENGTH - 8) + 0 < hi) print }' "$1"; }
cmp -s <(run_part "$out/desktop.jsonl") <(run_part "$out/browser.jsonl") || {
    echo "FAIL: the desktop and browser replays differ: $(diff <(run_part "$out/desktop.jsonl") <(run_part "$out/browser.jsonl") | head -4)"
    status=1
}
[[ $(run_part "$out/browser.jsonl" | wc -l) -ge 20 ]] || { echo "FAIL: too little of the browser's replay to compare"; status=1; }
[[ $status -eq 0 ]] && echo "ok   the desktop, node and browser replays write one trace, byte for byte"
# What the page placed, where and when, is what the replay placed (read as numbers: the page's
# trace went through JavaScript's JSON).
lo=$(($(grep -o '"start":{"accumulator":[^,]*,"frame":[0-9]*' "$out/run.json" | grep -o '[0-9]*$') + 1))
hi=$((lo + $(grep -o '"frames":[0-9]*' "$out/run.json" | cut -d: -f2) - 1))
python3 - "$out/page.jsonl" "$out/desktop.jsonl" "$lo" "$hi" <<'PY' || status=1
import json, sys
def placed(path, lo, hi):
    out = []
    for text in open(path):
        e = json.loads(text)
        if not lo <= e["frame"] <= hi: continue
        if e["event"] in ("point", "block") and e.get("what") == "placed":
            out.append((e["frame"], e["event"], float(e["x"]), float(e["y"])))
        if e["event"] == "background":
            out.append((e["frame"], "background", float(e["r"]), float(e["g"]), float(e["b"])))
    return out
page, replay = placed(sys.argv[1], int(sys.argv[3]), int(sys.argv[4])), placed(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
if page != replay or len(page) < 3:
    print("FAIL: the replay placed other stretches than the page (%d and %d): %s" % (len(page), len(replay),
          [p for p in zip(page, replay) if p[0] != p[1]][:2]))
    sys.exit(1)
PY
[[ $status -eq 0 ]] && echo "ok   the replay placed what the page placed, frame for frame"
exit $status

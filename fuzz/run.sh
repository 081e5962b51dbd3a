#!/usr/bin/env bash
# One short fuzz run for the test suite: the seed corpus is only read; new inputs and any crash
# go to a temporary folder, and a crashing input is printed (base64) so it can join the corpus.
# Usage: run.sh FUZZER SEED_DIR SECONDS DICT [LIBFUZZER FLAGS...]
set -u
fuzzer=$1 seeds=$2 seconds=$3 dict=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/")
[[ -f $dict ]] && args+=(-dict="$dict")
args+=("$@")
"$fuzzer" "${args[@]}" "$work/corpus" "$seeds" >"$work/log" 2>&1
rc=$?
if [[ $rc -ne 0 ]]; then
  echo "FAIL: $(basename "$fuzzer") exited $rc"
  grep -v '^upswing: \|^\[warn\]' "$work/log" | tail -n 80
  for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*; do
    [[ -f $f ]] || continue
    echo "input $(basename "$f") (base64):"
    base64 "$f"
  done
  exit 1
fi
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$work/log"
echo "ok"

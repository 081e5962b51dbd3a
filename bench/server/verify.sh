#!/usr/bin/env bash
# Verification of a 50-stage run against a plain headless replay of it (the floor), in one run:
# min and median CPU per run over the repetitions, the ratio, and the load average beside them.
# Usage: bench/server/verify.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
build=${1:?usage: verify.sh BUILD_DIR [REPETITIONS]}
reps=${2:-7}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/server_bench" --benchmark_repetitions="$reps" --benchmark_format=json >"$out"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
cpu = {}
for b in runs:
    cpu.setdefault(b["run_name"].split("/")[0], []).append(b["cpu_time"])  # ms per run
for name, xs in cpu.items():
    print(f"{name}: CPU per run min {min(xs):.1f} ms, median {statistics.median(xs):.1f} ms ({len(xs)} repetitions)")
v, f = cpu["BM_Verify"], cpu["BM_PlainReplay"]
print(f"verification / plain replay: min {min(v) / min(f):.3f}, median {statistics.median(v) / statistics.median(f):.3f}")
print(f"verifications per second per core (median): {1000 / statistics.median(v):.1f}")
PY

#!/usr/bin/env bash
# Builds the browser version, serves it on a free port of 127.0.0.1 and measures its budgets.
# Usage: bench/web/budgets.sh [SECONDS_OF_AUTOPLAY] [LOAD_RUNS] (0 seconds: the loads alone)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/test-deps.sh >/dev/null  # puppeteer-core and Chromium
scripts/web/build.sh browser >/dev/null 2>&1 || { echo 'error: the browser build failed (scripts/web/build.sh browser)' >&2; exit 1; }
out=$(mktemp)
scripts/web/serve.py build/web 0 >"$out" &
server=$!
trap 'kill $server; rm -f "$out"' EXIT
for _ in $(seq 50); do [[ -s $out ]] && break; sleep 0.1; done
echo "load: $(uptime | sed 's/.*load average: //')"
node bench/web/budgets.mjs "$(head -1 "$out")" "$@"
echo "load: $(uptime | sed 's/.*load average: //')"

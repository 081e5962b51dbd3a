#!/usr/bin/env bash
# Lighthouse's mobile audit (its default: a mid-range phone, simulated slow 4G and a 4x slower CPU)
# of the served browser build, in Debian's Chromium; prints the four category scores and what cost
# points. Lighthouse comes from npm into build/bench-tools, pinned by bench/web/package-lock.json.
# Usage: bench/web/lighthouse.sh [RUNS] (default 3; min and median of each score are printed).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-3}
[[ $runs =~ ^[1-9][0-9]?$ ]] || { echo "usage: $0 [RUNS, 1 to 99]" >&2; exit 2; }
scripts/web/test-deps.sh >/dev/null  # Chromium
tools=build/bench-tools
if ! cmp -s bench/web/package-lock.json "$tools/package-lock.json" ||
   [[ ! -f $tools/node_modules/lighthouse/package.json ]]; then
  mkdir -p "$tools"
  cp bench/web/package.json bench/web/package-lock.json "$tools/"
  (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "error: npm could not install lighthouse (bench/web/package-lock.json)" >&2; exit 1; }
fi
scripts/web/build.sh browser >/dev/null 2>&1 || { echo 'error: the browser build failed (scripts/web/build.sh browser)' >&2; exit 1; }
out=$(mktemp -d)
rm -f "$out/server.txt"
scripts/web/serve.py build/web 0 >"$out/server.txt" &
server=$!
trap 'kill $server; rm -rf "$out"' EXIT
for _ in $(seq 50); do [[ -s $out/server.txt ]] && break; sleep 0.1; done
url=$(head -1 "$out/server.txt")
echo "load: $(uptime | sed 's/.*load average: //')"
for i in $(seq "$runs"); do
  CHROME_PATH=/usr/bin/chromium node "$tools/node_modules/lighthouse/cli/index.js" "$url" --quiet \
    --output=json --output-path="$out/run$i.json" \
    --chrome-flags="--headless=new --no-sandbox --disable-dev-shm-usage --use-angle=swiftshader --enable-unsafe-swiftshader" ||
    { echo "error: lighthouse run $i failed" >&2; exit 1; }
done
echo "load: $(uptime | sed 's/.*load average: //')"
node bench/web/lighthouse_scores.mjs "$out"/run*.json

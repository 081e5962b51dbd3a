#!/usr/bin/env bash
# Makes the web build's phone screenshots in docs/ (loading, the installed app, sideways in play)
# in headless Chromium: builds the site, serves it on a free port of 127.0.0.1 and runs
# docs/make_web_screenshots.mjs. Usage: docs/make_web_screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web/test-deps.sh >/dev/null
scripts/web/build.sh browser >/dev/null
out=$(mktemp)
scripts/web/serve.py build/web 0 >"$out" &
server=$!
trap 'kill $server; rm -f "$out"' EXIT
for _ in $(seq 50); do [[ -s $out ]] && break; sleep 0.1; done
node docs/make_web_screenshots.mjs "$(head -1 "$out")" docs

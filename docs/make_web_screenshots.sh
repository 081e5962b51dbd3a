#!/usr/bin/env bash
# Makes the web build's phone screenshots in docs/ (loading, the app's own window, sideways in play)
# in Chromium: builds the site, serves it on a free port of 127.0.0.1, starts an X display of its
# own (Xvfb) for the app window, and runs docs/make_web_screenshots.mjs.
# Usage: docs/make_web_screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web/test-deps.sh >/dev/null
scripts/web/build.sh browser >/dev/null
command -v Xvfb >/dev/null && command -v import >/dev/null ||
  { echo "error: the app window needs Xvfb and ImageMagick's import (apt-get install xvfb imagemagick)" >&2; exit 1; }
out=$(mktemp) displays=$(mktemp)
scripts/web/serve.py build/web 0 >"$out" &
server=$!
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displays" 2>/dev/null &
xvfb=$!
trap 'kill $server $xvfb; rm -f "$out" "$displays"' EXIT
for _ in $(seq 50); do [[ -s $out && -s $displays ]] && break; sleep 0.1; done
node docs/make_web_screenshots.mjs "$(head -1 "$out")" docs ":$(head -1 "$displays")"

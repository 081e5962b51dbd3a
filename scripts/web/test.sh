#!/usr/bin/env bash
# The WebAssembly builds' tests: the node build runs the end-to-end scripts and compares its traces
# with the desktop build's (DESKTOP_GAME, built from the same commit), and the browser build is
# played in headless Chromium. Usage: test.sh DESKTOP_GAME
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=$(realpath "${1:?usage: test.sh DESKTOP_GAME}")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
echo "== build/web-node"
scripts/web/build.sh node -DUPSWING_DESKTOP_GAME="$desktop"
(cd build/web-node && ctest --output-on-failure -j "$jobs" --timeout 600) || status=1
echo "== build/web-browser"
scripts/web/build.sh browser
(cd build/web-browser && ctest --output-on-failure --timeout 900) || status=1
exit $status

#!/usr/bin/env bash
# The WebAssembly builds' tests: the node build runs the end-to-end scripts and compares its traces
# with the desktop build's (DESKTOP_GAME, built from the same commit), and the browser build is
# played in headless Chromium. Both come from one build (build/wasm). Usage: test.sh DESKTOP_GAME
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=$(realpath "${1:?usage: test.sh DESKTOP_GAME}")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
echo "== build/wasm"
scripts/web/test-deps.sh
scripts/web/build.sh all -DUPSWING_DESKTOP_GAME="$desktop"
# The node tests side by side, then the browser tests side by side (those whose timed checks need
# the machine to themselves say so with RUN_SERIAL).
(cd build/wasm && ctest --output-on-failure -j "$jobs" --timeout 600 -L node) || status=1
(cd build/wasm && ctest --output-on-failure -j "$jobs" --timeout 900 -L browser) || status=1
exit $status

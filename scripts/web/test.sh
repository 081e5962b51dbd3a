#!/usr/bin/env bash
# The WebAssembly builds' tests: the node build runs the end-to-end scripts and compares its traces
# with the desktop build's (DESKTOP_GAME, built from the same commit), and the browser build is
# played in headless Chromium. Both come from one build (build/wasm).
# Usage: test.sh DESKTOP_GAME [all|build|shared|alone]
#   all     everything below, in that order (the default)
#   build   the libraries and build/wasm
#   shared  the node tests and the browser tests that may share the machine with other work
#   alone   the browser tests whose timed checks need the machine to themselves (label `alone`)
# ./test runs `shared` beside the sanitizer suite, and `alone` once that is done.
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=$(realpath "${1:?usage: test.sh DESKTOP_GAME [all|build|shared|alone]}")
what=${2:-all}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
case $what in all | build | shared | alone) ;; *)
  echo "usage: $0 DESKTOP_GAME [all|build|shared|alone]" >&2
  exit 2
  ;;
esac
if [[ $what == all || $what == build ]]; then
  echo "== build/wasm"
  scripts/web/test-deps.sh
  scripts/web/build.sh all -DUPSWING_DESKTOP_GAME="$desktop" || exit 1
fi
if [[ $what == all || $what == shared ]]; then
  # The node tests side by side, then the browser tests all at once: a browser test mostly waits on
  # the page's own clock and timers (web.storage: 123 s of wall time for 12 s of CPU), so running
  # them together is what makes the phase short.
  echo "== WebAssembly tests (node, browser)"
  (cd build/wasm && ctest --output-on-failure -j "$jobs" --timeout 600 -L node) || status=1
  (cd build/wasm && ctest --output-on-failure -j 16 --timeout 900 -L browser -LE alone) || status=1
fi
if [[ $what == all || $what == alone ]]; then
  echo "== WebAssembly tests (browser, alone)"
  (cd build/wasm && ctest --output-on-failure --timeout 900 -L alone) || status=1
fi
exit $status

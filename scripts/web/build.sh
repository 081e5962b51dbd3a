#!/usr/bin/env bash
# Builds the WebAssembly game: `build.sh browser` writes the page into build/web (built in
# build/web-browser), `build.sh node` builds build/web-node/upswing.js, the headless game the tests
# run under node. Installs and builds what is missing first.
set -euo pipefail
cd "$(dirname "$0")/../.."
host=${1:-browser}
shift $(($# > 0 ? 1 : 0))  # the rest are CMake options
case $host in
  browser) dir=build/web-browser ;;
  node) dir=build/web-node ;;
  *) echo "usage: $0 [browser|node]" >&2; exit 2 ;;
esac
scripts/web/deps.sh
scripts/web/libs.sh
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$PWD/build/web-libs/prefix
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DUPSWING_WEB_HOST="$host" \
  -DUPSWING_SITE_DIR="$PWD/build/web" -DUPSWING_TESTS=OFF -DUPSWING_BENCH=OFF -DUPSWING_PCH=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"

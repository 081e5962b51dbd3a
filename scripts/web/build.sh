#!/usr/bin/env bash
# Builds the WebAssembly game in build/wasm: `build.sh browser` lays the site out in build/web,
# `build.sh node` builds build/wasm/node/upswing.js, the headless game the tests run under node,
# `build.sh all` both (they share every object but the host's platform files). Installs and
# builds what is missing first.
set -euo pipefail
cd "$(dirname "$0")/../.."
what=${1:-browser}
shift $(($# > 0 ? 1 : 0))  # the rest are CMake options
case $what in
  browser) targets=(upswing_site) ;;
  node) targets=(upswing_node charconv_check) ;;
  all) targets=(all) ;;
  *) echo "usage: $0 [browser|node|all] [CMAKE_OPTION...]" >&2; exit 2 ;;
esac
scripts/web/deps.sh
prefix=$(scripts/web/libs.sh)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
dir=build/wasm
# A build configured against another prefix found its libraries there, and CMake keeps what it
# found: its cache starts afresh (the objects stay; only what changed is built again).
if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx "CMAKE_PREFIX_PATH:[A-Z]*=$prefix" "$dir/CMakeCache.txt"; then
  rm "$dir/CMakeCache.txt"
fi
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DUPSWING_SITE_DIR="$PWD/build/web" -DUPSWING_TESTS=OFF -DUPSWING_BENCH=OFF -DUPSWING_PCH=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "${targets[@]}"

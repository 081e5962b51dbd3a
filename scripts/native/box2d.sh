#!/usr/bin/env bash
# Builds Box2D for the desktop from Debian's source package into build/native-libs/prefix, once
# (its stamp holds the options and the compiler), as the web build does for its own. Two changes
# against Debian's binary package: a static library, and the profiling timers compiled out. Box2D's
# step reads the clock about 17 times for its profile, which the game never reads; the portable
# branch of b2_timer.cpp, the one the web build gets, does nothing. The simulation is the same code.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD/build/native-libs
prefix=$root/prefix
stamp=$prefix/.stamp-box2d
options=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_INSTALL_LIBDIR=lib
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF)
want="$(g++ --version | sed -n 1p) no-profile-timer ${options[*]}"
mkdir -p "$root"
exec 9>"$root/.lock"
flock 9  # two builds at once would write one prefix
[[ -f $stamp && $(cat "$stamp") == "$want" ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else sudo=(no_root); fi
no_root() { echo "error: need root or sudo to run: $*" >&2; return 1; }
apt_retry() {  # the dpkg lock may be held by another install for a while
  local i
  for i in 1 2 3 4 5 6; do DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "$@" && return 0; sleep 10; done
  return 1
}
source scripts/debian-source.sh
ensure_deb_src
src=$root/src/box2d
fetch_source box2d "$src"
timer=$src/tree/src/common/b2_timer.cpp
sed -i 's@^#elif defined(__linux__) || defined (__APPLE__)$@#elif 0  // upswing: no profiling clock@' "$timer"
grep -q '^#elif 0  // upswing: no profiling clock$' "$timer" ||
  { echo "error: $timer is not the file this script knows; its timers were not compiled out" >&2; exit 1; }

echo "== building Box2D from Debian's source (profiling timers compiled out)"
log=$root/build-box2d.log
rm -rf "$root/build" "$prefix"
{ cmake -S "$src/tree" -B "$root/build" -G Ninja -Wno-dev -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" &&
  cmake --build "$root/build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" &&
  cmake --install "$root/build"; } >"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
rm -rf "$root/build" "$src"
echo "$want" >"$stamp"

#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType, Box2D and nlohmann-json for WebAssembly
# from Debian's source packages into one prefix, build/web-libs/prefix. Each is built once: its stamp
# in the prefix holds the options it was built with and emcc's version.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD/build/web-libs
prefix=$root/prefix
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# sed reads to the end: head would close the pipe early and emcc dies of the broken pipe
emcc_version=$(emcc --version | sed -n 1p)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$root/src" "$prefix"
source scripts/debian-source.sh

# A library's configure step runs each of its checks as a small emcc build, about a second each:
# SDL2's 160 take most of its build. Their answers depend only on emcc and the library's source, so
# they are kept in scripts/web/checks/PKG.cmake, keyed by both, and given to CMake as its initial
# cache; with another emcc or source version the checks run again. UPSWING_WEB_SAVE_CHECKS=1 writes
# the file anew from a configure that ran them.
checks_dir=$PWD/scripts/web/checks

# checks_key PKG: emcc's version and the source package's version
checks_key() { echo "$emcc_version | $(cat "$root/src/$1/version" 2>/dev/null)"; }

# save_checks PKG: the check results of the configure just run, as an initial cache
save_checks() {
  local pkg=$1 cache=$root/build/$1/CMakeCache.txt
  local results
  results=$(sed -n 's/^\(HAVE_[A-Za-z0-9_]*\):INTERNAL=\(.*\)$/set(\1 "\2" CACHE INTERNAL "")/p' "$cache")
  [[ -n $results ]] || return 0
  mkdir -p "$checks_dir"
  { echo "# $(checks_key "$pkg")"
    echo "# Configure-check results of $pkg for emcc (scripts/web/libs.sh); regenerate, do not edit."
    echo "$results"
  } >"$checks_dir/$pkg.cmake"
}

# build PKG [cmake options]
build() {
  local pkg=$1; shift
  local stamp=$prefix/.stamp-$pkg want="$emcc_version $*"
  [[ -f $stamp && $(cat "$stamp") == "$want" ]] && return 0
  fetch_source "$pkg" "$root/src/$pkg"
  [[ -f $root/src/$pkg/version ]] ||
    basename "$(ls "$root/src/$pkg"/dl/*.dsc | head -1)" .dsc >"$root/src/$pkg/version"
  echo "== building $pkg for the web"
  rm -rf "$root/build/$pkg"
  local seed=() checks=$checks_dir/$pkg.cmake
  if [[ ${UPSWING_WEB_SAVE_CHECKS:-0} != 1 && -f $checks && $(sed -n 1p "$checks") == "# $(checks_key "$pkg")" ]]; then
    seed=(-C "$checks")
  fi
  emcmake cmake "${seed[@]}" -S "$root/src/$pkg/tree" -B "$root/build/$pkg" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$root/build-$pkg.log" 2>&1 || { tail -30 "$root/build-$pkg.log" >&2; exit 1; }
  [[ ${UPSWING_WEB_SAVE_CHECKS:-0} == 1 ]] && save_checks "$pkg"
  cmake --build "$root/build/$pkg" -j "$jobs" >>"$root/build-$pkg.log" 2>&1 &&
    cmake --install "$root/build/$pkg" >>"$root/build-$pkg.log" 2>&1 ||
    { tail -30 "$root/build-$pkg.log" >&2; exit 1; }
  rm -rf "$root/build/$pkg" "$root/src/$pkg"
  echo "$want" >"$stamp"
}

build libsdl2 -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build libsdl2-mixer -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
build libsdl2-image -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON

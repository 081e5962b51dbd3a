#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType, Box2D and nlohmann-json for WebAssembly
# from Debian's source packages into one prefix under build/web-libs, and prints the prefix's path.
# Each is built once: its stamp in the prefix holds the options it was built with and emcc's
# version. The prefix is named after the options of all of them, so checkouts that build with
# different options, sharing one build/web-libs, each keep their own and never rebuild each other's.
#
# The libraries are cut to what the game uses, for the page's download: SDL without the subsystems
# it never calls (joysticks, haptics, sensors, power, locale, URLs) and with its own character
# conversions instead of the C library's iconv, whose tables for East Asian encodings alone were
# 100 KB of the compressed wasm; FreeType with only the TrueType driver and the smooth rasteriser
# (freetype-modules.h); SDL_mixer, which only opens the device, without its Ogg decoder.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD/build/web-libs
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# sed reads to the end: head would close the pipe early and emcc dies of the broken pipe
emcc_version=$(emcc --version | sed -n 1p)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
freetype_modules=$PWD/scripts/web/freetype-modules.h

# Each library with its options, one a line: PKG [cmake options].
libraries=$(cat <<LIBS
libsdl2 -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_SYSTEM_ICONV=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON modules=$(sha256sum <"$freetype_modules" | cut -c1-12)
libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
libsdl2-mixer -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
libsdl2-image -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
LIBS
)
key=$(printf '%s\n%s\n' "$emcc_version" "$libraries" | sha256sum | cut -c1-12)
prefix=$root/prefix-$key
# Sources, build trees and logs of this set of options, apart from those of any other.
work=$root/work-$key
mkdir -p "$work" "$prefix"
source scripts/debian-source.sh

# Before FreeType is configured: its list of modules is a header of its source (docs/CUSTOMIZE).
prepare_freetype() {
  cp "$freetype_modules" "$1/include/freetype/config/ftmodule.h"
}

# A library's configure step runs each of its checks as a small emcc build, about a second each:
# SDL2's 160 took most of its build. Their answers depend only on emcc and the library's source, so
# they are kept in scripts/web/checks/PKG.cmake, keyed by both, and given to CMake as its initial
# cache; with another emcc or source version the checks run again. UPSWING_WEB_SAVE_CHECKS=1 writes
# the files anew from configures that ran them.
checks_dir=$PWD/scripts/web/checks

# checks_key PKG: emcc's version and the source package's version
checks_key() { echo "$emcc_version | $(cat "$work/src/$1/version" 2>/dev/null)"; }

# save_checks PKG: the check results of the configure just run, as an initial cache
save_checks() {
  local pkg=$1 results
  results=$(sed -n 's/^\(HAVE_[A-Za-z0-9_]*\):INTERNAL=\(.*\)$/set(\1 "\2" CACHE INTERNAL "")/p' \
    "$work/build/$pkg/CMakeCache.txt")
  [[ -n $results ]] || return 0
  mkdir -p "$checks_dir"
  { echo "# $(checks_key "$pkg")"
    echo "# Configure-check results of $pkg for emcc (scripts/web/libs.sh); regenerate, do not edit."
    echo "$results"
  } >"$checks_dir/$pkg.cmake"
}

# build PKG [cmake options] (a modules=... word only marks the stamp)
build() {
  local pkg=$1; shift
  local stamp=$prefix/.stamp-$pkg want="$emcc_version $*" tree=$work/src/$pkg/tree log=$work/build-$pkg.log
  [[ -f $stamp && $(cat "$stamp") == "$want" ]] && return 0
  local options=() option
  for option in "$@"; do [[ $option == modules=* ]] || options+=("$option"); done
  # A source tree left by an earlier build may have been changed for it: a fresh one.
  rm -rf "$work/src/$pkg"
  fetch_source "$pkg" "$work/src/$pkg"
  if declare -F "prepare_${pkg//-/_}" >/dev/null; then "prepare_${pkg//-/_}" "$tree"; fi
  basename "$(ls "$work/src/$pkg"/dl/*.dsc | head -1)" .dsc >"$work/src/$pkg/version"
  echo "== building $pkg for the web" >&2
  rm -rf "$work/build/$pkg"
  local seed=() checks=$checks_dir/$pkg.cmake
  if [[ ${UPSWING_WEB_SAVE_CHECKS:-0} != 1 && -f $checks && $(sed -n 1p "$checks") == "# $(checks_key "$pkg")" ]]; then
    seed=(-C "$checks")
  fi
  emcmake cmake "${seed[@]}" -S "$tree" -B "$work/build/$pkg" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "${options[@]}" >"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
  [[ ${UPSWING_WEB_SAVE_CHECKS:-0} != 1 ]] || save_checks "$pkg"
  cmake --build "$work/build/$pkg" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build/$pkg" >>"$log" 2>&1 || { tail -30 "$log" >&2; exit 1; }
  rm -rf "$work/build/$pkg" "$work/src/$pkg"
  echo "$want" >"$stamp"
}

# Builds that share build/web-libs take turns: one builds, the others then find its stamps.
exec 9>"$root/.lock"
flock 9
while read -r -u 3 pkg options; do
  # shellcheck disable=SC2086  # the options are words
  build "$pkg" $options
done 3<<<"$libraries"
echo "$prefix"

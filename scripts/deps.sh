#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; then builds Box2D from
# Debian's source once (scripts/native/box2d.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format-14 pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-dejavu-core libfontconfig-dev nlohmann-json3-dev dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev desktop-file-utils appstream
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql python3 wrk)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
install_missing() {
  echo "Installing missing packages: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else
    echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
  if ! command -v apt-get >/dev/null; then
    echo "error: apt-get not found; install these packages by hand: ${missing[*]}" >&2; exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q || { echo "error: apt-get update failed" >&2; exit 1; }
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    { echo "error: could not install: ${missing[*]}" >&2; exit 1; }
}
[[ ${#missing[@]} -eq 0 ]] || install_missing
exec scripts/native/box2d.sh

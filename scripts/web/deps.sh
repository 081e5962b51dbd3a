#!/usr/bin/env bash
# Installs what the browser build and its tests need, only what is missing: Debian's emscripten,
# chromium and fonttools, a deb-src entry so the libraries can be built from Debian's own sources,
# and puppeteer-core from npm into build/web-tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=(emscripten chromium fonttools dpkg-dev python3 fonts-dejavu-core cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some node packages carry their own npm.
command -v npm >/dev/null || missing+=(npm)
if [[ $(id -u) -eq 0 ]]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else sudo=(no_root); fi
no_root() { echo "error: need root or sudo to run: $*" >&2; return 1; }
export DEBIAN_FRONTEND=noninteractive
apt_retry() {  # the dpkg lock may be held by another install for a while
  local i
  for i in 1 2 3 4 5 6; do "${sudo[@]}" apt-get "$@" && return 0; sleep 10; done
  return 1
}
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  apt_retry update -q || { echo "error: apt-get update failed" >&2; exit 1; }
  apt_retry install -y -q --no-install-recommends "${missing[@]}" ||
    { echo "error: could not install: ${missing[*]}" >&2; exit 1; }
fi

source scripts/debian-source.sh
ensure_deb_src || exit 1

# puppeteer-core 24 still runs on node 20; newer majors need node 22.
tools=build/web-tools
if [[ ! -f $tools/node_modules/puppeteer-core/package.json ]]; then
  mkdir -p "$tools"
  [[ -f $tools/package.json ]] || echo '{"private": true}' >"$tools/package.json"
  (cd "$tools" && npm install --no-audit --no-fund --loglevel=error puppeteer-core@24) ||
    { echo "error: npm could not install puppeteer-core" >&2; exit 1; }
fi

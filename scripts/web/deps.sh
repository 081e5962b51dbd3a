#!/usr/bin/env bash
# Installs what building the browser version needs, only what is missing: Debian's emscripten,
# fonttools and brotli, and a deb-src entry so the libraries can be built from Debian's own sources.
# The tests' own tools (Chromium, puppeteer-core) come from test-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/web/apt.bash
# brotli makes the site's precompressed copies; node comes with emscripten.
apt_install_missing emscripten fonttools dpkg-dev python3 fonts-dejavu-core cmake ninja-build brotli

source scripts/debian-source.sh
ensure_deb_src || exit 1

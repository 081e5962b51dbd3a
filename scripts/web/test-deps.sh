#!/usr/bin/env bash
# Installs what the browser tests need beside the build's own tools, only what is missing: Debian's
# chromium and npm, and puppeteer-core from npm into build/web-tools, exactly as the committed
# lockfile (tests/web/package-lock.json) names it. `./play --web` does not need any of it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/web/apt.bash
packages=(chromium)
command -v npm >/dev/null || packages+=(npm)
apt_install_missing "${packages[@]}"

tools=build/web-tools
if [[ -L $tools ]] || ! cmp -s tests/web/package-lock.json "$tools/package-lock.json" ||
   [[ ! -f $tools/node_modules/puppeteer-core/package.json ]]; then
  [[ -L $tools ]] && rm "$tools"
  mkdir -p "$tools"
  cp tests/web/package.json tests/web/package-lock.json "$tools/"
  (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "error: npm could not install the test tools (tests/web/package-lock.json)" >&2; exit 1; }
fi

#!/usr/bin/env bash
# Serves a copy of the browser build under a sub-path of a free port of 127.0.0.1 and checks it
# in headless Chromium as a phone would (phone_test.mjs).
# Usage: phone_test.sh BUILT_DIR WEB_DIR SITE_DIR OUT_DIR (BUILT_DIR: what emcc wrote, from which
# the test lays out a later build of its own; screenshots are left in OUT_DIR).
set -u
built=$1 web=$(cd "$2" && pwd) site=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
mkdir -p "$out" "$tmp/root/games"
cp -r "$site" "$tmp/root/games/upswing"
# The address is read from this file: a previous run's must not be taken for it.
rm -f "$out/server.txt"
"$root/scripts/web/serve.py" "$tmp/root" 0 >"$out/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do
    url=$(head -1 "$out/server.txt")
    [[ $url == http://* ]] && break
    sleep 0.1
done
[[ $url == http://* ]] || { echo "FAIL: the server did not start: $(cat "$out/server.txt")"; exit 1; }
# A later build: the same game with a changed script, laid out over the served copy.
cp -r "$built" "$tmp/later"
echo "// a later build" >>"$tmp/later/upswing.js"
deploy="'$root/scripts/web/site.py' '$tmp/later' '$web' '$tmp/root/games/upswing' >/dev/null"
UPSWING_WEB_TOOLS=${UPSWING_WEB_TOOLS:-$root/build/web-tools} timeout 600 \
    node "$here/phone_test.mjs" "${url}games/upswing/" "$out" "$deploy"

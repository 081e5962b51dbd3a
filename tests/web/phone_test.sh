#!/usr/bin/env bash
# What a phone takes for granted (phone_test.mjs), with a copy of the browser build served from a
# sub-path, as a host may put it, and a later build of the same game for the test to lay over it.
# Usage: phone_test.sh BUILT_DIR WEB_DIR SITE_DIR OUT_DIR (BUILT_DIR: what emcc wrote, from which
# the later build is laid out; screenshots are left in OUT_DIR).
set -u
built=$1 web=$(cd "$2" && pwd) site=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A later build: the same game with a changed script, laid out over the served copy.
cp -r "$built" "$tmp/later"
echo "// a later build" >>"$tmp/later/upswing.js"
deploy="'$root/scripts/web/site.py' '$tmp/later' '$web' \"\$UPSWING_SERVED_SITE\" >/dev/null"
"$here/page_test.sh" --under games/upswing "$site" "$out" phone_test.mjs "$deploy"

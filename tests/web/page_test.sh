#!/usr/bin/env bash
# Serves a browser build on a free port of 127.0.0.1 and runs one browser test against it in
# headless Chromium: `node TEST.mjs URL OUT_DIR [ARG...]`, within 10 minutes. Every browser test
# of the page is run through here; the status is the test's.
# Usage: page_test.sh [--under PATH] SITE_DIR OUT_DIR TEST.mjs [ARG...]
#   --under PATH  serves a copy of SITE_DIR at PATH/ under a root of its own, as a host may put
#                 it; the URL given to the test is the copy's, and $UPSWING_SERVED_SITE names the
#                 copy's directory (for a test that lays a new build over it).
# TEST.mjs is taken from this directory unless it names a path.
set -u
under=
if [[ ${1:-} == --under ]]; then
    under=${2:?usage: page_test.sh [--under PATH] SITE_DIR OUT_DIR TEST.mjs [ARG...]}
    shift 2
fi
[[ $# -ge 3 ]] || { echo "usage: page_test.sh [--under PATH] SITE_DIR OUT_DIR TEST.mjs [ARG...]" >&2; exit 2; }
site=$1 out=$2 test=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[[ $test == */* ]] || test=$here/$test
[[ -d $site ]] || { echo "FAIL: no site at $site"; exit 1; }
mkdir -p "$out"
served=$site
tmp=
if [[ -n $under ]]; then
    tmp=$(mktemp -d)
    served=$tmp/root
    mkdir -p "$(dirname "$served/$under")"
    cp -r "$site" "$served/$under"
    export UPSWING_SERVED_SITE=$served/$under
fi
# The address is read from this file: a previous run's must not be taken for it.
rm -f "$out/server.txt"
"$root/scripts/web/serve.py" "$served" 0 >"$out/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; [[ -z $tmp ]] || rm -rf "$tmp"' EXIT
url=
for _ in $(seq 50); do
    url=$(head -1 "$out/server.txt")
    [[ $url == http://* ]] && break
    sleep 0.1
done
[[ $url == http://* ]] || { echo "FAIL: the server did not start: $(cat "$out/server.txt")"; exit 1; }
[[ -z $under ]] || url=$url$under/
UPSWING_WEB_TOOLS=${UPSWING_WEB_TOOLS:-$root/build/web-tools} timeout 600 node "$test" "$url" "$out" "$@"

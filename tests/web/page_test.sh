#!/usr/bin/env bash
# Serves a browser build on a free port of 127.0.0.1 and runs one browser test against it in
# headless Chromium: `node TEST.mjs URL OUT_DIR [ARG...]`, within 10 minutes. Every browser test
# of the page is run through here; the status is the test's.
# Usage: page_test.sh [--under PATH | --server SERVER] SITE_DIR OUT_DIR TEST.mjs [ARG...]
#   --under PATH     serves a copy of SITE_DIR at PATH/ under a root of its own, as a host may put
#                    it; the URL given to the test is the copy's, and $UPSWING_SERVED_SITE names the
#                    copy's directory (for a test that lays a new build over it).
#   --server SERVER  serves SITE_DIR from a real leaderboard server, the upswing-server binary
#                    SERVER, with its SQLite database in a directory of its own that goes with it;
#                    the page is then that server's client.
# TEST.mjs is taken from this directory unless it names a path.
set -u
usage="usage: page_test.sh [--under PATH | --server SERVER] SITE_DIR OUT_DIR TEST.mjs [ARG...]"
under= server=
case ${1:-} in
    --under) under=${2:?$usage} && shift 2 ;;
    --server) server=${2:?$usage} && shift 2 ;;
esac
[[ $# -ge 3 ]] || { echo "$usage" >&2; exit 2; }
site=$1 out=$2 test=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[[ $test == */* ]] || test=$here/$test
[[ -d $site ]] || { echo "FAIL: no site at $site"; exit 1; }
mkdir -p "$out"
served=$site
tmp=$(mktemp -d)
if [[ -n $under ]]; then
    served=$tmp/root
    mkdir -p "$(dirname "$served/$under")"
    cp -r "$site" "$served/$under"
    export UPSWING_SERVED_SITE=$served/$under
fi
# The address is read from this file: a previous run's must not be taken for it.
rm -f "$out/server.txt"
if [[ -n $server ]]; then
    [[ -x $server ]] || { echo "FAIL: no server at $server"; exit 1; }
    "$server" --host 127.0.0.1 --port 0 --data-dir "$tmp/data" --web "$site" >"$out/server.txt" 2>"$out/server.err" &
else
    "$root/scripts/web/serve.py" "$served" 0 >"$out/server.txt" 2>&1 &
fi
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$tmp"' EXIT
url=
for _ in $(seq 100); do
    url=$(grep -oE 'http://127\.0\.0\.1:[0-9]+/?' "$out/server.txt" | head -1)
    [[ -n $url ]] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
[[ -n $url ]] || { echo "FAIL: the server did not start: $(cat "$out/server.txt" "$out/server.err" 2>/dev/null)"; exit 1; }
[[ $url == */ ]] || url=$url/
[[ -z $under ]] || url=$url$under/
UPSWING_WEB_TOOLS=${UPSWING_WEB_TOOLS:-$root/build/web-tools} timeout 600 node "$test" "$url" "$out" "$@"

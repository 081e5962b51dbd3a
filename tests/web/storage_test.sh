#!/usr/bin/env bash
# Serves the browser build on a free port of 127.0.0.1 and runs one of the browser test files
# against it in headless Chromium. Usage: storage_test.sh SITE_DIR OUT_DIR [TEST.mjs]
# (storage_test.mjs by default; screenshots are left in OUT_DIR).
set -u
site=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
test=${3:-storage_test.mjs}
mkdir -p "$out"
# A previous run's address must never be read as this server's.
rm -f "$out/server.txt"
"$root/scripts/web/serve.py" "$site" 0 >"$out/server.txt" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do
    url=$(head -1 "$out/server.txt")
    [[ $url == http://* ]] && break
    sleep 0.1
done
[[ $url == http://* ]] || { echo "FAIL: the server did not start: $(cat "$out/server.txt")"; exit 1; }
UPSWING_WEB_TOOLS=${UPSWING_WEB_TOOLS:-$root/build/web-tools} timeout 600 node "$here/$test" "$url" "$out"

#!/usr/bin/env bash
# Serves the browser build from a real upswing-server (SQLite in a temporary directory) on a free
# port of 127.0.0.1, and plays it as the server's client in headless Chromium (online_test.mjs).
# Usage: online_test.sh SITE_DIR SERVER OUT_DIR
set -u
site=$1 server=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$out"
data=$(mktemp -d)
rm -f "$out/server.txt"
"$server" --port 0 --data-dir "$data" --web "$site" >"$out/server.txt" 2>"$out/server.err" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$data"' EXIT
url=
for _ in $(seq 100); do
    url=$(grep -oE 'http://127\.0\.0\.1:[0-9]+/' "$out/server.txt" | head -1)
    [[ -n $url ]] && break
    sleep 0.1
done
[[ -n $url ]] || { echo "FAIL: the server did not start: $(cat "$out/server.err")"; exit 1; }
UPSWING_WEB_TOOLS=${UPSWING_WEB_TOOLS:-$root/build/web-tools} timeout 600 node "$here/online_test.mjs" "$url" "$out"

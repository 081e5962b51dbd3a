#!/usr/bin/env bash
# The web build's floating-point conversions print what the desktop's C++ library prints.
# Usage: charconv_check.sh WEB_BUILD_OF_IT.js
set -u
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 "$here/charconv_check.cpp" -o "$tmp/desktop" || { echo "FAIL: cannot build it with g++"; exit 1; }
"$tmp/desktop" >"$tmp/desktop.txt"
node --no-experimental-fetch "$1" >"$tmp/web.txt" || { echo "FAIL: the web build exited $?"; exit 1; }
[[ $(wc -l <"$tmp/desktop.txt") -gt 30 ]] || { echo "FAIL: the desktop build printed too little"; exit 1; }
diff "$tmp/desktop.txt" "$tmp/web.txt" >"$tmp/diff" || { echo "FAIL: the conversions differ:"; cat "$tmp/diff"; exit 1; }
echo ok

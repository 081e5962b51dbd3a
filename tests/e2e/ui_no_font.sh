#!/usr/bin/env bash
# Without a usable font the game says so in one line naming the font package and --font, and
# exits 1; a --font that is not a usable font file is a bad command line, exit 2. Neither touches
# the data directory.
set -u
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

check() {  # what, expected status, what the line must say, then the command
    local what=$1 want=$2 says=$3; shift 3
    "$@" >"$tmp/out" 2>"$tmp/err"; local rc=$?
    [[ $rc -eq $want ]] || fail "$what: exited $rc, not $want: $(cat "$tmp/err")"
    [[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "$what: expected one line on stderr, got: $(cat "$tmp/err")"
    grep -q "fonts-dejavu-core" "$tmp/err" || fail "$what: the line does not name the font package: $(cat "$tmp/err")"
    grep -q -- "--font" "$tmp/err" || fail "$what: the line does not name --font: $(cat "$tmp/err")"
    grep -q -- "$says" "$tmp/err" || fail "$what: the line does not say '$says': $(cat "$tmp/err")"
    [[ ! -s "$tmp/out" ]] || fail "$what: wrote to stdout: $(cat "$tmp/out")"
    [[ ! -e "$tmp/data" ]] || fail "$what: the data directory was made before the font was checked"
}

# A bad --font is a bad command line (2), and each says what is wrong with the file.
check "missing --font file" 2 "cannot open.*No such file" "$game" --headless --max-frames 5 --data-dir "$tmp/data" --font "$tmp/nonexistent.ttf"
echo "not a font" >"$tmp/text.ttf"
check "--font that is no font" 2 "is not a TrueType font" "$game" --headless --max-frames 5 --data-dir "$tmp/data" --font "$tmp/text.ttf"
check "--font naming a directory" 2 "not a regular file" "$game" --headless --max-frames 5 --data-dir "$tmp/data" --font "$tmp"
# (Node's file layer blocks on a FIFO's open whatever the flags; a browser has no FIFOs.)
if [[ -z ${UPSWING_NODE_BUILD:-} ]]; then
    mkfifo "$tmp/fifo.ttf"
    check "--font naming a FIFO" 2 "not a regular file" timeout 20 "$game" --headless --max-frames 5 --data-dir "$tmp/data" --font "$tmp/fifo.ttf"
fi
# fontconfig with no font directories finds nothing. (The WebAssembly build has no fontconfig: its
# fonts come with it.)
if [[ -z ${UPSWING_WITHOUT_FONTCONFIG:-} ]]; then
    printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fc-cache</cachedir></fontconfig>\n' "$tmp" >"$tmp/fonts.conf"
    check "fontconfig finds nothing" 1 "fontconfig found no font" env FONTCONFIG_FILE="$tmp/fonts.conf" "$game" --headless --max-frames 5 --data-dir "$tmp/data"
    grep -q "fontconfig found no font" "$tmp/err" || fail "the line does not say fontconfig found nothing: $(cat "$tmp/err")"
fi

# A good --font still runs.
font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null)
if [[ -n "$font" && -f "$font" ]]; then
    "$game" --headless --max-frames 5 --data-dir "$tmp/data" --font "$font" 2>"$tmp/err" || fail "a real --font exited $?: $(cat "$tmp/err")"
fi
echo "ok"

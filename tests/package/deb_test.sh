#!/usr/bin/env bash
# The Debian package a player installs: CPack builds it from this build directory; its files and
# control data are what a desktop needs (the game in /usr/games, the menu entry, icons, metadata,
# manual page, licences) with nothing else; it installs into a scratch root with dpkg --root,
# the installed game runs (headless), and removing it leaves no file behind. The .desktop file
# and the AppStream metadata are validated where their tools are installed, the package by
# lintian where it is (each tag it may report is named below with its reason).
# Usage: deb_test.sh BUILD_DIR
set -u
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
id=io.github.upswing.Upswing

cpack --config "$build/CPackConfig.cmake" -B "$tmp/cpack" -D CPACK_OUTPUT_FILE_PREFIX="$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(tail -5 "$tmp/cpack.log")"
debs=("$tmp"/out/upswing_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

# Control data.
version=$(field Version)
[[ $(field Package) == upswing && $(field Section) == games && $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
    fail "control: $(dpkg-deb -f "$deb")"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version '$version'"
[[ $deb == */upswing_${version}_$(field Architecture).deb ]] || fail "file name $deb"
depends=$(field Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libfontconfig1 \
    libcpp-httplib0.11; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed: $depends"
done

# Files: exactly these, each owned by root and readable by all.
icons=$(for s in 16 24 32 48 64 128 256 512; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$id.png"; done)
expected=$(sort <<LIST
./usr/games/upswing
./usr/lib/games/upswing/libupswing_http.so
./usr/share/applications/$id.desktop
./usr/share/metainfo/$id.metainfo.xml
./usr/share/icons/hicolor/scalable/apps/$id.svg
$icons
./usr/share/man/man6/upswing.6.gz
./usr/share/doc/upswing/LICENSE
./usr/share/doc/upswing/THIRD_PARTY.md
./usr/share/doc/upswing/copyright
./usr/share/doc/upswing/changelog.gz
LIST
)
dpkg-deb -c "$deb" >"$tmp/contents"
files=$(awk '$1 !~ /^d/ { print $NF }' "$tmp/contents" | sort)
[[ $files == "$expected" ]] || fail "package files differ from the expected list:
$(diff <(echo "$expected") <(echo "$files"))"
awk '$2 != "root/root" || $1 !~ /^[-d]rw.r..r/ { print; bad = 1 } END { exit bad }' "$tmp/contents" >"$tmp/badmodes" ||
    fail "owner or mode: $(cat "$tmp/badmodes")"
awk '$NF == "./usr/games/upswing" && $1 != "-rwxr-xr-x" { exit 1 }' "$tmp/contents" || fail "the game is not executable"

# Install into a scratch root. Its dependencies are this machine's libraries, which the game
# finds where they are; dpkg, which cannot see them in the empty root, is told to go on.
root=$tmp/root
if [[ $(id -u) -eq 0 ]]; then
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$tmp/dpkg.log" 2>&1 ||
        fail "dpkg -i: $(cat "$tmp/dpkg.log")"
    [[ $(dpkg --root="$root" -s upswing 2>/dev/null | awk '/^Status:/ { print $2, $3, $4 }') == "install ok installed" ]] ||
        fail "dpkg does not list the package as installed"
else
    echo "not root: unpacked with dpkg-deb -x instead of installed with dpkg --root"
    dpkg-deb -x "$deb" "$root"
fi
game=$root/usr/games/upswing

# The installed game: its command line, and a short headless run that reaches the menu.
"$game" --help >"$tmp/help" 2>&1 || fail "--help exited $?"
grep -q -- --fullscreen "$tmp/help" || fail "--help does not list --fullscreen"
out=$("$game" --version 2>&1)
rc=$?
[[ $rc -eq 0 && $out =~ ^upswing\ $version\ \(build\ [0-9a-f]+\)$ ]] ||
    fail "--version (exit $rc) does not give the package's version $version and a build identity: $out"
printf 'until scene_loaded scene=SceneMain within 10\nquit\n' >"$tmp/menu.script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --seed 1 --data-dir "$tmp/data" \
    --script "$tmp/menu.script" --trace "$tmp/trace.jsonl" 2>"$tmp/err" || fail "installed game exited $?: $(cat "$tmp/err")"
grep -q '"event":"scene_loaded".*"scene":"SceneMain"' "$tmp/trace.jsonl" || fail "installed game did not reach the menu"
# The online path: the HTTP client's module is loaded at the first request, here a sign-in to a
# loopback port that nothing listens on (it fails as unreachable; the module must load all the same).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '%s\n' 'until scene_loaded scene=SceneMain mode=single within 10' 'wait 0.3' 'click LeaderboardButton' \
    'wait 0.3' 'erase 40' 'type   Pat' 'click SignInButton' 'until social what=authenticate within 10' quit \
    >"$tmp/signin.script"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --seed 1 --data-dir "$tmp/online" \
    --services "http://127.0.0.1:$port" --script "$tmp/signin.script" --trace "$tmp/signin.jsonl" 2>"$tmp/err" ||
    fail "installed game exited $? signing in: $(cat "$tmp/err")"
grep -q '"event":"social".*"what":"authenticate"' "$tmp/signin.jsonl" || fail "the installed game sent no sign-in"
! grep -q "module" "$tmp/err" || fail "the installed game cannot load its HTTP client: $(cat "$tmp/err")"

# What the desktop reads.
grep -qx "Exec=upswing" "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not run upswing"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the menu entry's icon is not $id"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata's release is not $version"
zcat "$root/usr/share/man/man6/upswing.6.gz" | grep -q 'fullscreen' || fail "the manual page lacks --fullscreen"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
else
    echo "desktop-file-validate is not installed: the .desktop file not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
        fail "appstreamcli validate: $(cat "$tmp/as.log")"
else
    echo "appstreamcli is not installed: the metadata not validated"
fi

# Lintian: nothing at error or warning level; the notes it gives, each for a reason:
#  binary-has-unneeded-section: CPack's strip keeps the compiler's .comment (a few bytes)
#  extra-license-file: LICENSE is shipped on purpose, beside the copyright file, as the game's own
#  spelling-error-in-binary where the word is the start of its correction ("syste system"): g++
#   builds short strings with 8-byte immediate stores, so lintian reads pieces of them cut at
#   those bytes, which move with inlining; a misspelt word in a message still fails
if command -v lintian >/dev/null; then
    lintian --display-info --suppress-tags binary-has-unneeded-section,extra-license-file \
        "$deb" >"$tmp/lintian.log" 2>&1
    grep -E '^[EWI]: ' "$tmp/lintian.log" |
        awk '!($3 == "spelling-error-in-binary" && index($5, $4) == 1)' >"$tmp/lintian.tags"
    [[ -s $tmp/lintian.tags ]] && cat "$tmp/lintian.tags" && fail "lintian reports the tags above"
else
    echo "lintian is not installed: the package not checked by it"
fi

# Removal leaves nothing but dpkg's own records.
if [[ $(id -u) -eq 0 ]]; then
    dpkg --root="$root" --force-script-chrootless --purge upswing >"$tmp/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$tmp/dpkg.log")"
    left=$(cd "$root" && find . -mindepth 1 ! -path ./var ! -path ./var/lib ! -path './var/lib/dpkg*')
    [[ -z $left ]] || fail "removal left: $left"
fi
echo ok

#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR, prefix /opt/dravonteks,
# as a moved install would be) and checks what landed there: every file in
# its place and nothing else, the desktop entry and metainfo valid, the icons
# PNGs of their sizes, the man page rendering cleanly and naming every option
# --help names, and the staged program finding its own music from a folder
# without one.
#
#   tests/installCheck.sh BUILD_DIR VERSION
set -euo pipefail
export LC_ALL=C
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
prefix=/opt/dravonteks
root=$stage$prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > "$work/install.log" || {
  cat "$work/install.log" >&2; fail "cmake --install"; }

expected="bin/dravonteks
share/applications/dravonteks.desktop
share/dravonteks/track.mp3
share/icons/hicolor/128x128/apps/dravonteks.png
share/icons/hicolor/256x256/apps/dravonteks.png
share/icons/hicolor/48x48/apps/dravonteks.png
share/icons/hicolor/64x64/apps/dravonteks.png
share/man/man6/dravonteks.6
share/metainfo/org.dravonteks.dravonteks.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"
[ -x "$root/bin/dravonteks" ] || fail "bin/dravonteks is not executable"
cmp -s "$build/track.mp3" "$root/share/dravonteks/track.mp3" || fail "the installed music is not the built track"

desktop-file-validate "$root/share/applications/dravonteks.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/org.dravonteks.dravonteks.metainfo.xml" ||
  fail "metainfo"
grep -q "<release version=\"$version\"" "$root/share/metainfo/org.dravonteks.dravonteks.metainfo.xml" ||
  fail "metainfo does not name release $version"

# Each icon is a PNG of the size its folder names (width and height from IHDR).
for dir in "$root"/share/icons/hicolor/*x*; do
  size=${dir##*/}; size=${size%x*}
  png=$dir/apps/dravonteks.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims=$(od -An -j16 -N8 -tu1 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims, not ${size}x${size}"
done

# The man page renders without a warning and names every option of --help
# as a word of its own. It is rendered wide so that no long option is
# hyphenated across a line end.
page=$root/share/man/man6/dravonteks.6
MANWIDTH=80 man --warnings -l "$page" > /dev/null 2> "$work/man.err" || fail "man -l failed"
[ ! -s "$work/man.err" ] || fail "man -l warns: $(cat "$work/man.err")"
MANWIDTH=1000 man -l "$page" 2> /dev/null | col -b > "$work/man.txt"
named=$(grep -o -- '--[a-z][a-z-]*' "$work/man.txt" | sort -u)
options=$("$root/bin/dravonteks" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ "$(echo "$options" | wc -l)" -gt 10 ] || fail "--help names too few options: $options"
missing=$(comm -23 <(echo "$options") <(echo "$named"))
[ -z "$missing" ] || fail "the man page does not name: $missing"

# The staged program, run from a folder without music, finds the copy in
# its own ../share/dravonteks and names it.
mkdir "$work/empty"
out=$(cd "$work/empty" && "$root/bin/dravonteks" --version)
[[ "$out" =~ ^dravonteks\ $version\ \(commit\ [0-9a-z-]+\)$ ]] || fail "--version says: $out"
(cd "$work/empty" && "$root/bin/dravonteks" --frame 1000 --out "$work/f.png" > /dev/null 2> "$work/frame.err") ||
  fail "--frame failed: $(cat "$work/frame.err")"
grep -q -F "music: $root/share/dravonteks/track.mp3 (the installed data folder)" "$work/frame.err" ||
  fail "the staged program did not name its installed music: $(cat "$work/frame.err")"
echo "installed $(echo "$actual" | wc -l) files under $prefix; all checks passed"

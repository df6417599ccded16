#!/usr/bin/env bash
# The Debian package: built with cpack, inspected, and (as root, on a Debian
# machine such as CI's) installed with apt-get and removed again.
#
#   tests/packageCheck.sh build   BUILD_DIR OUT_DIR            # cpack into OUT_DIR
#   tests/packageCheck.sh inspect OUT_DIR VERSION              # files and dependencies
#   tests/packageCheck.sh install OUT_DIR VERSION              # root only; exit 77 = skipped
set -euo pipefail
mode=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

package() {
  local debs=("$1"/dravonteks_*.deb)
  [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one dravonteks_*.deb in $1, found: ${debs[*]}"
  echo "${debs[0]}"
}

case $mode in
build)
  build=$2 out=$3
  rm -rf "$out" && mkdir -p "$out"
  (cd "$build" && cpack -G DEB -B "$out") > "$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail cpack; }
  rm -rf "$out/_CPack_Packages"
  deb=$(package "$out")
  echo "built $deb ($(stat -c %s "$deb") bytes)"
  ;;

inspect)
  out=$2 version=$3
  deb=$(package "$out")
  [[ $deb == */dravonteks_${version}_$(dpkg --print-architecture).deb ]] || fail "unexpected name $deb"
  files=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/dravonteks ./usr/share/dravonteks/track.mp3 ./usr/share/applications/dravonteks.desktop \
           ./usr/share/metainfo/org.dravonteks.dravonteks.metainfo.xml ./usr/share/man/man6/dravonteks.6 \
           ./usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/dravonteks.png; do
    grep -qxF "$f" <<< "$files" || fail "$f is not in the package"
  done
  outside=$(grep -v -e '^\./usr/' -e '^\./$' <<< "$files" || true)
  [ -z "$outside" ] || fail "files outside /usr: $outside"
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = dravonteks ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
  depends=$(field Depends)
  # Named by hand: the tools it runs and the driver it renders with; the
  # rest comes from the libraries the program links (dpkg-shlibdeps).
  for dep in ffmpeg libgl1-mesa-dri libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libegl1 libgl1 libglu1-mesa libpng16-16; do
    grep -qE "(^|, )$dep( |,|$)" <<< "$depends" || fail "Depends lacks $dep: $depends"
  done
  # A summary line, then a longer text (not the summary again).
  description=$(field Description)
  [ "$(wc -l <<< "$description")" -gt 1 ] || fail "no long description: $description"
  [ "$(sed -n 2p <<< "$description" | sed 's/^ *//')" != "$(head -1 <<< "$description")" ] ||
    fail "the long description repeats the summary"
  echo "Depends: $depends"
  ;;

install)
  out=$2 version=$3
  if [ "$(id -u)" != 0 ]; then echo "skipped: installing a package needs root (CI runs this as root)"; exit 77; fi
  command -v apt-get > /dev/null || { echo "skipped: no apt-get (not a Debian machine)"; exit 77; }
  if dpkg-query -W -f='${Status}' dravonteks 2> /dev/null | grep -q "installed"; then
    echo "skipped: a dravonteks package is already installed here; not replacing it"; exit 77
  fi
  deb=$(package "$out")
  work=$(mktemp -d)
  apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
  # Whatever happens below, the package does not stay installed.
  cleanup() {
    if dpkg-query -W -f='${Status}' dravonteks 2> /dev/null | grep -q "installed"; then
      DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove --purge dravonteks > /dev/null 2>&1 ||
        dpkg --purge dravonteks > /dev/null 2>&1 || true
    fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" > "$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install"; }
  [ "$(dpkg-query -W -f='${Version}' dravonteks)" = "$version" ] || fail "installed version"
  for f in /usr/bin/dravonteks /usr/share/dravonteks/track.mp3 /usr/share/applications/dravonteks.desktop \
           /usr/share/metainfo/org.dravonteks.dravonteks.metainfo.xml /usr/share/icons/hicolor/256x256/apps/dravonteks.png; do
    [ -f "$f" ] || fail "$f was not installed"
  done
  out=$(cd / && /usr/bin/dravonteks --version) || fail "--version failed"
  [[ "$out" == "dravonteks $version (commit "* ]] || fail "--version says: $out"
  (cd / && /usr/bin/dravonteks --frame 1000 --out "$work/x.png" > /dev/null 2> "$work/frame.err") ||
    fail "--frame from / failed: $(cat "$work/frame.err")"
  grep -qF "music: /usr/share/dravonteks/track.mp3 (the installed data folder)" "$work/frame.err" ||
    fail "the installed program did not find its music: $(cat "$work/frame.err")"
  [ -s "$work/x.png" ] || fail "no frame written"
  files=$(dpkg-query -L dravonteks)

  DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove --purge dravonteks > "$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get remove --purge"; }
  ! dpkg-query -W -f='${Status}' dravonteks 2> /dev/null | grep -q "installed" || fail "still installed"
  # Nothing of the package is left: every file it brought is gone, and
  # every folder it brought that no other package shares.
  left=""
  while read -r path; do
    [ -n "$path" ] || continue
    if [ -d "$path" ]; then
      # a folder of its own (no other package has it) must be gone
      dpkg-query -S "$path" > /dev/null 2>&1 || left+="$path (folder) "
    elif [ -e "$path" ] || [ -L "$path" ]; then
      left+="$path "
    fi
  done <<< "$files"
  [ ! -e /usr/share/dravonteks ] || left+="/usr/share/dravonteks "
  [ -z "$left" ] || fail "left behind: $left"
  echo "installed, ran and removed $(basename "$deb"); nothing left"
  ;;
*) fail "unknown mode $mode" ;;
esac

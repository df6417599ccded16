#!/usr/bin/env bash
# Installs what building and testing the show needs, skipping what is there
# (help2man writes the man page; man-db, desktop-file-utils and appstream check
# the installed files; dpkg-dev lets cpack find the package's dependencies; parallel
# runs the pieces of scripts/farm-export.sh).
set -euo pipefail
if [ "$(id -u)" != 0 ]; then exec sudo bash "$0" "$@"; fi
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libegl-dev
          libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0 libpng-dev zlib1g-dev libgtest-dev
          libmp3lame-dev ffmpeg xvfb
          help2man man-db desktop-file-utils appstream dpkg-dev parallel)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

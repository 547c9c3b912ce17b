#!/usr/bin/env bash
# Installs the Debian packages that the build, the two programs and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-documentation-tools libqt6opengl6-dev libqt6sql6-sqlite
  libgsl-dev libgtest-dev
  libx11-dev  # the lock keys' states in kovra30's text window
  xvfb xauth libgl1-mesa-dev fontconfig fonts-dejavu-core
  xdotool imagemagick
  fonts-liberation2  # Arial's metrics for the texts of kovra30's plots
  ghostscript libwmf-bin python3 python3-ezdxf librsvg2-bin  # readers of the plot files
  poppler-utils  # reader of the text window's printed pages
  xclip  # the clipboard's types in scripts/screenshots.sh
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

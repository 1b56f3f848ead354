#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Mondparallaxe needs to build, run and test.
# Does nothing when all of them are already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-urw-base35 fonts-liberation fonts-dejavu-core fontconfig
  xvfb xdotool x11-utils imagemagick python3
  file lintian desktop-file-utils appstream man-db
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "Alle benötigten Pakete sind installiert."
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  echo "Zum Installieren der fehlenden Pakete (${missing[*]}) werden Administratorrechte gebraucht; es folgt sudo."
  SUDO=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"

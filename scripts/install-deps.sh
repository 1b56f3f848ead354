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
  emscripten nodejs chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm comes with some builds of nodejs and is a package of its own in others.
if ! command -v npm >/dev/null 2>&1 && [[ " ${missing[*]} " != *" nodejs "* ]]; then
  missing+=(npm)
fi

# The browser test's npm packages, pinned in web/package-lock.json; none of
# them downloads a browser (the test drives Debian's chromium).
install_npm_packages() {
  local web="$(cd "$(dirname "$0")/.." && pwd)/web"
  # The lock file it was installed from is kept beside the packages.
  if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-from-lock.json"; then
    (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund &&
      cp package-lock.json node_modules/.installed-from-lock.json)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "Alle benötigten Pakete sind installiert."
  install_npm_packages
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
install_npm_packages

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and tests the browser edition: the WebAssembly builds of the tests
# under node, then the page in the three engines a class meets, Debian's
# chromium, firefox-esr and WebKitGTK (from file://, no network; WebKit on a
# virtual display of its own), against the native build's lists and tables.
# Runs as root, without a display and without standard input, as CI does.
# The page is built once for all engines. Ends non-zero when anything fails.
#   MOND_ENGINES=chromium,firefox   only these engines
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
BUILD_WEB=${BUILD_WEB:-build-web}
JOBS=${JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

bash scripts/build-web.sh
(cd "$BUILD_WEB" && ctest --output-on-failure -j"$JOBS")

# The native reference: the same session code, computed with 80-bit long double.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j"$JOBS" --target mond_web_reference
# The photo files the page's photo tests make when they run.
cmake --build "$BUILD" -j"$JOBS" --target mond_synthetic_photos

# The test's npm packages as the lock file pins them; none fetches a browser.
export PUPPETEER_SKIP_DOWNLOAD=1 PUPPETEER_SKIP_CHROME_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 \
       SE_OFFLINE=true
if ! cmp -s web/package-lock.json web/node_modules/.installed-from-lock.json; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund </dev/null &&
    cp package-lock.json node_modules/.installed-from-lock.json)
fi
screens="$PWD/$BUILD_WEB/bildschirme"
rm -rf "$screens" && mkdir -p "$screens"
# No display of the caller's: WebKit gets its own, the others run headless.
env -u DISPLAY -u WAYLAND_DISPLAY \
  MOND_PAGE="$PWD/$BUILD_WEB/Mondparallaxe.html" \
  MOND_REFERENCE="$PWD/$BUILD/web/mond_web_reference" \
  MOND_SAMPLE="$PWD/data/MesswerteMondparallaxe.csv" \
  MOND_SCREENS="$screens" \
  MOND_PHOTOS_TOOL="$PWD/$BUILD/tests/photo/support/mond_synthetic_photos" \
  node --test web/test/page.test.mjs web/test/photo.test.mjs </dev/null
echo "Bildschirmfotos der Seite: $screens"

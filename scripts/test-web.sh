#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and tests the browser edition: the WebAssembly builds of the tests
# under node, then the page in Debian's chromium (headless, from file://, no
# network) against the native build's lists and tables. Ends non-zero when
# anything fails.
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

if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund)
fi
MOND_PAGE="$PWD/$BUILD_WEB/Mondparallaxe.html" \
MOND_REFERENCE="$PWD/$BUILD/web/mond_web_reference" \
MOND_SAMPLE="$PWD/data/MesswerteMondparallaxe.csv" \
  node --test web/test/

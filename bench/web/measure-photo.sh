#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and the photo helper, and measures the page's photo goal in
# chromium, firefox and WebKit, one engine a run.
#   MOND_ENGINES="chromium" bench/web/measure-photo.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
bash scripts/build-web.sh Mondparallaxe
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j"${JOBS:-2}" --target mond_synthetic_photos
export PUPPETEER_SKIP_DOWNLOAD=1 SE_OFFLINE=true
if ! cmp -s web/package-lock.json web/node_modules/.installed-from-lock.json; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund </dev/null &&
    cp package-lock.json node_modules/.installed-from-lock.json)
fi
status=0
for engine in ${MOND_ENGINES:-chromium firefox webkit}; do
  MOND_ENGINES=$engine env -u DISPLAY node bench/web/measure-photo.mjs \
    "${BUILD_WEB:-build-web}/Mondparallaxe.html" "$BUILD/tests/photo/support/mond_synthetic_photos" \
    </dev/null || status=1
done
exit $status

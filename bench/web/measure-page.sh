#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and measures its goals in chromium, firefox and WebKit.
#   MOND_ENGINES="firefox webkit" bench/web/measure-page.sh   (some of them)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build-web.sh Mondparallaxe
export PUPPETEER_SKIP_DOWNLOAD=1 SE_OFFLINE=true
if ! cmp -s web/package-lock.json web/node_modules/.installed-from-lock.json; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund </dev/null &&
    cp package-lock.json node_modules/.installed-from-lock.json)
fi
# One engine a run: each starts from a quiet machine, and one that stalls
# leaves the others' figures.
status=0
for engine in ${MOND_ENGINES:-chromium firefox webkit}; do
  MOND_ENGINES=$engine env -u DISPLAY node bench/web/measure-page.mjs \
    "${BUILD_WEB:-build-web}/Mondparallaxe.html" </dev/null || status=1
done
exit $status

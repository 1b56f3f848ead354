#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and measures its goals in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build-web.sh Mondparallaxe
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund)
fi
node bench/web/measure-page.mjs "${BUILD_WEB:-build-web}/Mondparallaxe.html"

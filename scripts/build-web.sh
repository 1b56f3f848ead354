#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the browser edition with emscripten: build-web/Mondparallaxe.html (one
# file that needs nothing else) and the WebAssembly builds of the tests.
#   scripts/build-web.sh [TARGET...]   (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_WEB=${BUILD_WEB:-build-web}
JOBS=${JOBS:-2}
# The optimiser of emscripten 3.1.6 finds its acorn only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$BUILD_WEB/CMakeCache.txt" ]; then
  # emcmake's own emulator line asks node for a flag that node 20 refuses.
  emcmake cmake -S . -B "$BUILD_WEB" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node "${launcher[@]}"
else
  cmake -S . -B "$BUILD_WEB" >/dev/null  # new targets and sources
fi
if [ $# -eq 0 ]; then
  cmake --build "$BUILD_WEB" -j"$JOBS"
else
  for target in "$@"; do cmake --build "$BUILD_WEB" -j"$JOBS" --target "$target"; done
fi

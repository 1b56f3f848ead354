#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole project a second time with the address and
# undefined-behaviour sanitizers and runs its tests there.
#   run_sanitized.sh SOURCE_DIR BUILD_DIR
# The installation and package tests and the real-window test exercise the
# same code as the program's own tests, through slow outside tools; they are
# left to the plain build.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
here=$(cd "$(dirname "$0")" && pwd)

flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DMOND_BUILD_BENCH=OFF -DMOND_SANITIZER_TESTS=OFF >/dev/null
# The compiler's output only when the build fails.
if ! cmake --build "$build" -j2 >"$build/build.log" 2>&1; then
  tail -n 60 "$build/build.log"
  exit 1
fi

# Fontconfig and the D-Bus connection Qt opens keep their memory until exit.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$here/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd "$build"
# A second try only for a test that failed: a few window tests wait on the
# event loop and can miss a moment when everything runs three times slower.
# A sanitizer report from a test that does the same every time repeats.
ctest -j2 --output-on-failure --repeat until-pass:2 -E '^(install_|e2e_)'

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A stage of `make test`: builds the layers without Qt (everything below the
# window framework: sky, series, observation and measurement-file reader,
# computation, charts) with the address and undefined-behaviour sanitizers,
# and runs their test programs there. That is where a hostile measurement
# file goes; the Qt layers are left to the plain build.
#   run_sanitized.sh SOURCE_DIR BUILD_DIR [CMAKE_ARGUMENT...]
# Exit status 0 when every test program passed without a sanitizer report.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
shift 2
echo "== Sanitizer-Stufe: Schichten ohne Qt mit AddressSanitizer und UBSan in $build"

flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
mkdir -p "$build"
build=$(cd "$build" && pwd)
# clang: the same sanitizers, built in two thirds of gcc's time (the test
# stage installs it for the fuzz stage anyway); gcc where it is missing.
compiler=g++
if command -v clang++ >/dev/null 2>&1; then compiler=clang++; fi
CXX=$compiler cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DMOND_BUILD_GUI=OFF -DMOND_BUILD_TESTS=ON -DMOND_BUILD_BENCH=OFF "$@" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; echo "Sanitizer-Stufe: cmake schlägt fehl." >&2; exit 1; }
# The compiler's output only when the build fails.
if ! cmake --build "$build" -j"${JOBS:-2}" >"$build/build.log" 2>&1; then
  tail -n 60 "$build/build.log"
  echo "Sanitizer-Stufe: der Build schlägt fehl (ganz in $build/build.log)." >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The test programs straight, not through CTest: no time limit of a busy
# machine decides, only a failed test or a sanitizer report.
mapfile -t programs < <(find "$build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "Sanitizer-Stufe: kein Testprogramm gebaut." >&2
  exit 1
fi
failed=()
for program in "${programs[@]}"; do
  name=$(basename "$program")
  if (cd "$build/tests" && "$program" --gtest_brief=1 >"$build/$name.log" 2>&1); then
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$build/$name.log")
    echo "   $name: ${passed:-?} Tests bestanden"
  else
    tail -n 80 "$build/$name.log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Sanitizer-Stufe: ${failed[*]} fehlgeschlagen (Protokolle in $build)." >&2
  exit 1
fi
echo "Sanitizer-Stufe bestanden: ${#programs[@]} Testprogramme ohne Befund."

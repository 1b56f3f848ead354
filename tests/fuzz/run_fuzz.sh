#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz target with clang and runs it: first every input of the
# seed corpus (the regression cases among them), then new mutations for the
# given number of seconds.
#   run_fuzz.sh SOURCE_DIR BUILD_DIR SECONDS
# By hand, for an hour:  bash tests/fuzz/run_fuzz.sh . build/fuzz 3600
# A finding is written to BUILD_DIR/findings/; copy the ones that teach
# something into tests/fuzz/corpus/ as regression cases.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
seconds=${3:-60}

if ! command -v clang++ >/dev/null; then
  echo "clang++ fehlt (scripts/install-deps.sh installiert es); übersprungen."
  exit 77
fi

mkdir -p "$build"
build=$(cd "$build" && pwd)
CC=clang CXX=clang++ cmake -S "$src/tests/fuzz" -B "$build/tree" -DCMAKE_BUILD_TYPE=None >/dev/null
if ! cmake --build "$build/tree" -j2 >"$build/build.log" 2>&1; then
  tail -n 60 "$build/build.log"
  exit 1
fi
mkdir -p "$build/corpus" "$build/findings"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Inputs that keep the reader busy past a second are findings as well.
exec "$build/tree/fuzz_measurement_file" \
  -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=4096 \
  -dict="$src/tests/fuzz/measurement.dict" \
  -artifact_prefix="$build/findings/" -print_final_stats=1 \
  "$build/corpus" "$src/tests/fuzz/corpus"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A stage of `make test`: builds the fuzz targets with clang and runs each:
# first every input of its seed corpus (the regression cases among them),
# then new mutations for the given number of seconds. The targets: the
# measurement file (corpus/) and the photo metadata (exif-corpus/).
#   run_fuzz.sh SOURCE_DIR BUILD_DIR SECONDS [CMAKE_ARGUMENT...]
# By hand, for an hour:  bash tests/fuzz/run_fuzz.sh . build/fuzz 3600
# A finding is written to BUILD_DIR/findings/; copy the ones that teach
# something into tests/fuzz/corpus/ as regression cases.
# Exit status 0 when nothing was found.
set -euo pipefail
src=$(cd "$1" && pwd)
build=$2
seconds=${3:-60}
shift 3 || shift $#
echo "== Fuzz-Stufe: Messdatei-Leser mit Rechnung und EXIF-Leser unter libFuzzer, je Korpus und ${seconds} s Mutationen"

if ! command -v clang++ >/dev/null; then
  echo "Fuzz-Stufe: clang++ fehlt (bash scripts/install-deps.sh test installiert es)." >&2
  exit 1
fi

mkdir -p "$build"
build=$(cd "$build" && pwd)
CC=clang CXX=clang++ cmake -S "$src/tests/fuzz" -B "$build/tree" -DCMAKE_BUILD_TYPE=None "$@" \
  >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; echo "Fuzz-Stufe: cmake schlägt fehl." >&2; exit 1; }
if ! cmake --build "$build/tree" -j"${JOBS:-2}" >"$build/build.log" 2>&1; then
  tail -n 60 "$build/build.log"
  echo "Fuzz-Stufe: der Build schlägt fehl (ganz in $build/build.log)." >&2
  exit 1
fi
mkdir -p "$build/findings"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# An input that keeps a reader busy for ten seconds is a finding as well:
# a hang, not a slow moment of a busy machine.
#   fuzz TARGET SEED_FOLDER DICTIONARY: the seeds, then mutations
fuzz() {
  local target=$1 seeds=$2 dict=$3 status=0
  mkdir -p "$build/corpus-$target"
  "$build/tree/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$dict" \
    -artifact_prefix="$build/findings/" -print_final_stats=1 \
    "$build/corpus-$target" "$seeds" >"$build/$target.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$build/$target.log"
    echo "Fuzz-Stufe: Fund von $target in $build/findings/ (Protokoll $build/$target.log)." >&2
    exit 1
  fi
  local runs found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
  found=$(find "$seeds" -type f | wc -l)
  echo "Fuzz-Stufe, $target bestanden: $found Korpusdateien und ${runs:-?} Eingaben in ${seconds} s ohne Fund."
}
# Each target runs on one core: with two or more, both run side by side.
measurement=(fuzz_measurement_file "$src/tests/fuzz/corpus" "$src/tests/fuzz/measurement.dict")
exif=(fuzz_exif "$src/tests/fuzz/exif-corpus" "$src/tests/fuzz/exif.dict")
if [ "${JOBS:-2}" -lt 2 ]; then
  fuzz "${measurement[@]}"
  fuzz "${exif[@]}"
  exit 0
fi
fuzz "${measurement[@]}" &
first=$!
fuzz "${exif[@]}" &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
exit $status

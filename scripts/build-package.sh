#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program alone (no tests, no benchmarks) in a scratch folder and
# puts the Debian package mondparallaxe_<version>_<arch>.deb into the source
# folder; nothing else there changes.
#   build-package.sh SOURCE_DIR [CMAKE_ARGUMENT...]     JOBS: parallel jobs (2)
set -euo pipefail
src=$(cd "$1" && pwd)
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/mondparallaxe-paket.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The code of the tested build (RelWithDebInfo: -O2) without the debug
# information the package strips anyway.
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DMOND_BUILD_TESTS=OFF -DMOND_BUILD_BENCH=OFF "$@"
cmake --build "$work/build" -j"${JOBS:-2}"
(cd "$work/build" && cpack -G DEB -B "$work/out")

debs=("$work"/out/mondparallaxe_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack hat kein Paket geschrieben." >&2; exit 1; }
deb=$(basename "${debs[0]}")
# Complete under its final name or not there: copied into a new file of our
# own beside it, then renamed (which replaces a link, never writes through it).
part=$(mktemp "$src/.$deb.XXXXXX")
trap 'rm -rf "$work" "$part"' EXIT
cp "${debs[0]}" "$part"
chmod 644 "$part"
mv -f "$part" "$src/$deb"
echo "Paket: $src/$deb"

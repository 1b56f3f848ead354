#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the groups named, as scripts/packages.list
# lists them; does nothing when all of them are there.
#   install-deps.sh program            build, package and run the program
#   install-deps.sh program test       and everything the test run needs
#   install-deps.sh --list GROUP...    only print the packages of the groups
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
list_file=$here/packages.list

list_only=0
if [ "${1:-}" = "--list" ]; then
  list_only=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "Aufruf: $0 [--list] GRUPPE... (Gruppen: $(awk '!/^#/ && NF {print $1}' "$list_file" | uniq | tr '\n' ' '))" >&2
  exit 2
fi

packages=()
for group in "$@"; do
  found=$(awk -v g="$group" '!/^#/ && $1 == g {print $2}' "$list_file")
  if [ -z "$found" ]; then
    echo "$0: Die Gruppe „$group“ steht nicht in $list_file." >&2
    exit 2
  fi
  packages+=($found)
done

if [ "$list_only" = 1 ]; then
  printf '%s\n' "${packages[@]}" | sort -u
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The browser edition also needs npm and the npm packages of its tests.
want_web=0
for group in "$@"; do [ "$group" = web ] && want_web=1; done
# npm comes with some builds of nodejs and is a package of its own in others.
if [ "$want_web" = 1 ] && ! command -v npm >/dev/null 2>&1 && [[ " ${missing[*]} " != *" nodejs "* ]]; then
  missing+=(npm)
fi

# The browser test's npm packages, pinned in web/package-lock.json; none of
# them downloads a browser (the test drives Debian's chromium).
install_npm_packages() {
  [ "$want_web" = 1 ] || return 0
  local web="$(cd "$(dirname "$0")/.." && pwd)/web"
  # The lock file it was installed from is kept beside the packages.
  if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-from-lock.json"; then
    (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund &&
      cp package-lock.json node_modules/.installed-from-lock.json)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "Alle benötigten Pakete sind installiert ($*)."
  install_npm_packages
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  echo "Zum Installieren der fehlenden Pakete (${missing[*]}) werden Administratorrechte gebraucht; es folgt sudo."
  SUDO=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
install_npm_packages

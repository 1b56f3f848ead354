#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the mutable variables at namespace scope (and function statics) of
# each layer's library: data and bss symbols, as nm sees them, that are not
# const. A const object with a constructor (a const std::string) lies in bss
# too; the debug information tells it apart, so build with -g (RelWithDebInfo).
# What the compiler and Qt make for every class (vtables, type information,
# meta objects, guards of statics, iostream's initialiser, the unwinder's
# personality reference) is not ours.
#   scripts/count-globals.sh [BUILD] [--list]   BUILD defaults to build
#   scripts/count-globals.sh --check LAYER=N ... BUILD
#                                    only the layers named; exit 1 when one has
#                                    more than N (the goal: app=0, framework=3)
set -euo pipefail
build=build list=0
declare -A most=()
while [ $# -gt 0 ]; do
  case $1 in
    --list) list=1 ;;
    --check) shift; most[${1%%=*}]=${1#*=} ;;
    *) build=$1 ;;
  esac
  shift
done

# One line per mutable variable of the library: "object: demangled name".
mutable_symbols() {
  python3 - "$1" <<'PY'
import os, re, subprocess, sys, tempfile
lib = os.path.abspath(sys.argv[1])
skip = re.compile(r'^(vtable for|construction vtable for|VTT for|typeinfo for|typeinfo name for|'
                  r'guard variable for) |::staticMetaObject$|^qt_meta_|^qt_incomplete_metaTypeArray<|'
                  r'^std::__ioinit$|^__dso_handle$|^DW\.ref\.')
# Writable data: b/B bss, d/D data, g/G small data, s/S small bss, V/v weak
# objects, u unique (inline variables, statics of inline functions).
writable = set('bBdDgGsSvVu')

def const_names(obj):
    """Names of the variables whose type is const, from the object's DWARF."""
    out = subprocess.run(['readelf', '--wide', '--debug-dump=info', obj], capture_output=True,
                         text=True).stdout
    dies, cur = {}, None
    for line in out.splitlines():
        m = re.match(r'\s*<\d+><([0-9a-f]+)>: Abbrev Number: \d+ \((\w+)\)', line)
        if m:
            cur = dies.setdefault(int(m.group(1), 16), {'tag': m.group(2)})
            continue
        m = re.match(r'\s*<[0-9a-f]+>\s+(DW_AT_\w+)\s*:\s*(.*)$', line)
        if m and cur is not None:
            cur[m.group(1)] = m.group(2)
    def ref(v):
        m = re.search(r'<0x([0-9a-f]+)>', v or '')
        return int(m.group(1), 16) if m else None
    def is_const(t, depth=0):
        while t is not None and depth < 20:
            d = dies.get(t)
            if d is None: return False
            if d['tag'] == 'DW_TAG_const_type': return True
            if d['tag'] not in ('DW_TAG_typedef', 'DW_TAG_volatile_type'): return False
            t, depth = ref(d.get('DW_AT_type')), depth + 1
        return False
    const, mutable = set(), set()
    for d in dies.values():
        if d['tag'] != 'DW_TAG_variable': continue
        spec = dies.get(ref(d.get('DW_AT_specification')), {})
        name = (d.get('DW_AT_name') or spec.get('DW_AT_name') or '').split(': ')[-1].strip()
        t = ref(d.get('DW_AT_type') or spec.get('DW_AT_type'))
        if name and t is not None:
            (const if is_const(t) else mutable).add(name)
    return const - mutable

with tempfile.TemporaryDirectory() as tmp:
    subprocess.run(['ar', 'x', lib], cwd=tmp, check=True)
    for obj in sorted(os.listdir(tmp)):
        path = os.path.join(tmp, obj)
        const = None
        for line in subprocess.run(['nm', '-C', '--defined-only', path], capture_output=True,
                                   text=True).stdout.splitlines():
            parts = line.split(' ', 2)
            if len(parts) < 3 or parts[1] not in writable or skip.search(parts[2]): continue
            name = parts[2]
            if const is None: const = const_names(path)
            short = re.sub(r'\[abi:\w+\]', '', name).split('::')[-1]
            if short in const: continue
            print(f'{obj}: {name}')
PY
}

status=0
layers=(astro ephem study photo charts session framework app web)
# A check looks at the layers it names only.
if [ ${#most[@]} -gt 0 ]; then layers=("${!most[@]}"); fi
for layer in "${layers[@]}"; do
  lib=$(ls "$build/$layer"/lib*.a 2>/dev/null | head -n 1 || true)
  [ -n "$lib" ] || continue
  symbols=$(mutable_symbols "$lib")
  count=$(printf '%s' "$symbols" | grep -c . || true)
  printf '%-11s %3d  %s\n' "$layer/" "$count" "$(basename "$lib")"
  if [ "$list" = 1 ] && [ "$count" -gt 0 ]; then printf '%s\n' "$symbols" | sed 's/^/              /'; fi
  if [ -n "${most[$layer]:-}" ] && [ "$count" -gt "${most[$layer]}" ]; then
    echo "$layer/ holds $count mutable variables, at most ${most[$layer]} wanted" >&2
    status=1
  fi
done
exit $status

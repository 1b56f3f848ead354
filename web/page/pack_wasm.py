#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the WebAssembly that emscripten put into the page as base64 with gzip:
# the page becomes half as large, and the browser parses and decodes less
# before the form shows. The loader's data address is left empty; the packed
# bytes go beside it as mondWasmGzip, which the page's instantiateWasm
# unpacks with the browser's own DecompressionStream.
#   pack_wasm.py PAGE.html
import base64
import gzip
import pathlib
import re
import sys

Address = re.compile(r'wasmBinaryFile="data:application/octet-stream;base64,([A-Za-z0-9+/=]*)"')


def main() -> int:
    page = pathlib.Path(sys.argv[1])
    text = page.read_text(encoding="utf-8")
    found = Address.findall(text)
    if len(found) != 1:
        print(f"{page}: die WebAssembly steht nicht genau einmal in der Seite", file=sys.stderr)
        return 1
    if found[0] == "" and "mondWasmGzip=" in text:
        return 0  # packed already
    # mtime 0: the same build gives the same page.
    packed = base64.b64encode(gzip.compress(base64.b64decode(found[0]), 9, mtime=0)).decode("ascii")
    text = Address.sub(lambda m: 'wasmBinaryFile="data:application/octet-stream;base64,";'
                                 f'var mondWasmGzip="{packed}"', text)
    tmp = page.with_suffix(".tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())

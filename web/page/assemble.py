#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page's style, script and chart font into the shell that emscripten
# fills with the WebAssembly: one file that needs nothing from anywhere. The
# font's own metrics go along, so that every browser lays the charts out on
# the same text cell instead of measuring the font in its own way.
#   assemble.py PAGE_FOLDER FONT.ttf OUT_SHELL.html
import base64
import json
import pathlib
import struct
import sys


VIEW_SCRIPTS = ("class.js",)


def font_metrics(data: bytes) -> dict:
    """Units per em, ascender and descender (hhea) and the advance of every
    glyph of a fixed-pitch TrueType font."""
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("ascii")] = offset
    head, hhea, post = tables["head"], tables["hhea"], tables["post"]
    if struct.unpack(">I", data[post + 12:post + 16])[0] == 0:
        raise ValueError("the chart font is not fixed-pitch")
    units = struct.unpack(">H", data[head + 18:head + 20])[0]
    ascender, descender, _, advance = struct.unpack(">hhhH", data[hhea + 4:hhea + 12])
    return {"unitsPerEm": units, "ascender": ascender, "descender": -descender, "advance": advance}


def main() -> int:
    folder, font, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    shell = (folder / "shell.html").read_text(encoding="utf-8")
    css = (folder / "page.css").read_text(encoding="utf-8")
    js = (folder / "page.js").read_text(encoding="utf-8")
    # The page's further views, each in a script of its own, after the page's.
    for view in VIEW_SCRIPTS:
        js += "\n" + (folder / view).read_text(encoding="utf-8")
    data = font.read_bytes()
    font_url = "data:font/ttf;base64," + base64.b64encode(data).decode("ascii")
    css = css.replace("@@FONT@@", font_url)
    if js.count("@@FONTMETRICS@@") != 1:
        print("@@FONTMETRICS@@ steht nicht genau einmal in page.js", file=sys.stderr)
        return 1
    js = js.replace("@@FONTMETRICS@@", json.dumps(font_metrics(data)))
    for mark, text in (("@@CSS@@", css), ("@@JS@@", js)):
        if shell.count(mark) != 1:
            print(f"{mark} steht nicht genau einmal in shell.html", file=sys.stderr)
            return 1
        shell = shell.replace(mark, text)
    tmp = out.with_suffix(".tmp")
    tmp.write_text(shell, encoding="utf-8")
    tmp.replace(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page's style, script and chart font into the shell that emscripten
# fills with the WebAssembly: one file that needs nothing from anywhere. The
# font's own metrics go along, so that every browser lays the charts out on
# the same text cell instead of measuring the font in its own way. The font
# goes in cut down to the characters a chart can write (fontTools, Debian's
# python3-fonttools): a fifth of its size, which the browser parses before
# it shows anything.
#   assemble.py PAGE_FOLDER FONT.ttf OUT_SHELL.html
import base64
import io
import json
import pathlib
import struct
import sys

# What the charts write: ASCII and Latin-1 with Latin Extended-A (names of
# places), Greek (alpha, delta, pi), the superscript T, punctuation (dashes,
# quotes, primes), super- and subscripts, arrows, mathematical operators and
# the replacement character.
KeptCharacters = ((0x20, 0x7E), (0xA0, 0x17F), (0x370, 0x3FF), (0x1D40, 0x1D40),
                  (0x2000, 0x206F), (0x2070, 0x209F), (0x2190, 0x2199), (0x2200, 0x22FF),
                  (0xFFFD, 0xFFFD))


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


def cut_font(data: bytes) -> bytes:
    """The font with only the glyphs of KeptCharacters; metrics, hinting and
    names as they were."""
    from fontTools import subset
    from fontTools.ttLib import TTFont
    options = subset.Options()
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = TTFont(io.BytesIO(data))
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[c for first, last in KeptCharacters for c in range(first, last + 1)])
    cutter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main() -> int:
    folder, font, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    shell = (folder / "shell.html").read_text(encoding="utf-8")
    css = (folder / "page.css").read_text(encoding="utf-8")
    js = (folder / "page.js").read_text(encoding="utf-8")
    # The page's further views, each in a script of its own, after the page's.
    for view in VIEW_SCRIPTS:
        js += "\n" + (folder / view).read_text(encoding="utf-8")
    data = font.read_bytes()
    try:
        cut = cut_font(data)
    except ImportError:
        print("fontTools fehlt: bash scripts/install-deps.sh web installiert python3-fonttools",
              file=sys.stderr)
        return 1
    if font_metrics(cut) != font_metrics(data):
        print("Die gekürzte Schrift hat andere Maße als die ganze", file=sys.stderr)
        return 1
    font_url = "data:font/ttf;base64," + base64.b64encode(cut).decode("ascii")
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

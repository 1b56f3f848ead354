#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page's style, script and chart font into the shell that emscripten
# fills with the WebAssembly: one file that needs nothing from anywhere.
#   assemble.py PAGE_FOLDER FONT.ttf OUT_SHELL.html
import base64
import pathlib
import sys


def main() -> int:
    folder, font, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    shell = (folder / "shell.html").read_text(encoding="utf-8")
    css = (folder / "page.css").read_text(encoding="utf-8")
    js = (folder / "page.js").read_text(encoding="utf-8")
    font_url = "data:font/ttf;base64," + base64.b64encode(font.read_bytes()).decode("ascii")
    css = css.replace("@@FONT@@", font_url)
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

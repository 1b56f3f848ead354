#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks BMP pictures by their pixels, without any imaging library.

  bmpcheck.py expect FILE [--size WxH] [--region X,Y,W,H] [--min NAME=N]... [--max NAME=N]...
  bmpcheck.py same FILE1 FILE2 [--region X,Y,W,H]
  bmpcheck.py hist FILE [--region X,Y,W,H]

Colour names are the program's palette after InitPalette (6-bit base colours
times 4, white pure), or #rrggbb for any other colour. Exit status 0 when every expectation holds, 1 otherwise.
"""
import argparse
import collections
import struct
import sys

PALETTE = {
    "black": (0, 0, 0),
    "blue": (0, 0, 160),
    "green": (0, 160, 0),
    "cyan": (0, 160, 160),
    "red": (160, 28, 28),
    "magenta": (160, 0, 160),
    "brown": (160, 120, 0),
    "lightgray": (196, 196, 196),
    "darkgray": (104, 104, 104),
    "lightblue": (0, 0, 252),
    "lightgreen": (36, 252, 36),
    "lightcyan": (0, 252, 252),
    "lightred": (252, 40, 40),
    "lightmagenta": (176, 0, 252),
    "yellow": (252, 252, 72),
    "white": (255, 255, 255),
}


def mask_shift(mask):
    if mask == 0:
        return 0, 0
    shift = 0
    while not (mask >> shift) & 1:
        shift += 1
    bits = 0
    while (mask >> (shift + bits)) & 1:
        bits += 1
    return shift, bits


class Picture:
    """Width, height and the pixels as one bytes object of R, G, B triples, top row first."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"BM":
            raise ValueError(f"{path}: keine BMP-Datei")
        offset = struct.unpack_from("<I", data, 10)[0]
        header = struct.unpack_from("<I", data, 14)[0]
        if header == 12:
            w, h, _, bpp = struct.unpack_from("<HHHH", data, 18)
            compression, colours = 0, 0
        else:
            w, h, _, bpp, compression = struct.unpack_from("<iiHHI", data, 18)
            colours = struct.unpack_from("<I", data, 46)[0]
        top_down = h < 0
        h = abs(h)
        masks = None
        if compression == 3 or compression == 6:
            if header >= 52:
                masks = struct.unpack_from("<III", data, 54)
            else:
                masks = struct.unpack_from("<III", data, 14 + header)
        elif compression != 0:
            raise ValueError(f"{path}: komprimierte BMP-Datei ({compression})")
        palette = []
        if bpp <= 8:
            n = colours or (1 << bpp)
            base = 14 + header
            for i in range(n):
                b, g, r = data[base + 4 * i: base + 4 * i + 3]
                palette.append(bytes((r, g, b)))
        stride = ((w * bpp + 31) // 32) * 4
        rows = []
        for row in range(h):
            src = row if top_down else h - 1 - row
            line = data[offset + src * stride: offset + src * stride + stride]
            rows.append(self._decode(line, w, bpp, masks, palette))
        self.width, self.height = w, h
        self.rgb = b"".join(rows)

    @staticmethod
    def _decode(line, w, bpp, masks, palette):
        if bpp == 24 and masks is None:
            px = line[: 3 * w]
            out = bytearray(3 * w)
            out[0::3] = px[2::3]
            out[1::3] = px[1::3]
            out[2::3] = px[0::3]
            return bytes(out)
        if bpp == 32 and (masks is None or masks[:3] == (0xFF0000, 0xFF00, 0xFF)):
            px = line[: 4 * w]
            out = bytearray(3 * w)
            out[0::3] = px[2::4]
            out[1::3] = px[1::4]
            out[2::3] = px[0::4]
            return bytes(out)
        if bpp in (16, 32):
            size = bpp // 8
            fmt = "<H" if size == 2 else "<I"
            if masks is None:
                masks = (0x7C00, 0x3E0, 0x1F)
            fields = [mask_shift(m) for m in masks]
            out = bytearray()
            for x in range(w):
                v = struct.unpack_from(fmt, line, x * size)[0]
                for shift, bits in fields:
                    c = (v >> shift) & ((1 << bits) - 1)
                    out.append(c * 255 // ((1 << bits) - 1) if bits else 0)
            return bytes(out)
        if bpp <= 8:
            out = bytearray()
            per_byte = 8 // bpp
            for x in range(w):
                byte = line[x // per_byte]
                index = (byte >> (8 - bpp * (x % per_byte + 1))) & ((1 << bpp) - 1)
                out += palette[index]
            return bytes(out)
        raise ValueError(f"{bpp} Bit je Pixel werden nicht gelesen")

    def region(self, region):
        if region is None:
            return self.rgb
        x, y, w, h = region
        x2, y2 = min(self.width, x + w), min(self.height, y + h)
        return b"".join(self.rgb[3 * (r * self.width + x): 3 * (r * self.width + x2)]
                        for r in range(y, y2))

    def histogram(self, region=None):
        px = self.region(region)
        return collections.Counter(zip(px[0::3], px[1::3], px[2::3]))

    def counter(self, region=None):
        """Counts of exact colours, by whole-buffer scans (fast for a few colours)."""
        px = self.region(region)
        # R, G, B and a marker byte 1 per pixel: a pattern R, G, B, 1 can only
        # match out of step when one of its channels is 1, which no colour
        # of the palette has.
        n = len(px) // 3
        packed = bytearray(b"\x01" * (4 * n))
        packed[0::4] = px[0::3]
        packed[1::4] = px[1::3]
        packed[2::4] = px[2::3]
        packed = bytes(packed)
        return lambda rgb: packed.count(bytes((rgb[0], rgb[1], rgb[2], 1)))


def parse_region(text):
    if text is None:
        return None
    parts = [int(v) for v in text.split(",")]
    if len(parts) != 4:
        raise argparse.ArgumentTypeError("X,Y,W,H")
    return tuple(parts)


def parse_bound(text):
    name, _, value = text.partition("=")
    # "#rrggbb": a colour outside the palette (the photo view's limb and stars).
    if len(name) == 7 and name[0] == "#":
        try:
            PALETTE.setdefault(name, tuple(int(name[k:k + 2], 16) for k in (1, 3, 5)))
        except ValueError:
            raise argparse.ArgumentTypeError(f"unbekannte Farbe {name}")
    if name not in PALETTE:
        raise argparse.ArgumentTypeError(f"unbekannte Farbe {name}")
    return name, int(value)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("command", choices=["expect", "same", "hist"])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--size")
    ap.add_argument("--region", type=parse_region)
    ap.add_argument("--min", type=parse_bound, action="append", default=[])
    ap.add_argument("--max", type=parse_bound, action="append", default=[])
    args = ap.parse_args()

    pics = [Picture(f) for f in args.files]
    failures = []
    if args.command == "hist":
        names = {v: k for k, v in PALETTE.items()}
        for colour, n in pics[0].histogram(args.region).most_common():
            print(f"{names.get(colour, colour)} {n}")
        return 0
    if args.command == "same":
        a, b = pics[0], pics[1]
        if (a.width, a.height) != (b.width, b.height):
            failures.append(f"Größen {a.width}x{a.height} und {b.width}x{b.height}")
        else:
            pa, pb = a.region(args.region), b.region(args.region)
            differing = sum(1 for i in range(0, len(pa), 3) if pa[i:i + 3] != pb[i:i + 3]) \
                if pa != pb else 0
            if differing:
                failures.append(f"{differing} Pixel verschieden")
    else:
        pic = pics[0]
        if args.size and f"{pic.width}x{pic.height}" != args.size:
            failures.append(f"Größe {pic.width}x{pic.height}, erwartet {args.size}")
        count = pic.counter(args.region)
        for name, n in args.min:
            found = count(PALETTE[name])
            if found < n:
                failures.append(f"{name}: {found} Pixel, erwartet mindestens {n}")
        for name, n in args.max:
            found = count(PALETTE[name])
            if found > n:
                failures.append(f"{name}: {found} Pixel, erwartet höchstens {n}")
    for f in failures:
        print(f"{' '.join(args.files)}: {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

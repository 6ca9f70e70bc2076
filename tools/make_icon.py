#!/usr/bin/env python3
"""Build Tarnwick's icon: a 16-pixel picture of a map (grass, trees, water, a path and a house).

Writes into OUTPUT_DIR (default: data/icons under the repository root) the icon scaled by whole
numbers, each pixel a square of pixels so that it stays sharp, as tarnwick-<size>.png for the
sizes 16, 32, 48, 64, 128 and 256, and as tarnwick.svg. Python 3, standard library only; the
output is the same on every run.

Usage: python3 tools/make_icon.py [OUTPUT_DIR]
"""

import os
import struct
import sys
import zlib

PICTURE = [
    ".KKKKKKKKKKKKKK.",
    "KGGGGGGGGGWWWWWK",
    "KGTTGGGGGWWwwWWK",
    "KTTTTGgGGWWWWWWK",
    "KGTTGGGGGGWWWwwK",
    "KGGtGGPPGGWWWWWK",
    "KGGGGGPPGGGWWWWK",
    "KGGGGGPPGGGGGGGK",
    "KGRRRRRPGGGGTTGK",
    "KRRRRRRRPGGTTTTK",
    "KGHHDHHGPPGGTTGK",
    "KGHHDHHGGPPGGtGK",
    "KGGGGGGGGGPPGGGK",
    "KgGGGGgGGGGPPGGK",
    "KGGgGGGGGgGGPPGK",
    ".KKKKKKKKKKKKKK.",
]

COLOURS = {
    "K": (0x1F, 0x2A, 0x1F),  # outline
    "G": (0x5B, 0xB0, 0x4A),  # grass
    "g": (0x3F, 0x8A, 0x36),  # darker grass
    "W": (0x3A, 0x7B, 0xD5),  # water
    "w": (0x8F, 0xC0, 0xF2),  # a glint on the water
    "P": (0xD9, 0xB3, 0x6A),  # path
    "T": (0x2E, 0x6B, 0x2A),  # tree top
    "t": (0x7A, 0x4A, 0x24),  # trunk
    "R": (0xC8, 0x45, 0x3B),  # roof
    "H": (0xF0, 0xE6, 0xD0),  # wall
    "D": (0x6B, 0x3F, 0x1F),  # door
}

SIZES = (16, 32, 48, 64, 128, 256)


def rgba(symbol):
    if symbol == ".":
        return (0, 0, 0, 0)
    return COLOURS[symbol] + (0xFF,)


def png(size):
    scale = size // len(PICTURE)
    rows = []
    for line in PICTURE:
        pixels = b"".join(bytes(rgba(symbol)) * scale for symbol in line)
        rows.extend([b"\x00" + pixels] * scale)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def svg():
    n = len(PICTURE)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{n * 16}" height="{n * 16}" '
             f'viewBox="0 0 {n} {n}" shape-rendering="crispEdges">']
    for y, line in enumerate(PICTURE):
        x = 0
        while x < n:
            symbol = line[x]
            run = 1
            while x + run < n and line[x + run] == symbol:
                run += 1
            if symbol != ".":
                red, green, blue = COLOURS[symbol]
                lines.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" '
                             f'fill="#{red:02x}{green:02x}{blue:02x}"/>')
            x += run
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "icons")
    os.makedirs(output, exist_ok=True)
    assert all(len(line) == len(PICTURE) for line in PICTURE)
    for size in SIZES:
        with open(os.path.join(output, f"tarnwick-{size}.png"), "wb") as out:
            out.write(png(size))
    with open(os.path.join(output, "tarnwick.svg"), "w", encoding="utf-8") as out:
        out.write(svg())


if __name__ == "__main__":
    main()

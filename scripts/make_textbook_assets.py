#!/usr/bin/env python3
"""Draws the textbook pages' bitmaps (the unit list's background)."""
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets" / "images"


def write_png(path, width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes(pixel(x / (width - 1), y / (height - 1)))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                     + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def unit_list_background(u, v):
    # Pale blue at the top fading to near white, with a soft light patch at the upper right.
    top = (0xD6, 0xEC, 0xFF)
    bottom = (0xF6, 0xF9, 0xFD)
    base = mix(top, bottom, min(1.0, v * 1.6))
    d = ((u - 0.85) ** 2 + (v - 0.05) ** 2) ** 0.5
    glow = max(0.0, 1.0 - d / 0.45)
    return mix(base, (0xFF, 0xFF, 0xFF), glow * 0.6)


def main():
    write_png(ROOT / "read" / "textbook_unit_list_page_bg.png", 375, 500, unit_list_background)


if __name__ == "__main__":
    main()

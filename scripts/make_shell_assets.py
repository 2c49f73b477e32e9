#!/usr/bin/env python3
"""Draws the shell's own bitmap artwork (tab icons, page backgrounds) into assets/.

Pure Python: shapes are signed-distance functions, rasterised with 4x4 supersampling and
written as RGBA PNG. Run from the repository root: python3 scripts/make_shell_assets.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
BLUE = (0x1B, 0x88, 0xEE)
GREY = (0x9A, 0xA0, 0xA8)


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def rrect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def icon(fills, holes):
    """Coverage of the union of `fills` minus the union of `holes`, on a 64x64 grid."""
    def coverage(x, y):
        inside = any(f(x, y) <= 0 for f in fills) and not any(h(x, y) <= 0 for h in holes)
        return 1.0 if inside else 0.0
    return coverage


ICONS = {
    "read": icon([rrect(6, 14, 31, 52, 4), rrect(33, 14, 58, 52, 4)],
                 [capsule(12, 24, 25, 24, 1.6), capsule(12, 32, 25, 32, 1.6), capsule(12, 40, 22, 40, 1.6),
                  capsule(39, 24, 52, 24, 1.6), capsule(39, 32, 52, 32, 1.6), capsule(39, 40, 49, 40, 1.6)]),
    "leaning": icon([rrect(14, 6, 50, 58, 6)],
                    [capsule(22, 18, 42, 18, 2), capsule(22, 28, 42, 28, 2), capsule(22, 38, 42, 38, 2),
                     capsule(22, 48, 34, 48, 2)]),
    "spoken_ai": icon([rrect(6, 10, 58, 44, 10), capsule(18, 42, 14, 56, 4)],
                      [circle(21, 27, 3.5), circle(32, 27, 3.5), circle(43, 27, 3.5)]),
    "bookshelf": icon([rrect(8, 14, 20, 52, 3), rrect(23, 8, 35, 52, 3), rrect(38, 18, 48, 52, 3),
                       capsule(6, 56, 58, 56, 2.5)],
                      [capsule(12, 22, 16, 22, 1.2), capsule(27, 16, 31, 16, 1.2), capsule(41, 26, 45, 26, 1.2)]),
    "user": icon([circle(32, 22, 12), rrect(10, 38, 54, 70, 20)], [rrect(0, 58, 64, 64, 0)]),
}


def render_icon(coverage, colour, size=64, samples=4):
    def pixel(x, y):
        total = 0.0
        for sy in range(samples):
            for sx in range(samples):
                total += coverage(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
        alpha = int(round(255 * total / (samples * samples)))
        return (*colour, alpha)
    return pixel


def vertical_gradient(top, bottom, height):
    def pixel(x, y):
        t = y / max(1, height - 1)
        return tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)) + (255,)
    return pixel


def main():
    active = {"read": "read-sel", "leaning": "leaning-sel", "spoken_ai": "spoken_ai",
              "bookshelf": "bookshelf-sel", "user": "user-sel"}
    for name, coverage in ICONS.items():
        write_png(os.path.join(ROOT, "images/tab", name + "-no.png"), 64, 64, render_icon(coverage, GREY))
        write_png(os.path.join(ROOT, "images/tab", active[name] + ".png"), 64, 64, render_icon(coverage, BLUE))
    write_png(os.path.join(ROOT, "images/userBg.png"), 32, 256, vertical_gradient((0xDD, 0xEE, 0xFD), (0xFF, 0xFF, 0xFF), 256))
    write_png(os.path.join(ROOT, "images/ai/ai_chat_bg.png"), 32, 256, vertical_gradient((0xE4, 0xF0, 0xFF), (0xF7, 0xFA, 0xFF), 256))
    write_png(os.path.join(ROOT, "images/ai/ai_chat_bg_phone.png"), 16, 256, vertical_gradient((0xE4, 0xF0, 0xFF), (0xF7, 0xFA, 0xFF), 256))
    write_png(os.path.join(ROOT, "images/ai/ai_chat_text.png"), 64, 64,
              render_icon(icon([rrect(4, 14, 60, 50, 10)], [capsule(14, 26, 50, 26, 2.5), capsule(14, 38, 38, 38, 2.5)]), BLUE))


if __name__ == "__main__":
    main()

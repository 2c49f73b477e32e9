#!/usr/bin/env python3
"""Draws the user centre's bitmaps (default avatar, arrow, edit icon, customer-service code)."""
import random
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets" / "images"
SS = 4  # supersampling per axis


def write_png(path, width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel((x + (sx + 0.5) / SS) / width, (y + (sy + 0.5) / SS) / height)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(int(acc[i] / acc[3]) for i in range(3)) + bytes([int(alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def avatar(u, v):
    dx, dy = u - 0.5, v - 0.5
    if dx * dx + dy * dy > 0.25:
        return (0, 0, 0, 0)
    hx, hy = u - 0.5, v - 0.40
    if hx * hx + hy * hy < 0.028:
        return (255, 255, 255, 255)
    bx, by = (u - 0.5) / 0.30, (v - 0.86) / 0.26
    if bx * bx + by * by < 1:
        return (255, 255, 255, 255)
    return (143, 186, 236, 255)


def on_segment(u, v, ax, ay, bx, by, width):
    px, py = u - ax, v - ay
    sx, sy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * sx + py * sy) / (sx * sx + sy * sy)))
    cx, cy = px - t * sx, py - t * sy
    return cx * cx + cy * cy < width * width


def arrow(u, v):
    if on_segment(u, v, 0.35, 0.2, 0.65, 0.5, 0.09) or on_segment(u, v, 0.65, 0.5, 0.35, 0.8, 0.09):
        return (51, 51, 51, 255)
    return (0, 0, 0, 0)


def edit(u, v):
    if on_segment(u, v, 0.25, 0.75, 0.75, 0.25, 0.08):
        return (27, 136, 238, 255)
    if on_segment(u, v, 0.15, 0.9, 0.85, 0.9, 0.035):
        return (27, 136, 238, 255)
    return (0, 0, 0, 0)


random.seed(7)
CELLS = 21
GRID = [[random.random() < 0.5 for _ in range(CELLS)] for _ in range(CELLS)]


def finder(cx, cy):
    m = max(abs(cx - 3), abs(cy - 3))
    return m in (0, 1, 3)


def qr(u, v):
    margin = 0.08
    if not (margin <= u < 1 - margin and margin <= v < 1 - margin):
        return (255, 255, 255, 255)
    cx = int((u - margin) / (1 - 2 * margin) * CELLS)
    cy = int((v - margin) / (1 - 2 * margin) * CELLS)
    for ox, oy in ((0, 0), (CELLS - 7, 0), (0, CELLS - 7)):
        if ox <= cx < ox + 7 and oy <= cy < oy + 7:
            dark = finder(cx - ox, cy - oy)
            return (0, 0, 0, 255) if dark else (255, 255, 255, 255)
    return (0, 0, 0, 255) if GRID[cy][cx] else (255, 255, 255, 255)


write_png(ROOT / "icon" / "user_1.png", 120, 120, avatar)
write_png(ROOT / "icon" / "user_2.png", 32, 32, arrow)
write_png(ROOT / "icon" / "user_5.png", 40, 40, edit)
SS = 1
write_png(ROOT / "my" / "activity_success" / "customer_service_code.png", 300, 300, qr)

#!/usr/bin/env python3
"""Draws the study-record page's bitmaps: the page background, the picture at the top right
corner and the plate behind the page's title."""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 2  # supersampling per axis
ROOT = HERE.parent / "assets" / "images" / "article" / "study_record"


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def background(u, v):
    # light blue at the top fading to white by the middle, with two soft rings in the sky
    base = mix((196, 232, 255), (255, 255, 255), v / 0.55)
    for cx, cy, r, strength in ((0.82, 0.06, 0.22, 0.35), (0.12, 0.16, 0.14, 0.25)):
        d = math.hypot((u - cx) * 0.5, v - cy) / r
        if d < 1:
            base = mix(base, (255, 255, 255), strength * (1 - d))
    return (*base, 255)


def in_round_rect(u, v, x0, y0, x1, y1, r):
    if not (x0 <= u <= x1 and y0 <= v <= y1):
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return math.hypot(u - cx, v - cy) <= r


def corner_picture(u, v):
    # an open book with a gold star above it and a rising bar chart beside it
    sx, sy = u - 0.34, v - 0.26
    ang = math.atan2(sy, sx)
    rad = math.hypot(sx, sy)
    sector = 2 * math.pi / 5
    t = abs((ang + math.pi / 2) % sector - sector / 2) / (sector / 2)  # 0 between points, 1 on a point
    star = 0.055 + (0.15 - 0.055) * t ** 1.6
    if rad < star:
        return (255, 200, 70, 255)
    for i, h in enumerate((0.22, 0.34, 0.48)):
        x0 = 0.64 + i * 0.11
        if in_round_rect(u, v, x0, 0.86 - h, x0 + 0.08, 0.86, 0.02):
            return (*mix((90, 190, 255), (20, 130, 240), (0.86 - v) / 0.5), 255)
    # the book: two pages meeting at a spine, slightly tilted up at the outer edges
    if 0.06 <= u <= 0.62:
        spine = 0.34
        lift = abs(u - spine) * 0.18
        top = 0.52 - lift
        bottom = 0.86 - lift * 0.4
        if top <= v <= bottom:
            if abs(u - spine) < 0.012:
                return (40, 120, 220, 255)
            if v > bottom - 0.05:
                return (40, 140, 235, 255)
            lines = (v - top) / (bottom - top)
            if 0.2 < lines < 0.8 and abs((lines * 5) % 1 - 0.5) < 0.08 and abs(u - spine) > 0.05 \
                    and 0.1 < u < 0.58:
                return (170, 205, 245, 255)
            return (255, 255, 255, 255)
        if top - 0.02 <= v < top or bottom < v <= bottom + 0.02:
            return (40, 140, 235, 255)
    return (0, 0, 0, 0)


def title_plate(u, v):
    # a soft brush stroke under the lower half of the title, brightest at the left
    if v < 0.5 or v > 0.92:
        return (0, 0, 0, 0)
    edge = min(v - 0.5, 0.92 - v) / 0.21
    fade = 1 - max(0.0, u - 0.55) / 0.45
    alpha = int(255 * min(1.0, edge * 2) * max(0.0, fade))
    return (*mix((255, 214, 102), (120, 200, 255), u), alpha)


if __name__ == "__main__":
    write_png(ROOT / "bg.png", 180, 360, background)
    write_png(ROOT / "bg_right_icon.png", 150, 120, corner_picture)
    write_png(ROOT / "study_record_text.png", 160, 40, title_plate)

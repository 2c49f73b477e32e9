#!/usr/bin/env python3
"""Draws the reading home's bitmaps (logo, all-categories cell, rank badges 1-10, the category
page's background, back arrow) and writes the library's title underline. The search page's
background, the bin and the "更多" arrow come with the article lists' artwork."""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 3
ASSETS = HERE.parent / "assets"
IMAGES = ASSETS / "images"
CLEAR = (0, 0, 0, 0)

# 3x5 digits, one string per row
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def in_round_rect(u, v, x0, y0, x1, y1, r):
    if not (x0 <= u <= x1 and y0 <= v <= y1):
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def in_triangle(u, v, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((u, v), a, b), side((u, v), b, c), side((u, v), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def logo(u, v):
    # a blue rounded square with a white paper lark (a folded paper plane) flying up right
    if not in_round_rect(u, v, 0.02, 0.02, 0.98, 0.98, 0.24):
        return CLEAR
    if in_triangle(u, v, (0.18, 0.52), (0.84, 0.2), (0.44, 0.62)):
        return (255, 255, 255, 255)
    if in_triangle(u, v, (0.44, 0.62), (0.84, 0.2), (0.58, 0.82)):
        return (214, 236, 255, 255)
    return (*mix((24, 189, 255), (5, 159, 255), (u + v) / 2), 255)


def all_types(u, v):
    # four rounded tiles, the last one lighter
    for i, (x, y) in enumerate([(0.06, 0.08), (0.54, 0.08), (0.06, 0.52), (0.54, 0.52)]):
        if in_round_rect(u, v, x, y, x + 0.40, y + 0.40, 0.1):
            base = [(24, 160, 255), (54, 196, 140), (255, 170, 0), (170, 190, 220)][i]
            return (*base, 255)
    return CLEAR


def badge(number):
    colours = {1: ((255, 196, 46), (240, 140, 0)), 2: ((200, 210, 225), (140, 155, 175)),
               3: ((240, 170, 110), (200, 110, 50))}
    top, bottom = colours.get(number, ((120, 170, 240), (70, 120, 210)))
    text = str(number)
    cols = len(text) * 4 - 1

    def pixel(u, v):
        # a ribbon: a rounded top and a notched bottom
        inside = in_round_rect(u, v, 0.04, 0.0, 0.96, 0.86, 0.2)
        if 0.6 < v <= 1.0 and 0.04 <= u <= 0.96:
            notch = abs(u - 0.5) * 0.5 + 0.8
            inside = v <= notch
        if not inside:
            return CLEAR
        # the digits, centred in the upper part
        cell = 0.34 / max(cols, 3) if cols <= 3 else 0.56 / cols
        row = min(cell * 44 / 52 * 1.3, 0.12)
        x0 = 0.5 - cols * cell / 2
        y0 = 0.44 - 2.5 * row
        gx = int((u - x0) / cell) if u >= x0 else -1
        gy = int((v - y0) / row) if v >= y0 else -1
        if 0 <= gx < cols and 0 <= gy < 5 and gx % 4 != 3:
            glyph = DIGITS[text[gx // 4]]
            if glyph[gy][gx % 4] == "1":
                return (255, 255, 255, 255)
        return (*mix(top, bottom, v), 255)
    return pixel


def soft_background(top, bottom):
    def pixel(u, v):
        glow = math.exp(-((u - 0.85) ** 2 + (v - 0.05) ** 2) * 12) * 0.5
        return (*mix(mix(top, bottom, v), (255, 255, 255), glow), 255)
    return pixel


def back_arrow(u, v):
    # a dark chevron pointing left
    d = abs(v - 0.5)
    x = 0.36 + d * 0.72
    if abs(u - x) < 0.07 and d < 0.3:
        return (25, 29, 49, 255)
    return CLEAR


def main():
    write_png(IMAGES / "icon" / "paperLark.png", 112, 112, logo)
    write_png(IMAGES / "read" / "allTypeIcon.png", 92, 102, all_types)
    for n in range(1, 11):
        write_png(IMAGES / "ranking" / f"{n}.png", 44, 52, badge(n))
    write_png(IMAGES / "articleListBg.png", 160, 240, soft_background((214, 236, 255), (246, 249, 253)))
    write_png(IMAGES / "icon" / "back_1.png", 48, 48, back_arrow)
    svg = ASSETS / "svg" / "read"
    svg.mkdir(parents=True, exist_ok=True)
    (svg / "titleUnderline.svg").write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="18" height="7" viewBox="0 0 18 7">'
        '<path d="M2 2 Q9 6.5 16 2" fill="none" stroke="#1B88EE" stroke-width="2.2" '
        'stroke-linecap="round"/></svg>\n')


main()

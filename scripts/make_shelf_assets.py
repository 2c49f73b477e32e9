#!/usr/bin/env python3
"""Draws the bookshelf's bitmaps: the shelf picture of the title bar (three to one), the
pictures of its two quick cards (the word notebook on the pale blue card, the collection on the
pale yellow one) and the background of the purchased video-course list."""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 3
ROOT = HERE.parent / "assets" / "images" / "shelf"

CLEAR = (0, 0, 0, 0)
BLUE = (15, 175, 255)
DEEP = (27, 136, 238)
YELLOW = (255, 196, 54)
ORANGE = (255, 138, 76)
MINT = (64, 200, 160)
WOOD = (196, 140, 92)
WOOD_DARK = (160, 106, 66)
WHITE = (255, 255, 255)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    sx, sy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * sx + py * sy) / (sx * sx + sy * sy)))
    return (px - t * sx) ** 2 + (py - t * sy) ** 2 <= r * r


def star(x, y, cx, cy, outer, inner):
    a = math.atan2(y - cy, x - cx) + math.pi / 2
    d = math.hypot(x - cx, y - cy)
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = inner + (outer - inner) * abs(1 - 2 * k) ** 1.6
    return d <= edge


# The title bar's shelf: a wooden board with books of the app's colours, one leaning, and a
# small plant; 252 by 84 (84 by 28 design units at three times).
SHELF_BOOKS = [  # x0, x1, top, colour
    (16, 40, 14, BLUE), (42, 62, 24, YELLOW), (64, 92, 8, DEEP), (94, 112, 20, ORANGE), (114, 138, 12, MINT),
]


def shelf_icon(u, v):
    x, y = u * 252, v * 84
    if rounded(x, y, 6, 66, 246, 76, 4):
        return (*mix(WOOD, WOOD_DARK, (y - 66) / 10), 255)
    for x0, x1, top, colour in SHELF_BOOKS:
        if rounded(x, y, x0, top, x1, 66, 3):
            if abs(y - (top + 10)) < 2 or abs(y - 56) < 2:
                return (*mix(colour, WHITE, 0.55), 255)
            return (*mix(colour, mix(colour, (0, 0, 0), 0.15), (x - x0) / (x1 - x0)), 255)
    # a book leaning on the last one
    lx, ly = x - 150, y - 66
    a = math.radians(-18)
    rx, ry = lx * math.cos(a) - ly * math.sin(a), lx * math.sin(a) + ly * math.cos(a)
    if 0 <= rx <= 22 and -50 <= ry <= 0:
        return (*mix(BLUE, WHITE, 0.25 if abs(ry + 40) > 2 else 0.6), 255)
    # a small plant in a pot at the right
    if rounded(x, y, 204, 46, 230, 66, 4):
        return (*ORANGE, 255)
    for cx, cy, rx_, ry_ in ((210, 34, 7, 12), (224, 30, 7, 13), (217, 22, 6, 12)):
        if ((x - cx) / rx_) ** 2 + ((y - cy) / ry_) ** 2 <= 1:
            return (*mix(MINT, (40, 160, 120), (y - 10) / 36), 255)
    return CLEAR


def notebook(u, v):
    # the word notebook: a blue book with rings, an "A" tab and lines of words
    x, y = u * 120, v * 120
    if rounded(x, y, 26, 14, 98, 108, 10):
        if 28 <= x <= 38:
            return (*DEEP, 255)
        if rounded(x, y, 48, 30, 88, 58, 6):
            # the letter A on a white label
            if (near_segment(x, y, 68, 34, 60, 54, 2.4) or near_segment(x, y, 68, 34, 76, 54, 2.4)
                    or near_segment(x, y, 63, 47, 73, 47, 2.0)):
                return (*DEEP, 255)
            return (*WHITE, 255)
        for ly in (72, 84):
            if near_segment(x, y, 50, ly, 86, ly, 2.2):
                return (*mix(WHITE, BLUE, 0.15), 255)
        return (*mix(BLUE, DEEP, (y - 14) / 94), 255)
    for ry in (30, 52, 74, 96):
        if near_segment(x, y, 20, ry, 36, ry, 3.2):
            return (200, 214, 230, 255)
    return CLEAR


def collection(u, v):
    # the collection: a yellow book with a bookmark ribbon and a star
    x, y = u * 120, v * 120
    if rounded(x, y, 70, 10, 86, 48, 2) and not (y > 40 and abs(x - 78) < (y - 40)):
        return (*ORANGE, 255)
    if rounded(x, y, 22, 16, 98, 106, 10):
        if 24 <= x <= 34:
            return (*mix(YELLOW, ORANGE, 0.5), 255)
        if star(x, y, 64, 64, 24, 11):
            return (*WHITE, 255)
        return (*mix(YELLOW, mix(YELLOW, ORANGE, 0.6), (y - 16) / 90), 255)
    if rounded(x, y, 30, 100, 100, 112, 5):
        return (238, 238, 238, 255)  # the page edges
    return CLEAR


def course_background(u, v):
    # the video-course list: a pale blue wash fading to white, with two soft rings at the top
    base = mix((0xDC, 0xEE, 0xFF), (0xF7, 0xFB, 0xFF), v * 1.6)
    x, y = u * 200, v * 360
    for cx, cy, r, w in ((170, 30, 60, 16), (30, 70, 36, 10)):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) < w:
            base = mix(base, WHITE, 0.35 * (1 - abs(d - r) / w))
    return (*base, 255)


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    write_png(ROOT / "shelf_icon.png", 252, 84, shelf_icon)
    write_png(ROOT / "collectionIcon.png", 120, 120, notebook)
    write_png(ROOT / "newWordsIcon.png", 120, 120, collection)
    write_png(ROOT / "purchasedBookBg.png", 200, 360, course_background)


if __name__ == "__main__":
    main()

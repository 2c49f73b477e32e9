#!/usr/bin/env python3
"""Draws the word notebooks' bitmaps (default notebook cover and the page and dialog backgrounds)."""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 2
ROOT = HERE.parent / "assets" / "images"


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def book(u, v):
    # a blue notebook with a spine and a white label
    if u < 0.12:
        return (*mix((20, 120, 230), (10, 90, 200), v), 255)
    if 0.25 < u < 0.88 and 0.22 < v < 0.42:
        return (255, 255, 255, 255)
    return (*mix((64, 170, 255), (24, 130, 240), v), 255)


def shelf_bg(u, v):
    return (*mix((205, 236, 255), (246, 250, 255), min(1.0, v * 1.6)), 255)


def soft_bg(top, bottom):
    def pixel(u, v):
        return (*mix(top, bottom, v), 255)
    return pixel


def inside_rounded(x, y, left, top, right, bottom, r):
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return left <= x <= right and top <= y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(x, y, ax, ay, bx, by):
    # distance of (x, y) from the segment a-b, and where along it (0..1) the nearest point lies
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return ((x - px) ** 2 + (y - py) ** 2) ** 0.5, t


def sparkle(x, y, cx, cy, size):
    # a four-pointed star
    ax, ay = abs(x - cx), abs(y - cy)
    return ax * ay < size * 0.6 and ax + ay < size * 1.4 and (ax < 1.2 or ay < 1.2 or ax + ay < size * 0.5)


def notebook_header(x, y):
    # an open notebook with ruled pages and a pencil on a sky ground, or None outside them
    d, t = segment_distance(x, y, 146, 92, 184, 38)
    if d < 4.5:
        if t < 0.12:
            return (60, 60, 70, 255) if t < 0.05 else (246, 214, 170, 255)
        if t > 0.88:
            return (255, 140, 150, 255)
        return (255, 196, 0, 255) if d < 2.5 else (240, 160, 0, 255)
    if inside_rounded(x, y, 74, 30, 162, 92, 7) and not inside_rounded(x, y, 79, 26, 157, 86, 5):
        return (40, 130, 235, 255)
    for left, right in ((79, 116), (120, 157)):
        if inside_rounded(x, y, left, 26, right, 86, 5):
            for line in (40, 50, 60, 70):
                if abs(y - line) < 0.9 and left + 6 < x < right - 6:
                    return (170, 210, 250, 255)
            return (255, 255, 255, 255)
    if 116 <= x <= 120 and 28 <= y <= 88:
        return (20, 100, 210, 255)
    if sparkle(x, y, 52, 34, 6) or sparkle(x, y, 196, 80, 5) or sparkle(x, y, 200, 22, 3):
        return (255, 255, 255, 255)
    return None


def dialog_bg(with_notebook):
    def pixel(u, v):
        return edit_book_bg(u, v, with_notebook)
    return pixel


def edit_book_bg(u, v, with_notebook=True):
    # a dialog's sky-blue header over a white card; the name dialog's shows a notebook and a
    # pencil, the result dialog's stays plain under its heading
    if v < 0.36:
        drawn = notebook_header(u * 235, v * 304) if with_notebook else None
        if drawn:
            return drawn
        for cx, cy, r in ((0.12, 0.05, 0.16), (0.92, 0.18, 0.12)):
            if (u - cx) ** 2 + ((v - cy) * 1.3) ** 2 < r * r:
                return (*mix((214, 239, 255), (236, 247, 255), v / 0.36), 255)
        return (*mix((190, 229, 255), (226, 243, 255), v / 0.36), 255)
    return (*mix((226, 243, 255), (255, 255, 255), min(1.0, (v - 0.36) * 4)), 255)


write_png(ROOT / "word" / "note" / "book.png", 136, 180, book)
write_png(ROOT / "shelfBg.png", 160, 240, shelf_bg)
write_png(ROOT / "word" / "note" / "edit_book_bg.png", 235, 304, dialog_bg(True))
write_png(ROOT / "word" / "note" / "remove_bg.png", 120, 240, soft_bg((214, 238, 255), (245, 248, 252)))
write_png(ROOT / "word" / "note" / "add_words_result_bg.png", 300, 400, dialog_bg(False))

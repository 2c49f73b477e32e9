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


def edit_book_bg(u, v):
    # a light blue header picture over a white card
    if v < 0.36:
        dx, dy = (u - 0.5) / 0.22, (v - 0.20) / 0.13
        if dx * dx + dy * dy < 1:
            return (90, 180, 255, 255)
        return (*mix((190, 229, 255), (226, 243, 255), v / 0.36), 255)
    return (*mix((226, 243, 255), (255, 255, 255), min(1.0, (v - 0.36) * 4)), 255)


write_png(ROOT / "word" / "note" / "book.png", 136, 180, book)
write_png(ROOT / "shelfBg.png", 160, 240, shelf_bg)
write_png(ROOT / "word" / "note" / "edit_book_bg.png", 235, 304, edit_book_bg)
write_png(ROOT / "word" / "note" / "remove_bg.png", 120, 240, soft_bg((214, 238, 255), (245, 248, 252)))
write_png(ROOT / "word" / "note" / "add_words_result_bg.png", 300, 400, edit_book_bg)

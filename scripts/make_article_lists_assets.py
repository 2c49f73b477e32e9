#!/usr/bin/env python3
"""Draws the bitmaps of the article and book lists (placeholder book cover, article home artwork).

The title pictures carry no lettering: the pages draw their titles over them with the
application's CJK font, which a pixel script cannot shape."""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 2  # supersampling per axis
ROOT = HERE.parent / "assets" / "images"


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def book_cover(u, v):
    # a pale blue cover with a darker spine and an open-book sign in the middle
    if u < 0.08:
        return (*mix((120, 170, 230), (90, 140, 210), v), 255)
    dx, dy = u - 0.54, v - 0.48
    if abs(dy) < 0.09 and 0.02 < abs(dx) < 0.24 and dy > -0.09 + abs(dx) * 0.25 - 0.06:
        return (255, 255, 255, 255)
    return (*mix((214, 232, 252), (186, 212, 244), v), 255)


# A 5x7 pixel font for the level tabs' labels.
GLYPHS = {
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
}


def text_mask(text, u, v, left, top, cell_w, cell_h):
    """True when (u, v) falls on a lit pixel of `text` drawn from (left, top) with cells of that size."""
    if v < top or v >= top + 7 * cell_h:
        return False
    row = int((v - top) / cell_h)
    x = left
    for ch in text:
        glyph = GLYPHS[ch]
        if x <= u < x + 5 * cell_w:
            col = int((u - x) / cell_w)
            return glyph[row][col] == "1"
        x += 6 * cell_w
    return False


def level_tab(n, selected):
    label = "L" + str(n)

    def pixel(u, v):
        cell_w, cell_h = 0.045, 0.075
        width = (len(label) * 6 - 1) * cell_w
        if text_mask(label, u, v, 0.5 - width / 2, 0.5 - 3.5 * cell_h, cell_w, cell_h):
            return (255, 255, 255, 255) if selected else (27, 136, 238, 255)
        if selected:
            return (0, 0, 0, 0)
        return (0, 0, 0, 0)

    return pixel


def rounded_inside(u, v, w, h, r):
    # (u, v) in pixels of a w x h box with corner radius r
    cx = min(max(u, r), w - r)
    cy = min(max(v, r), h - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def backdrop(part):
    # the raised tab behind the selected level: blue, rounded at the top, joining the panel
    def pixel(u, v):
        w, h = 200.0, 60.0
        x, y = u * w, v * h
        r = 18
        if y < h - r and not rounded_inside(x, y, w, h + r, r):
            return (0, 0, 0, 0)
        return (*mix((24, 160, 255), (74, 174, 255), v), 255)

    return pixel


def under_icon(u, v):
    dx = (u - 0.5) / 0.5
    dy = (v - 0.5) / 0.5
    if dx * dx + dy * dy * 4 < 1:
        return (255, 214, 0, 255)
    return (0, 0, 0, 0)


def calendar_icon(u, v):
    x, y = u * 32, v * 32
    if not rounded_inside(x, y - 3, 32, 29, 5) or y < 3:
        if 7 <= x <= 10 and 0 <= y <= 8 or 22 <= x <= 25 and 0 <= y <= 8:
            return (24, 140, 240, 255)
        return (0, 0, 0, 0)
    if y < 12:
        return (24, 160, 255, 255)
    if 7 <= x <= 10 and 0 <= y <= 8 or 22 <= x <= 25 and 0 <= y <= 8:
        return (24, 140, 240, 255)
    cell = (int((x - 4) / 8), int((y - 14) / 6))
    if 4 <= x <= 28 and 14 <= y <= 28 and (x - 4) % 8 < 5 and (y - 14) % 6 < 4:
        return (24, 160, 255, 255) if cell == (1, 1) else (190, 225, 255, 255)
    return (255, 255, 255, 255)


def everyday_title(u, v):
    # a blue ribbon with a sun, the daily-update page's title picture
    x, y = u * 240, v * 60
    dx, dy = x - 30, y - 30
    if dx * dx + dy * dy < 18 * 18:
        return (255, 196, 0, 255)
    if rounded_inside(x, y, 240, 60, 14) and x > 40:
        return (*mix((24, 189, 255), (5, 159, 255), u), 255)
    return (0, 0, 0, 0)


def article_title(u, v):
    # the article home's title picture: a blue upright bar and an orange badge holding an open
    # book; the right part stays clear for the title text the page draws over it
    x, y = u * 240, v * 56
    if rounded_inside(x, y - 8, 6, 40, 3) and 8 <= y <= 48:
        return (24, 160, 255, 255)
    if 14 <= x <= 54 and 8 <= y <= 48 and rounded_inside(x - 14, y - 8, 40, 40, 9):
        bx, by = x - 34, y - 28
        if abs(by) < 9 and 1.5 < abs(bx) < 13 and by > -9 + abs(bx) * 0.3:
            return (255, 255, 255, 255)
        return (*mix((255, 190, 40), (255, 150, 20), v), 255)
    return (0, 0, 0, 0)


def daily_bg_icon(u, v):
    # soft circles in the top right corner
    for cx, cy, r, col in ((0.7, 0.3, 0.28, (140, 210, 255)), (0.35, 0.65, 0.2, (186, 228, 255))):
        if (u - cx) ** 2 + (v - cy) ** 2 < r * r:
            return (*col, 160)
    return (0, 0, 0, 0)


def desc_bg(u, v):
    return (*mix((220, 240, 255), (255, 255, 255), u), int(200 * (1 - u)))


def search_bg(u, v):
    return (*mix((198, 232, 255), (246, 249, 253), min(1.0, v * 2.2)), 255)



if __name__ == "__main__":
    write_png(ROOT / "bookImage.png", 100, 140, book_cover)
    for n in range(1, 5):
        write_png(ROOT / "article" / "index" / ("L%d-select.png" % n), 120, 48, level_tab(n, True))
        write_png(ROOT / "article" / "index" / ("L%d-unselect.png" % n), 120, 48, level_tab(n, False))
    for layout in ("landscape", "mobile", "pad"):
        for part in ("left", "middle", "right"):
            write_png(ROOT / "article" / "index" / ("%s_%s.png" % (layout, part)), 200, 60, backdrop(part))
    write_png(ROOT / "article" / "under_icon.png", 40, 8, under_icon)
    write_png(ROOT / "article" / "calendar_icon.png", 32, 32, calendar_icon)
    write_png(ROOT / "article" / "everyday_update_icon.png", 240, 60, everyday_title)
    write_png(ROOT / "article" / "title.png", 240, 56, article_title)
    write_png(ROOT / "article" / "daily_update" / "bg_icon.png", 160, 120, daily_bg_icon)
    write_png(ROOT / "article" / "daily_update" / "desc_bg.png", 240, 40, desc_bg)
    write_png(ROOT / "read" / "searchBg.png", 120, 240, search_bg)

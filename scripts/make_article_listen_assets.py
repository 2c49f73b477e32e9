#!/usr/bin/env python3
"""Draws the bitmaps of the article screen's listen tab: the cycle pictures, the hidden-text
picture, the three score badges and the dubbing success card."""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 2
ASSETS = HERE.parent / "assets"
BLUE = (0x1B, 0x88, 0xEE)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def ring(u, v, inner, outer):
    d = math.hypot(u - 0.5, v - 0.5)
    return inner <= d <= outer


def cycle_icon(u, v):
    # a circular arrow around the article
    if ring(u, v, 0.30, 0.40) and not (u > 0.5 and 0.42 < v < 0.58):
        return (*BLUE, 255)
    if 0.62 < u < 0.9 and abs(v - 0.5) < (u - 0.62) * 0.6:
        return (*BLUE, 255)
    return (0, 0, 0, 0)


def sentence_cycle(u, v):
    if ring(u, v, 0.30, 0.40) and not (u > 0.5 and 0.42 < v < 0.58):
        return (*BLUE, 255)
    if 0.44 < u < 0.56 and 0.32 < v < 0.68:
        return (*BLUE, 255)
    return (0, 0, 0, 0)


def hidden(u, v):
    # a pale card with grey lines: the text is hidden
    if 0.08 < u < 0.92 and 0.1 < v < 0.9:
        for i in range(5):
            top = 0.22 + i * 0.13
            if top < v < top + 0.05 and u < 0.82 - (0.25 if i == 4 else 0):
                return (214, 220, 230, 255)
        return (240, 245, 252, 255)
    return (0, 0, 0, 0)


def badge(colour):
    def pixel(u, v):
        d = math.hypot(u - 0.5, v - 0.5)
        if d < 0.46:
            return (*mix(colour, (255, 255, 255), max(0.0, 0.25 - d * 0.5)), 255)
        return (0, 0, 0, 0)
    return pixel


def success_background(u, v):
    return (*mix((214, 238, 255), (255, 255, 255), min(1.0, v * 1.4)), 255)


def success_badge(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    if d < 0.44:
        # a white tick on a blue disc
        x, y = u - 0.5, v - 0.5
        on_tick = (abs(y - (x + 0.02)) < 0.05 and -0.18 < x < -0.02) or (abs(y + x * 1.3 - 0.02) < 0.05 and -0.04 < x < 0.22)
        return (255, 255, 255, 255) if on_tick else (*mix((24, 189, 255), (5, 159, 255), v), 255)
    return (0, 0, 0, 0)


write_png(ASSETS / "images" / "article" / "cycle_icon.png", 48, 48, cycle_icon)
write_png(ASSETS / "images" / "article" / "sentenceCycle.png", 48, 48, sentence_cycle)
write_png(ASSETS / "svg" / "book" / "hideBgReportDication.png", 200, 150, hidden)
write_png(ASSETS / "images" / "article" / "follow_score0.png", 64, 64, badge((0xEF, 0x41, 0x48)))
write_png(ASSETS / "images" / "article" / "follow_score1.png", 64, 64, badge((0xF9, 0x84, 0x3A)))
write_png(ASSETS / "images" / "article" / "follow_score2.png", 64, 64, badge((0x22, 0xCC, 0x77)))
write_png(ASSETS / "images" / "article" / "dubbing_success_background.png", 160, 120, success_background)
write_png(ASSETS / "images" / "article" / "dubbing_success_badge.png", 80, 80, success_badge)

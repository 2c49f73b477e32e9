#!/usr/bin/env python3
"""Draws the AI home's and the scene-book practice's bitmaps: the AI mark of the top bar, the
teacher figure, the neutral model logo and the small "AI" tag of the current sentence."""
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 3
ROOT = HERE.parent / "assets" / "images" / "ai"

CLEAR = (0, 0, 0, 0)
BLUE = (15, 175, 255)
DEEP = (27, 136, 238)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def rounded(u, v, x0, y0, x1, y1, r):
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r and x0 <= u <= x1 and y0 <= v <= y1


def ai_icon(u, v):
    # a blue speech bubble with two white dots and a small tail
    if rounded(u, v, 0.05, 0.1, 0.95, 0.78, 0.22) or (0.2 < u < 0.4 and 0.7 < v < 0.95 and v - 0.7 < (0.4 - u) * 1.2):
        for cx in (0.36, 0.64):
            if (u - cx) ** 2 + (v - 0.44) ** 2 < 0.008:
                return (255, 255, 255, 255)
        return (*mix(BLUE, DEEP, v), 255)
    return CLEAR


def person(u, v):
    # a friendly figure: round head, hair, a blue top
    head = (u - 0.5) ** 2 / 0.03 + (v - 0.3) ** 2 / 0.024
    if head <= 1:
        if v < 0.22 or (v < 0.3 and abs(u - 0.5) > 0.12):
            return (70, 50, 40, 255)
        for cx in (0.44, 0.56):
            if (u - cx) ** 2 + (v - 0.3) ** 2 < 0.0006:
                return (50, 50, 60, 255)
        if abs(u - 0.5) < 0.05 and abs(v - 0.37) < 0.008:
            return (220, 90, 90, 255)
        return (255, 222, 196, 255)
    if 0.47 < u < 0.53 and 0.44 < v < 0.5:
        return (255, 222, 196, 255)
    body = (u - 0.5) ** 2 / 0.09 + (v - 0.95) ** 2 / 0.2
    if body <= 1 and v > 0.5:
        return (*mix(BLUE, DEEP, (v - 0.5) * 2), 255)
    return CLEAR


def model_logo(u, v):
    # a neutral mark: a blue circle with a white spark
    d = math.hypot(u - 0.5, v - 0.5)
    if d > 0.48:
        return CLEAR
    a = math.atan2(v - 0.5, u - 0.5)
    star = 0.18 + 0.14 * abs(math.cos(2 * a)) ** 3
    if d < star:
        return (255, 255, 255, 255)
    return (*mix(BLUE, DEEP, v), 255)


def ai_tag(u, v):
    # a small rounded blue tag with the letters A and I in white
    if not rounded(u, v, 0.0, 0.0, 1.0, 1.0, 0.45 * 13 / 30):
        return CLEAR
    x, y = u * 30, v * 13
    ink = False
    # A: two legs and a bar
    if 3.0 <= y <= 10.5:
        t = (y - 3.0) / 7.5
        left, right = 11.0 - 3.2 * t, 11.0 + 3.2 * t
        if abs(x - left) < 0.9 or abs(x - right) < 0.9:
            ink = True
        if 7.0 <= y <= 8.0 and left < x < right:
            ink = True
    # I
    if 17.5 <= x <= 19.2 and 3.0 <= y <= 10.5:
        ink = True
    if ink:
        return (255, 255, 255, 255)
    return (*mix(BLUE, DEEP, u), 255)


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    write_png(ROOT / "ai_icon.png", 56, 56, ai_icon)
    write_png(ROOT / "aiPerson.png", 240, 320, person)
    write_png(ROOT / "modelLogo.png", 80, 80, model_logo)
    write_png(ROOT / "ai.png", 90, 39, ai_tag)


if __name__ == "__main__":
    main()

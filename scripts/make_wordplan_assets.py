#!/usr/bin/env python3
"""Draws the word plan's bitmap (the background of the plan update dialog)."""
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


def plan_bg(u, v):
    # pale blue at the top fading to white, with a soft light circle at the top right
    base = mix((214, 236, 255), (255, 255, 255), min(1.0, v * 2.2))
    dx, dy = (u - 0.86) / 0.22, (v - 0.06) / 0.12
    if dx * dx + dy * dy < 1:
        base = mix(base, (255, 255, 255), 0.45)
    return (*base, 255)


write_png(ROOT / "word" / "plan" / "bg.png", 294, 330, plan_bg)

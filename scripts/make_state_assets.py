#!/usr/bin/env python3
"""Draws the pictures of the shared state views: the no-network and login hints of EmptyPage
(SVG) and the empty-list picture of PageEmptyWidget (PNG)."""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
write_png = user_assets.write_png
user_assets.SS = 3
ASSETS = HERE.parent / "assets"

BLUE = "#3FB4FF"
PALE = "#E3F3FF"
GREY = "#C9CED8"

# Both hint pictures share a 145 x 135 frame: a soft ground ellipse with the motif above it.
GROUND = '<ellipse cx="72.5" cy="118" rx="52" ry="8" fill="#EEF2F7"/>'

NO_INTERNET = f'''<svg xmlns="http://www.w3.org/2000/svg" width="145" height="135" viewBox="0 0 145 135">
{GROUND}
<path d="M44 96 a20 20 0 0 1 2-40 a28 28 0 0 1 53-6 a22 22 0 0 1 2 46 z" fill="{PALE}" stroke="{BLUE}" stroke-width="3" stroke-linejoin="round"/>
<g fill="none" stroke="{BLUE}" stroke-width="4" stroke-linecap="round">
<path d="M56 76 a24 24 0 0 1 33 0"/>
<path d="M63 84 a13 13 0 0 1 19 0"/>
</g>
<circle cx="72.5" cy="91" r="3.5" fill="{BLUE}"/>
<path d="M50 58 L96 100" stroke="{GREY}" stroke-width="5" stroke-linecap="round"/>
</svg>
'''

LOGIN_HINT = f'''<svg xmlns="http://www.w3.org/2000/svg" width="145" height="135" viewBox="0 0 145 135">
{GROUND}
<rect x="40" y="22" width="58" height="78" rx="6" fill="{PALE}" stroke="{BLUE}" stroke-width="3"/>
<g stroke="{GREY}" stroke-width="4" stroke-linecap="round">
<path d="M52 40 H86"/>
<path d="M52 52 H80"/>
<path d="M52 64 H74"/>
</g>
<circle cx="98" cy="88" r="20" fill="#FFFFFF" stroke="{BLUE}" stroke-width="3"/>
<circle cx="98" cy="82" r="6" fill="{BLUE}"/>
<path d="M86 99 a12 10 0 0 1 24 0 z" fill="{BLUE}"/>
</svg>
'''


def empty_tray(u, v):
    """An open, empty box on a soft ground shadow, in the app's pale blues."""
    clear = (0, 0, 0, 0)
    # box front (a trapezoid narrowing towards the bottom)
    if 0.5 <= v <= 0.82:
        inset = (v - 0.5) * 0.12
        if 0.22 + inset <= u <= 0.78 - inset:
            edge = min(u - (0.22 + inset), (0.78 - inset) - u, v - 0.5, 0.82 - v)
            return (63, 180, 255, 255) if edge < 0.012 else (227, 243, 255, 255)
    # the two open flaps
    if 0.36 <= v < 0.5:
        t = (0.5 - v) / 0.14
        left = 0.22 - 0.1 * t
        right = 0.78 + 0.1 * t
        if left <= u <= 0.5 - 0.04 * t or 0.5 + 0.04 * t <= u <= right:
            return (200, 229, 252, 255)
    # three dots of "nothing here" above the box
    for cx in (0.42, 0.5, 0.58):
        if (u - cx) ** 2 + (v - 0.24) ** 2 < 0.022 ** 2:
            return (201, 206, 216, 255)
    # ground shadow, behind the box
    if ((u - 0.5) / 0.38) ** 2 + ((v - 0.84) / 0.05) ** 2 < 1:
        return (235, 240, 246, 255)
    return clear


if __name__ == "__main__":
    svg = ASSETS / "svg"
    (svg / "book").mkdir(parents=True, exist_ok=True)
    (svg / "noInternet.svg").write_text(NO_INTERNET)
    (svg / "book" / "loginHint.svg").write_text(LOGIN_HINT)
    write_png(ASSETS / "images" / "system" / "empty.png", 300, 300, empty_tray)

#!/usr/bin/env python3
"""Draws the tutor chat's teacher: the still figure (assets/images/ai/chat_model.png), the
greeting animation in which she waves (assets/gif/greeting_girl.webp, played once) and the
speaking animation in which she talks (assets/gif/speak_girl.webp, looped). Plain Python for the
frames; img2webp (Debian package "webp") packs the animations."""
import math
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
from make_shelf_assets import BLUE, CLEAR, DEEP, WHITE, mix, near_segment  # noqa: E402
write_png = user_assets.write_png
user_assets.SS = 3
ASSETS = HERE.parent / "assets"

# The figure's box: 138 design units wide, four fifths as high, drawn at twice that.
W, H = 276, 220
SKIN = (255, 224, 200)
SKIN_SHADE = (246, 204, 178)
HAIR = (74, 52, 44)
HAIR_LIGHT = (104, 76, 62)
INK = (48, 44, 56)
CHEEK = (255, 170, 170)
LIP = (214, 84, 92)


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def arm_points(wave):
    """The raised arm for a wave angle in degrees (0 = upright): shoulder, elbow, hand."""
    shoulder = (184, 170)
    elbow = (212, 150)
    a = math.radians(wave)
    hand = (elbow[0] + 30 * math.sin(a), elbow[1] - 30 * math.cos(a))
    return shoulder, elbow, hand


def figure(mouth=0.0, wave=None, blink=False):
    """The pixel function of the teacher: `mouth` 0 closed smile .. 1 open; `wave` the raised
    hand's angle, or None with both arms down; `blink` closes her eyes."""
    arm = arm_points(wave) if wave is not None else None

    def pixel(u, v):
        x, y = u * W, v * H
        # the raised arm and hand lie over everything else
        if arm:
            shoulder, elbow, hand = arm
            if in_ellipse(x, y, hand[0], hand[1], 10, 11):
                return (*SKIN, 255)
            if near_segment(x, y, elbow[0], elbow[1], hand[0], hand[1], 7):
                return (*SKIN, 255)
            if near_segment(x, y, shoulder[0], shoulder[1], elbow[0], elbow[1], 10):
                return (*mix(BLUE, DEEP, (y - 140) / 40), 255)
        # face
        if in_ellipse(x, y, 138, 92, 37, 41):
            # bangs: a wavy fringe over the forehead, parted to one side
            fringe = 70 + 7 * math.sin((x - 100) / 9.0) + (x - 138) * 0.12
            if y < fringe:
                return (*mix(HAIR_LIGHT, HAIR, (y - 50) / 25), 255)
            for cx in (124, 152):
                if blink:
                    if abs(y - 96) < 1.6 and abs(x - cx) < 6:
                        return (*INK, 255)
                else:
                    if in_ellipse(x, y, cx + 1.5, 93.5, 1.8, 1.8):
                        return (*WHITE, 255)
                    if in_ellipse(x, y, cx, 95, 4.6, 5.4):
                        return (*INK, 255)
                if in_ellipse(x, y, cx, 84, 7, 2.2) and y < 84:
                    return (*HAIR, 255)  # brows
            if in_ellipse(x, y, 114, 108, 7, 4.5) or in_ellipse(x, y, 162, 108, 7, 4.5):
                return (*mix(SKIN, CHEEK, 0.55), 255)
            if mouth > 0.05:
                open_h = 2 + 7 * mouth
                if in_ellipse(x, y, 138, 114 + open_h / 2, 7 + 2 * mouth, open_h):
                    if y > 114 + open_h * 0.9:
                        return (240, 120, 130, 255)  # tongue
                    return (*LIP, 255)
            else:
                # a closed smile: a thin arc
                d = math.hypot(x - 138, y - 104)
                if abs(d - 12) < 1.5 and y > 110 and abs(x - 138) < 9:
                    return (*LIP, 255)
            shade = (x - 138) / 37
            return (*mix(SKIN, SKIN_SHADE, max(0.0, shade) * 0.6), 255)
        # ears and neck
        if in_ellipse(x, y, 100, 96, 6, 8) or in_ellipse(x, y, 176, 96, 6, 8):
            return (*SKIN_SHADE, 255)
        if 127 <= x <= 149 and 124 <= y <= 152:
            return (*SKIN_SHADE, 255)
        # body: a blue top with a white collar
        if y >= 146 and in_ellipse(x, y, 138, 236, 66, 90):
            if near_segment(x, y, 124, 146, 138, 164, 3.2) or near_segment(x, y, 152, 146, 138, 164, 3.2):
                return (*WHITE, 255)
            if y < 152 and 126 < x < 150:
                return (*SKIN_SHADE, 255)
            if not arm and (near_segment(x, y, 96, 190, 100, 220, 2.0) or near_segment(x, y, 180, 190, 176, 220, 2.0)):
                return (*DEEP, 255)  # the folds of arms resting at her sides
            return (*mix(BLUE, DEEP, (y - 146) / 74), 255)
        # long hair behind the face and shoulders
        if in_ellipse(x, y, 138, 92, 48, 52) or (92 <= x <= 184 and 92 <= y <= 168 and in_ellipse(x, y, 138, 150, 50, 30)):
            return (*mix(HAIR_LIGHT, HAIR, (y - 40) / 110), 255)
        return CLEAR

    return pixel


def pack_webp(frames, path, delay, loop):
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for i, pixel in enumerate(frames):
            name = Path(folder) / f"frame{i:02d}.png"
            write_png(name, W, H, pixel)
            names.append(str(name))
        command = ["img2webp", "-loop", str(loop), "-lossless", "-d", str(delay)] + names + ["-o", str(path)]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def main():
    write_png(ASSETS / "images" / "ai" / "chat_model.png", W, H, figure())
    # Greeting: she raises her hand and waves twice, then rests with the hand down.
    waves = [-25, 0, 25, 0, -25, 0, 25, 0]
    greeting = [figure(mouth=0.35, wave=a) for a in waves] + [figure()]
    pack_webp(greeting, ASSETS / "gif" / "greeting_girl.webp", 140, 1)
    # Speaking: the mouth opens and closes, with one blink.
    mouths = [0.0, 0.6, 1.0, 0.4, 0.8, 0.2]
    speaking = [figure(mouth=m, blink=(i == 3)) for i, m in enumerate(mouths)]
    pack_webp(speaking, ASSETS / "gif" / "speak_girl.webp", 120, 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the artwork of the word-study steps into assets/svg/wordDetail/other: the icons of the
word card, the phonics panel, the sentence card, the read step's buttons, the answer marks and
the "perfect" badge (SVG), the score faces (png/small_1.png to small_5.png, a frown for the
lowest band up to a broad smile for the highest) and the three looping animations (GIF)."""
import math
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_user_assets as user_assets  # noqa: E402  (the PNG writer lives beside this script)
from make_playing_gif import lzw  # noqa: E402

write_png = user_assets.write_png
user_assets.SS = 3
OUT = HERE.parent / "assets" / "svg" / "wordDetail" / "other"
BLUE = "#1B88EE"
GREY = "#777777"
ORANGE = "#FF704F"


def svg(body, size=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" '
            f'width="{size}" height="{size}">{body}</svg>\n')


def stroke(d, color=BLUE, width=1.8):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


MIC = "M12 3a3 3 0 0 1 3 3v5a3 3 0 0 1-6 0V6a3 3 0 0 1 3-3z"
MIC_STAND = "M6.5 11a5.5 5.5 0 0 0 11 0M12 16.5V20M9 20h6"


def icons():
    round_button = '<circle cx="24" cy="24" r="23" fill="{fill}"/>'
    return {
        # split the word into parts: two halves pulled apart
        "qie.svg": svg('<rect x="1" y="4" width="30" height="20" rx="10" fill="#E8F3FD"/>'
                       + stroke("M9 9l-4 5 4 5M23 9l4 5-4 5M16 7v14", BLUE, 2), 32)
        .replace('viewBox="0 0 32 32" width="32" height="32"', 'viewBox="0 0 32 28" width="32" height="28"'),
        # back to the whole word
        "learn_refresh.svg": svg('<circle cx="16" cy="16" r="15" fill="#E8F3FD"/>'
                                 + stroke("M22.5 12.5A7 7 0 1 0 23 17M23 8v4.5h-4.5", BLUE, 2), 32),
        "phonetic_video.svg": svg('<rect x="2" y="5" width="14" height="14" rx="3" fill="' + BLUE + '"/>'
                                  '<path d="M17 10l5-3v10l-5-3z" fill="' + BLUE + '"/>'
                                  '<path d="M7 9l5 3-5 3z" fill="#FFFFFF"/>'),
        "sen_lu.svg": svg(stroke(MIC, BLUE) + stroke(MIC_STAND, BLUE)),
        "click_voice.svg": svg(round_button.format(fill=BLUE)
                               + f'<g transform="translate(12 11)">{stroke(MIC, "#FFFFFF", 2)}'
                               f'{stroke(MIC_STAND, "#FFFFFF", 2)}</g>', 48),
        "click_stop.svg": svg(round_button.format(fill=ORANGE)
                              + '<rect x="17" y="17" width="14" height="14" rx="3" fill="#FFFFFF"/>', 48),
        "my_voice.svg": svg('<circle cx="24" cy="24" r="23" fill="#E8F3FD"/>'
                            + stroke("M16 30V24a8 8 0 0 1 16 0v6M16 26h3v7h-3zM29 26h3v7h-3z", BLUE, 2.4)
                            .replace('fill="none"', 'fill="none"'), 48),
        "my_stop.svg": svg('<circle cx="24" cy="24" r="23" fill="#E8F3FD"/>'
                           '<rect x="18" y="18" width="12" height="12" rx="2" fill="' + BLUE + '"/>', 48),
        "right_check.svg": svg('<circle cx="12" cy="12" r="11" fill="' + BLUE + '"/>'
                               + stroke("M7 12.5l3.2 3.2L17 9", "#FFFFFF", 2.2)),
        "false_check.svg": svg('<circle cx="12" cy="12" r="11" fill="' + ORANGE + '"/>'
                               + stroke("M8.5 8.5l7 7M15.5 8.5l-7 7", "#FFFFFF", 2.2)),
        "write_right.svg": svg('<rect x="1" y="1" width="38" height="30" rx="15" fill="' + BLUE + '"/>'
                               + stroke("M12 16.5l5 5L28 10.5", "#FFFFFF", 3), 40)
        .replace('viewBox="0 0 40 40" width="40" height="40"', 'viewBox="0 0 40 32" width="40" height="32"'),
        # the badge of a solved step: a ribbon with a star
        "perfect.svg": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 64" width="160" height="64">'
                        '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
                        '<stop offset="0" stop-color="#18BDFF"/><stop offset="1" stop-color="#059FFF"/>'
                        '</linearGradient></defs>'
                        '<path d="M6 18h20l-6 11 6 11H6zM154 18h-20l6 11-6 11h20z" fill="#7FCBFF"/>'
                        '<rect x="18" y="10" width="124" height="38" rx="19" fill="url(#g)"/>'
                        '<path d="M38 16l3.5 7.2 7.9 1.1-5.7 5.6 1.3 7.9L38 34.1l-7 3.7 1.3-7.9-5.7-5.6 7.9-1.1z" '
                        'fill="#FFE342"/>'
                        '<text x="92" y="36" font-family="Arial, sans-serif" font-size="21" font-weight="bold" '
                        'font-style="italic" text-anchor="middle" fill="#FFFFFF">Perfect!</text></svg>\n'),
    }


# Score faces: a yellow disc whose mouth turns from a frown (band 1) to a broad smile (band 5).
def face(band):
    curve = (band - 3) / 2.0  # -1 frown .. 1 smile

    def pixel(u, v):
        x, y = u * 2 - 1, v * 2 - 1
        r = math.hypot(x, y)
        if r > 0.96:
            return (0, 0, 0, 0)
        colour = (255, 210, 64, 255) if r < 0.9 else (240, 170, 30, 255)
        for ex in (-0.33, 0.33):
            if math.hypot(x - ex, y + 0.22) < 0.12:
                return (90, 60, 20, 255)
        # mouth: a parabola through the ends at y = 0.32, its middle lower (a smile) or higher
        if abs(x) < 0.45:
            mouth = 0.32 + curve * 0.2 * (1 - (x / 0.45) ** 2)
            if abs(y - mouth) < 0.06:
                return (90, 60, 20, 255)
        return colour

    return pixel


# GIF writer for small animations: a four-colour palette (index 0 transparent); the LZW stream
# is the sound-wave script's.
def gif(width, height, palette, frames, delay_cs):
    data = bytearray(b"GIF89a") + struct.pack("<HHBBB", width, height, 0xF1, 0, 0)
    for colour in palette:
        data += bytes(colour)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in frames:
        data += b"\x21\xF9\x04\x09" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += lzw(pixels)
    return bytes(data + b"\x3B")


def bars_frame(width, height, heights, colour_index=1, bar=4, gap=2):
    pixels = [0] * (width * height)
    total = len(heights) * bar + (len(heights) - 1) * gap
    x0 = (width - total) // 2
    for i, share in enumerate(heights):
        h = max(2, round(height * share))
        top = (height - h) // 2
        for y in range(top, top + h):
            for x in range(x0 + i * (bar + gap), x0 + i * (bar + gap) + bar):
                pixels[y * width + x] = colour_index
    return pixels


def speaker_frame(size, waves, slow):
    """A speaker with `waves` arcs; the slow one carries a small tortoise-like dot row."""
    pixels = [0] * (size * size)
    for y in range(size):
        for x in range(size):
            u, v = x + 0.5, y + 0.5
            if 3 <= u <= 7 and 9 <= v <= 15:
                pixels[y * size + x] = 1
            elif 7 <= u <= 11 and abs(v - 12) <= (u - 7) * 1.2 + 3:
                pixels[y * size + x] = 1
            else:
                r = math.hypot(u - 10, v - 12)
                for k in range(waves):
                    if abs(r - (5 + 4 * k)) < 0.9 and u > 12:
                        pixels[y * size + x] = 1
            if slow and v > size - 4 and int(u) % 5 == 1 and u < size - 2:
                pixels[y * size + x] = 2
    return pixels


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, body in icons().items():
        (OUT / name).write_text(body, encoding="utf-8")
    (OUT / "png").mkdir(exist_ok=True)
    for band in range(1, 6):
        write_png(OUT / "png" / f"small_{band}.png", 72, 72, face(band))
    blue = (0x1B, 0x88, 0xEE)
    white = (255, 255, 255)
    recording = [(0.3, 0.6, 0.9, 0.6, 0.3), (0.5, 0.9, 0.5, 0.8, 0.4), (0.8, 0.4, 0.7, 0.4, 0.8),
                 (0.4, 0.7, 0.3, 0.9, 0.6)]
    (OUT / "recording.gif").write_bytes(
        gif(108, 76, [white, blue, (0x18, 0xBD, 0xFF), (0, 0, 0)],
            [bars_frame(108, 76, h, 1, 8, 6) for h in recording], 12))
    (OUT / "sentence-play.gif").write_bytes(
        gif(24, 24, [white, blue, (0x23, 0xD1, 0x6D), (0, 0, 0)],
            [speaker_frame(24, w, False) for w in (3, 1, 2, 3)], 15))
    (OUT / "sentence-slow-play.gif").write_bytes(
        gif(24, 24, [white, blue, (0x23, 0xD1, 0x6D), (0, 0, 0)],
            [speaker_frame(24, w, True) for w in (3, 1, 2, 3)], 30))


if __name__ == "__main__":
    main()

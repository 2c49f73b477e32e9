#!/usr/bin/env python3
"""Draws the book reader's artwork (icons of the read page, its menus, the chapter page and
the word list, and three bitmaps) and lists it in assets/book.qrc."""
import struct
import zlib
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"
GREY = "#666666"
BLUE = "#1B88EE"


def svg(body, size=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" '
            f'width="{size}" height="{size}">{body}</svg>\n')


def stroke(d, color=GREY, width=1.8):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def text(t, color, size=9, y=15.5):
    return (f'<text x="12" y="{y}" font-family="Arial, sans-serif" font-size="{size}" '
            f'font-weight="bold" text-anchor="middle" fill="{color}">{t}</text>')


def play_mode_icon(key, color):
    if key == "SingleCycle":
        return stroke("M5 9a6 6 0 0 1 11-2M19 15a6 6 0 0 1-11 2M16 4v3h-3M8 20v-3h3", color) + text("1", color, 7, 14.5)
    if key == "Sequence":
        return stroke("M4 7h12M4 12h12M4 17h8M17 14l3 3-3 3", color)
    if key == "Random":
        return stroke("M4 7h3l10 10h3M4 17h3l3-3M14 10l3-3h3M18 5l2 2-2 2M18 15l2 2-2 2", color)
    return stroke("M5 9a6 6 0 0 1 11-2M19 15a6 6 0 0 1-11 2M16 4v3h-3M8 20v-3h3", color) + \
        f'<circle cx="12" cy="12" r="1.6" fill="{color}"/>'


def cover_icon(index, color):
    lines = [("M5 8h14", index in (2, 3)), ("M5 13h14", index in (1, 3)), ("M5 18h9", False)]
    out = f'<rect x="3" y="4" width="18" height="17" rx="2.5" fill="none" stroke="{color}" stroke-width="1.6"/>'
    for d, covered in lines:
        out += stroke(d, color, 3.2 if covered else 1.4)
    return out


PRACTICE = {
    "intensiveReading": stroke("M4 5h7v14H4zM13 5h7v14h-7M7 9h2M16 9h2M7 13h2M16 13h2", BLUE),
    "onlineDictation": stroke("M4 6h16v10H4zM8 20h8M9 10h6", BLUE),
    "penAndPaper": stroke("M5 4h10l4 4v12H5zM8 12h8M8 16h5M15 4v4h4", BLUE),
    "selectedWords": stroke("M4 6h6v5H4zM14 6h6v5h-6M4 15h16M4 19h10", BLUE),
    "keyboard": stroke("M3 7h18v11H3zM6 10h1M9 10h1M12 10h1M15 10h1M18 10h0.5M7 14h10", BLUE),
}


def icons():
    files = {
        "svg/icon/icon_left.svg": svg(stroke("M15 4 7 12l8 8", "#191D31", 2.2)),
        "svg/icon/icon_setting.svg": svg(
            '<circle cx="12" cy="12" r="3" fill="none" stroke="#191D31" stroke-width="1.8"/>' +
            stroke("M12 2v3M12 19v3M2 12h3M19 12h3M5 5l2 2M17 17l2 2M5 19l2-2M17 7l2-2", "#191D31")),
        "svg/book/menu.svg": svg(stroke("M5 7h14M5 12h14M5 17h9", "#191D31", 2)),
        "svg/book/close.svg": svg(stroke("M7 7l10 10M17 7 7 17", "#333333", 2)),
        "svg/book/star.svg": svg('<path d="M12 3l2.6 5.6 6 .7-4.5 4.1 1.2 6L12 16.4 6.7 19.4l1.2-6L3.4 9.3l6-.7z" fill="#FFB400"/>'),
        "svg/book/videoPlaying.svg": svg('<circle cx="12" cy="12" r="11" fill="#000000" fill-opacity="0.4"/>'
                                         '<rect x="8" y="7" width="2.6" height="10" rx="1" fill="#FFFFFF"/>'
                                         '<rect x="13.4" y="7" width="2.6" height="10" rx="1" fill="#FFFFFF"/>'),
        "svg/book/videoStop.svg": svg('<circle cx="12" cy="12" r="11" fill="#000000" fill-opacity="0.4"/>'
                                      '<path d="M9.5 7.5v9l7-4.5z" fill="#FFFFFF"/>'),
        "svg/book/textFontSizeIcon.svg": svg(stroke("M3 18 8 6l5 12M5 14h6M14 18l3.5-8 3.5 8M15.3 15.5h4.4", GREY)),
        "svg/book/media/expandIcon.svg": svg(stroke("M5 7h14M5 12h14M5 17h14", "#000000", 2) +
                                             '<circle cx="9" cy="7" r="2" fill="#FFFFFF" stroke="#000000" stroke-width="1.6"/>'
                                             '<circle cx="15" cy="12" r="2" fill="#FFFFFF" stroke="#000000" stroke-width="1.6"/>'
                                             '<circle cx="8" cy="17" r="2" fill="#FFFFFF" stroke="#000000" stroke-width="1.6"/>'),
        "svg/book/media/previousIcon.svg": svg('<path d="M18 6v12l-9-6z" fill="#191D31"/><rect x="5" y="6" width="2.4" height="12" rx="1" fill="#191D31"/>'),
        "svg/book/media/nextIcon.svg": svg('<path d="M6 6v12l9-6z" fill="#191D31"/><rect x="16.6" y="6" width="2.4" height="12" rx="1" fill="#191D31"/>'),
        "svg/book/media/stop.svg": svg('<defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#18BDFF"/>'
                                       '<stop offset="1" stop-color="#059FFF"/></linearGradient></defs>'
                                       '<circle cx="12" cy="12" r="11.5" fill="url(#g)"/><path d="M9.5 7v10l8-5z" fill="#FFFFFF"/>'),
        "svg/book/media/recordingIcon.svg": svg('<rect x="9" y="3" width="6" height="11" rx="3" fill="none" stroke="#191D31" stroke-width="1.8"/>' +
                                                stroke("M6 11a6 6 0 0 0 12 0M12 17v4M9 21h6", "#191D31")),
        "svg/book/read/select.svg": svg('<circle cx="12" cy="12" r="10" fill="#1B88EE"/>' + stroke("M7 12.5l3.2 3.2L17 9", "#FFFFFF", 2.2)),
        "svg/book/read/unselect.svg": svg('<circle cx="12" cy="12" r="9.2" fill="none" stroke="#BBBBBB" stroke-width="1.6"/>'),
        "svg/book/read/pdf_left.svg": svg(stroke("M15 4 7 12l8 8", "#333333", 2.4)),
        "svg/book/read/pdf_right.svg": svg(stroke("M9 4l8 8-8 8", "#333333", 2.4)),
        "svg/book/read/practiceIcon.svg": svg(stroke("M5 4h11l3 3v13H5zM8 10h8M8 14h8M8 18h5", GREY)),
        "svg/article/add_new_word_icon.svg": svg('<circle cx="12" cy="12" r="10" fill="none" stroke="#1B88EE" stroke-width="1.8"/>' +
                                                 stroke("M12 7v10M7 12h10", BLUE, 2)),
        "svg/article/cancel_new_word_icon.svg": svg('<circle cx="12" cy="12" r="10.5" fill="#1B88EE"/>' +
                                                    stroke("M7 12.5l3.2 3.2L17 9", "#FFFFFF", 2.2)),
    }
    for n in (5, 8, 10, 12, 15, 20):
        label = f"{n / 10:g}x"
        files[f"svg/book/media/{n}Speed.svg"] = svg(text(label, GREY))
        files[f"svg/book/media/{n}SelectSpeed.svg"] = svg('<rect x="1" y="5" width="22" height="14" rx="7" fill="#1B88EE"/>' +
                                                          text(label, "#FFFFFF"))
    for i in range(4):
        files[f"svg/book/read/unselectCover{i}.svg"] = svg(cover_icon(i, GREY))
        files[f"svg/book/read/selectCover{i}.svg"] = svg(cover_icon(i, BLUE))
    for key in ("SingleCycle", "Sequence", "Random", "SentenceCycle"):
        files[f"svg/book/read/unselect{key}.svg"] = svg(play_mode_icon(key, GREY))
        files[f"svg/book/read/select{key}.svg"] = svg(play_mode_icon(key, BLUE))
    for key, body in PRACTICE.items():
        files[f"svg/book/read/{key}.svg"] = svg(body)
    return files


def png(width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def close_button(x, y, n=60):
    cx = cy = n / 2
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d > n / 2 - 1:
        return (0, 0, 0, 0)
    u, v = x - cx, y - cy
    on_cross = abs(abs(u) - abs(v)) < 3.2 and abs(u) < n * 0.2
    return (255, 255, 255, 255) if on_cross else (0, 0, 0, 120)


def player_background(x, y, w=200, h=60):
    t = x / w
    return (int(0xEE + (0xF8 - 0xEE) * t), int(0xF5 + (0xFA - 0xF5) * t), 255, 255)


def default_cover(x, y, w=172, h=240):
    if x < 14:
        return (0x0B, 0x6F, 0xC9, 255)
    t = y / h
    base = (int(0x4B + (0x18 - 0x4B) * t), int(0xA0 + (0xBD - 0xA0) * t), int(0xF0 + (0xFF - 0xF0) * t), 255)
    if 40 < x < 150 and (70 < y < 78 or 90 < y < 96 or 106 < y < 112):
        return (255, 255, 255, 230)
    return base


def main():
    files = icons()
    for name, content in files.items():
        path = ASSETS / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(content)
    bitmaps = {
        "images/read/close.png": png(60, 60, close_button),
        "images/playerBackground.png": png(200, 60, player_background),
        "images/book/default_cover.png": png(172, 240, default_cover),
    }
    for name, data in bitmaps.items():
        path = ASSETS / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    entries = "\n".join(f"    <file>{name}</file>" for name in sorted(list(files) + list(bitmaps)))
    (ASSETS / "book.qrc").write_text(
        "<!-- Artwork of the book reader (scripts/make_book_assets.py). -->\n<RCC>\n  <qresource prefix=\"/assets\">\n"
        + entries + "\n  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()

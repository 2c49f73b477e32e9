#!/usr/bin/env python3
"""Draws assets/svg/wordDetail/other/playing.gif: the three-bar sound wave shown while an
example sentence plays. Plain Python (no imaging library): a 4-colour GIF whose LZW stream
restarts every two pixels, so every code stays 3 bits wide."""
import struct
import sys

SIZE = 24
BLUE = (0x1B, 0x88, 0xEE)
# Bar heights (fractions of the picture) per frame; the first frame is the resting one.
FRAMES = [(0.45, 0.75, 0.45), (0.3, 0.9, 0.6), (0.6, 0.5, 0.9), (0.8, 0.35, 0.5)]


def frame_pixels(heights):
    pixels = [0] * (SIZE * SIZE)
    for i, share in enumerate(heights):
        x0 = 4 + i * 6
        bar = round(SIZE * share)
        top = (SIZE - bar) // 2
        for y in range(top, top + bar):
            for x in range(x0, x0 + 4):
                pixels[y * SIZE + x] = 1
    return pixels


def lzw(pixels):
    clear, end = 4, 5
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([2])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return blocks + b"\x00"


def gif():
    data = bytearray(b"GIF89a") + struct.pack("<HHBBB", SIZE, SIZE, 0xF1, 0, 0)
    data += bytes((255, 255, 255)) + bytes(BLUE) + bytes(6)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for heights in FRAMES:
        data += b"\x21\xF9\x04\x09" + struct.pack("<H", 12) + b"\x00\x00"  # 120 ms, colour 0 transparent
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        data += lzw(frame_pixels(heights))
    return bytes(data + b"\x3B")


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "assets/svg/wordDetail/other/playing.gif"
    with open(path, "wb") as f:
        f.write(gif())

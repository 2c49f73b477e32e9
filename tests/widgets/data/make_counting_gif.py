#!/usr/bin/env python3
"""Writes counting.gif: 50 frames of 48x48, a blue dot walking round a ring, frame k
marked by k mod 48 dark pixels at the start of its top row. The widget tests
use it to check frame order and pace; the gallery shows it as a sample animation."""
import math
import struct
import sys

SIDE = 48
FRAMES = 50
PALETTE = [(255, 255, 255), (5, 159, 255), (193, 227, 242), (25, 29, 49)]


def lzw(pixels, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    word = ()
    for p in pixels:
        candidate = word + (p,)
        if candidate in table:
            word = candidate
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = fresh()
        word = (p,)
    emit(table[word], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def frame_pixels(k):
    px = [0] * (SIDE * SIDE)
    for i in range(SIDE):
        a = 2 * math.pi * i / SIDE
        x, y = int(24 + 18 * math.cos(a)), int(24 + 18 * math.sin(a))
        px[y * SIDE + x] = 2
    a = 2 * math.pi * k / FRAMES - math.pi / 2
    cx, cy = 24 + 18 * math.cos(a), 24 + 18 * math.sin(a)
    for y in range(SIDE):
        for x in range(SIDE):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 25:
                px[y * SIDE + x] = 1
    for x in range(SIDE):
        px[x] = 0
    for x in range(k % SIDE):
        px[x] = 3
    return px


def main(path):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIDE, SIDE, 0x81, 0, 0)
    for rgb in PALETTE:
        data += bytes(rgb)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for k in range(FRAMES):
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", 10) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIDE, SIDE, 0)
        data.append(2)
        stream = lzw(frame_pixels(k), 2)
        for i in range(0, len(stream), 255):
            chunk = stream[i:i + 255]
            data.append(len(chunk))
            data += chunk
        data.append(0)
    data.append(0x3B)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "counting.gif")

#!/usr/bin/env python3
"""Makes the sample server's content into the folder given as the first argument: the stories,
articles, textbook, words and tutor script of tools/sample_server/content/sample_content.json,
with speech by espeak-ng (sentence timings taken from the length of each spoken sentence),
encoded by lame when it is there, and pictures drawn here. Writes <out>/content.json, which the
sample server reads, beside <out>/media and <out>/pictures. The repository holds no binary
content: the build runs this."""
import colorsys
import concurrent.futures
import json
import math
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent / "tools" / "sample_server" / "content" / "sample_content.json"
RATE = 22050
GAP_MS = 350  # silence between two sentences


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data
                                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def scene(path, width, height, colours, seed):
    """A picture book scene: a sky blending into the second colour, a sun, and rolling hills."""
    top, bottom = rgb(colours[0]), rgb(colours[1])
    hill = mix(top, (30, 40, 30), 0.45)
    far = mix(hill, bottom, 0.45)
    sun = mix(bottom, (255, 255, 255), 0.6)
    cx, cy, r = width * (0.3 + 0.4 * (seed % 3) / 2), height * 0.32, min(width, height) * 0.14

    def pixel(x, y):
        if y > height * (0.62 + 0.06 * math.sin(x / width * 6.28 + seed)):
            return hill
        if y > height * (0.52 + 0.05 * math.sin(x / width * 9.0 + seed * 2)):
            return far
        if (x - cx) ** 2 + (y - cy) ** 2 < r * r:
            return sun
        return mix(top, bottom, y / height)
    png(path, width, height, pixel)


def badge(path, size, index):
    """A word's picture: a round badge of its own colour with a ring and a leaf-like mark."""
    hue = (index * 0.137) % 1.0
    ground = tuple(int(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.18, 0.98))
    disc = tuple(int(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.55, 0.92))
    mark = tuple(int(c * 255) for c in colorsys.hsv_to_rgb((hue + 0.5) % 1.0, 0.6, 0.85))
    c = size / 2

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if d < size * 0.34:
            # a lens-shaped mark across the disc, turned by the word's place in the list
            a = index * 0.7
            u = (x - c) * math.cos(a) + (y - c) * math.sin(a)
            v = -(x - c) * math.sin(a) + (y - c) * math.cos(a)
            if (u / (size * 0.26)) ** 2 + (v / (size * 0.11)) ** 2 < 1:
                return mark
            return disc
        if d < size * 0.38:
            return (255, 255, 255)
        return ground
    png(path, size, size, pixel)


def speak(text, wav_path):
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", "140", "-w", str(wav_path), text], check=True,
                   stdout=subprocess.DEVNULL)


def frames_of(wav_path):
    with wave.open(str(wav_path), "rb") as w:
        if w.getframerate() != RATE or w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise SystemExit(f"make_sample_content.py: unexpected espeak-ng output format in {wav_path}")
        return w.readframes(w.getnframes())


ENCODINGS = []  # (WAV file, target) pairs, encoded together at the end


def encode(wav_path, out_stem):
    """The sound as mp3 when lame is there (a tenth of the size), otherwise the WAV itself;
    returns the file name it will have."""
    target = out_stem.with_suffix(".mp3" if shutil.which("lame") else ".wav")
    ENCODINGS.append((wav_path, target))
    return target.name


def encode_all():
    def one(job):
        wav_path, target = job
        if target.suffix == ".mp3":
            subprocess.run(["lame", "--quiet", "-b", "48", str(wav_path), str(target)], check=True)
        else:
            shutil.copyfile(wav_path, target)
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        list(pool.map(one, ENCODINGS))


def spoken(work, texts):
    """Speaks every text once, several at a time; returns the WAV file of each text."""
    unique = sorted(set(texts))
    files = {text: work / f"say-{i}.wav" for i, text in enumerate(unique)}
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        list(pool.map(lambda text: speak(text, files[text]), unique))
    return files


def track(texts, said, work, out_stem):
    """The spoken texts one after another as one sound; returns its file name, each text's
    start in milliseconds and the whole length."""
    gap = b"\0\0" * (RATE * GAP_MS // 1000)
    joined, starts = bytearray(), []
    for text in texts:
        starts.append(len(joined) // 2 * 1000 // RATE)
        joined += frames_of(said[text]) + gap
    whole = work / f"{out_stem.name}.wav"
    with wave.open(str(whole), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(joined))
    return encode(whole, out_stem), starts, len(joined) // 2 * 1000 // RATE


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_sample_content.py <output folder>")
    if not shutil.which("espeak-ng"):
        raise SystemExit("make_sample_content.py: espeak-ng is missing (scripts/deps.sh installs it)")
    out = Path(sys.argv[1])
    media, pictures = out / "media", out / "pictures"
    for folder in (media, pictures):
        folder.mkdir(parents=True, exist_ok=True)
    content = json.loads(SOURCE.read_text(encoding="utf-8"))

    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        texts = [s[0] for b in content["books"] for c in b["chapters"] for s in c["sentences"]]
        texts += [a["title"] for a in content["articles"]]
        texts += [s[0] for a in content["articles"] for p in a["paragraphs"] for s in p]
        texts += [w["word"] for w in content["words"]] + [w["sentence"][0] for w in content["words"]]
        said = spoken(work, texts)
        drawings = []  # (function, arguments...), drawn side by side at the end
        for n, book in enumerate(content["books"]):
            book["cover"] = f"book-{book['id']}.png"
            drawings.append((scene, pictures / book["cover"], 240, 320, book["colours"], n))
            for chapter in book["chapters"]:
                texts = [s[0] for s in chapter["sentences"]]
                chapter["audio"], starts, chapter["durationMs"] = track(texts, said, work, media / f"chapter-{chapter['id']}")
                chapter["sentences"] = [{"en": s[0], "cn": s[1], "startMs": t} for s, t in zip(chapter["sentences"], starts)]
        for n, article in enumerate(content["articles"]):
            article["picture"] = f"article-{article['id']}.png"
            drawings.append((scene, pictures / article["picture"], 320, 200, article["colours"], n + 1))
            texts = [article["title"]] + [s[0] for p in article["paragraphs"] for s in p]
            article["audio"], starts, article["durationMs"] = track(texts, said, work, media / f"article-{article['id']}")
            starts = iter(starts[1:])  # the title is read first
            article["paragraphs"] = [[{"en": s[0], "cn": s[1], "startMs": next(starts)} for s in p]
                                     for p in article["paragraphs"]]
        book = content["textbook"]
        book["cover"] = "textbook.png"
        drawings.append((scene, pictures / book["cover"], 240, 320, book["colours"], 2))
        for i, word in enumerate(content["words"]):
            word["picture"] = f"word-{word['word']}.png"
            drawings.append((badge, pictures / word["picture"], 160, i))
            word["audio"], _, _ = track([word["word"]], said, work, media / f"word-{word['word']}")
            word["sentenceAudio"], _, _ = track([word["sentence"][0]], said, work, media / f"sentence-{word['word']}")
        drawings.append((scene, pictures / "banner.png", 640, 240, ["#4BA0F0", "#D7ECFF"], 0))
        drawings.append((badge, pictures / "avatar.png", 120, 3))
        with concurrent.futures.ProcessPoolExecutor(8) as pool:
            for done in [pool.submit(*drawing) for drawing in drawings]:
                done.result()
        encode_all()

    (out / "content.json").write_text(json.dumps(content, ensure_ascii=False, indent=1), encoding="utf-8")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the generated textures of the shipped look into assets/images/:

  sky.png     the sky's gradient, deep blue at the top to the haze colour of the fog at the bottom
  water.png   tileable ripples (white, multiplied by the water material's colour)
  rope.png    tileable twisted strands (white and light greys, multiplied by the rope's colour)

Run it again after changing a colour or a pattern here:  scripts/make_textures.py
Only the standard library is used, so it runs wherever the build does.
"""
import math
import pathlib
import struct
import zlib

IMAGES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "images"

# The haze colour must match the game scene's Fog colour, so the ground melts into the sky.
SKY_TOP = (98, 176, 236)
SKY_HAZE = (214, 236, 246)


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def sky(x, y):
    t = (y / 255) ** 1.3  # the haze gathers near the horizon
    return tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_HAZE)) + (255,)


def water(x, y):
    # Sums of whole-period waves, so the tile repeats without a seam.
    u, v = 2 * math.pi * x / 128, 2 * math.pi * y / 128
    h = (math.sin(u * 2 + math.sin(v * 3) * 0.8) + math.sin(v * 5 + u * 1) * 0.6
         + math.sin((u + v) * 3) * 0.35)
    crest = max(0.0, h - 1.0) / 0.95
    trough = max(0.0, -h - 0.9) / 1.05
    level = 0.86 + 0.14 * min(1.0, crest) - 0.1 * min(1.0, trough)
    c = round(255 * min(1.0, level + 0.14 * min(1.0, crest) ** 2))
    return (c, c, min(255, c + 4), 255)


def rope(x, y):
    # Three strands laid at a slant; each strand is lighter in its middle, darker at the seams.
    phase = ((x * 3 / 64) + (y * 2 / 64)) % 1.0
    shade = 0.72 + 0.28 * math.sin(math.pi * phase) ** 0.6
    fibre = 0.04 * math.sin(2 * math.pi * (x * 12 / 64 - y * 4 / 64))
    c = round(255 * max(0.0, min(1.0, shade + fibre)))
    return (c, c, c, 255)


write_png(IMAGES / "sky.png", 4, 256, sky)
write_png(IMAGES / "water.png", 128, 128, water)
write_png(IMAGES / "rope.png", 64, 64, rope)
print("wrote sky.png, water.png and rope.png in", IMAGES)

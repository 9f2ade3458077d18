#!/usr/bin/env python3
"""Draws the browser build's app icons (web/icon-192.png, web/icon-512.png): a dirt-orange
racing line round a dark ground, the game's colours. Plain zlib PNG, no image library."""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUND = (27, 31, 36)
DIRT = (214, 122, 46)
SNOW = (232, 226, 212)


def pixel(x, y, n):
    # Centred coordinates in [-1, 1]; a maskable icon keeps its picture in the middle 80 %.
    u, v = (2 * x + 1) / n - 1, (2 * y + 1) / n - 1
    r = math.hypot(u / 1.0, v / 0.72)
    ring = abs(r - 0.52)
    if ring < 0.085:
        return DIRT
    # A chequered finish line across the ring's bottom.
    if abs(u) < 0.1 and 0.28 < v < 0.48:
        return SNOW if (int((u + 1) * n / 24) + int(v * n / 24)) % 2 else GROUND
    return GROUND


def png(n):
    rows = b"".join(b"\0" + bytes(c for x in range(n) for c in pixel(x, y, n)) for y in range(n))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


for size in (192, 512):
    with open(os.path.join(ROOT, "web", f"icon-{size}.png"), "wb") as f:
        f.write(png(size))

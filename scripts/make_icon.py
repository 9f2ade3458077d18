#!/usr/bin/env python3
"""Writes the game's icon, icons/icon-N.png for the desktop's hicolor sizes: a dirt road running
up to the horizon on a sunset-orange tile. It is drawn once at 512 pixels and box-filtered down,
so every size is the same picture; the window takes the 64-pixel one and an install puts them all
under share/icons/hicolor by the application's identifier."""
import math
import struct
import zlib

import scenekit as sk

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
BASE = 512
SUPER = 2  # samples per pixel along each axis at the base size

SKY_TOP, SKY_LOW = (250, 196, 92), (236, 128, 52)
GROUND_NEAR, GROUND_FAR = (150, 66, 30), (196, 96, 42)
ROAD, LINE = (43, 33, 29), (250, 236, 210)
HORIZON = 0.36


def road_centre(v):
    """The road's centre across the tile at depth v (0 at the horizon, 1 at the bottom)."""
    return 0.5 + 0.2 * math.sin(math.pi * (1.35 * v - 0.25)) * (0.35 + 0.65 * v)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sample(x, y):
    """RGBA at a point of the unit tile (y down); alpha 0 outside the rounded square."""
    r = 0.19
    qx, qy = max(abs(x - 0.5) - (0.5 - r), 0.0), max(abs(y - 0.5) - (0.5 - r), 0.0)
    if qx * qx + qy * qy > r * r:
        return (0.0, 0.0, 0.0, 0.0)
    if y < HORIZON:
        return mix(SKY_TOP, SKY_LOW, y / HORIZON) + (255.0,)
    v = (y - HORIZON) / (1 - HORIZON)
    half = 0.015 + 0.3 * v
    off = abs(x - road_centre(v))
    if off < half:
        # The dashes shorten towards the horizon as a road's do.
        dash = math.sin(7.0 / (v + 0.12)) > 0.1
        if off < half * 0.07 and dash and v > 0.08:
            return LINE + (255.0,)
        return ROAD + (255.0,)
    return mix(GROUND_FAR, GROUND_NEAR, v) + (255.0,)


def render_base():
    n = BASE * SUPER
    step = 1.0 / n
    pixels = []
    for py in range(BASE):
        row = []
        for px in range(BASE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    c = sample((px * SUPER + sx + 0.5) * step, (py * SUPER + sy + 0.5) * step)
                    a = c[3]
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            row.append(acc)
        pixels.append(row)
    return pixels  # premultiplied sums over SUPER*SUPER samples


def downscale(base, size):
    """Averages the base pixels each target pixel covers (premultiplied, so edges stay clean)."""
    edges = [round(i * BASE / size) for i in range(size + 1)]
    out = bytearray()
    for ty in range(size):
        out.append(0)  # PNG filter: none
        for tx in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            count = 0
            for py in range(edges[ty], edges[ty + 1]):
                row = base[py]
                for px in range(edges[tx], edges[tx + 1]):
                    p = row[px]
                    acc[0] += p[0]
                    acc[1] += p[1]
                    acc[2] += p[2]
                    acc[3] += p[3]
                    count += 1
            alpha = acc[3]
            if alpha <= 0:
                out += b"\0\0\0\0"
                continue
            out += bytes(max(0, min(255, round(acc[i] / alpha))) for i in range(3))
            out.append(max(0, min(255, round(alpha / (count * SUPER * SUPER)))))
    return bytes(out)


def png(size, raw):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sk.Output.from_args()
    base = render_base()
    for size in SIZES:
        out.write_bytes("icons/icon-%d.png" % size, png(size, downscale(base, size)))


if __name__ == "__main__":
    main()

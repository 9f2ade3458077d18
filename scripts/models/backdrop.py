"""The distant backdrop round every track, one glTF file (models/Backdrop.gltf): rings centred
on the origin, seen from inside, standing beyond the map's wall where the fog thins them into
the sky's haze.

- Mountains: a ring of peaks 560 m out, 40 to 120 m high (Rock, and Snow on the peaks).
- Hills: a ring of rounded hills 480 m out, 25 to 60 m high (Ground).
- Forest: a ring of tree tops 400 m out, 18 to 30 m high (Needles).

Each is a band of quads between a foot below the horizon and its skyline; the shade darkens the
foot so the skyline reads against the sky."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenery_kit as kit  # noqa: E402


def ring(bm, radius, skyline, segments, material, foot=-40.0, snow=None):
    """A band round the origin with its top at skyline(angle) metres; faces point inwards.
    With snow (a height), the band's top above that height is a second band in material 1."""
    verts = []
    for k in range(segments):
        a = 2 * math.pi * k / segments
        c, s = math.cos(a), math.sin(a)
        top = skyline(a)
        r = radius + 20 * math.sin(a * 5.0)
        verts.append((bm.verts.new((r * c, r * s, foot)),
                      bm.verts.new((r * c * 0.985, r * s * 0.985, top)), top, (r * c, r * s)))
    for k in range(segments):
        (a0, b0, t0, p0), (a1, b1, t1, p1) = verts[k], verts[(k + 1) % segments]
        if snow is None or (t0 < snow and t1 < snow):
            f = bm.faces.new((a1, a0, b0, b1))
            f.material_index = material
            continue
        # The rock below the snow line, the snow above it, split where the line crosses.
        lo = max(min(t0, t1) - 10, snow)
        m0 = bm.verts.new((p0[0] * 0.985, p0[1] * 0.985, min(t0, lo)))
        m1 = bm.verts.new((p1[0] * 0.985, p1[1] * 0.985, min(t1, lo)))
        f = bm.faces.new((a1, a0, m0, m1))
        f.material_index = material
        f = bm.faces.new((m1, m0, b0, b1))
        f.material_index = 1


def peaks(rng, n, low, high, sharp):
    """A skyline of n peaks round the circle, random heights between low and high."""
    heights = [rng.uniform(low, high) for _ in range(n)]
    offsets = [rng.uniform(-0.3, 0.3) for _ in range(n)]

    def skyline(a):
        u = a / (2 * math.pi) * n
        best = 0.0
        for k in range(n):
            d = (u - k - 0.5 - offsets[k] + n / 2) % n - n / 2
            best = max(best, heights[k] * max(0.0, 1.0 - abs(d) * sharp) ** 1.2)
        return low * 0.35 + best
    return skyline


def main():
    model = kit.Model("Backdrop")
    rng = kit.seeded(32)
    foot_dark = lambda top: (lambda p, n, m: 0.55 + 0.45 * min(max(p.z / top, 0.0), 1.0))
    bm = kit.new()
    ring(bm, 560, peaks(rng, 18, 40, 105, 0.8), 144, 0, snow=78)
    model.add("Mountains", bm, ["Rock", "Snow"], rays=1, reach=0.1, strength=0.0, ground=False,
              shade=foot_dark(90))
    bm = kit.new()
    ring(bm, 480, peaks(rng, 24, 25, 60, 0.6), 120, 0)
    model.add("Hills", bm, ["Ground"], rays=1, reach=0.1, strength=0.0, ground=False, smooth=True,
              shade=foot_dark(50))
    # Tree tops: every other corner of the skyline a tip, the ones between where two crowns meet.
    tips = [rng.uniform(15, 27) for _ in range(180)]
    valleys = [rng.uniform(6, 10) for _ in range(180)]
    forest = lambda a: (tips if round(a / (2 * math.pi) * 360) % 2 else valleys)[round(a / (2 * math.pi) * 360) // 2 % 180]
    bm = kit.new()
    ring(bm, 400, forest, 360, 0, foot=-20.0)
    model.add("Forest", bm, ["Needles"], rays=1, reach=0.1, strength=0.0, ground=False,
              shade=foot_dark(25))
    model.write()


main()

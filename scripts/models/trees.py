"""The trees and bushes of the race tracks, one glTF file (models/Trees.gltf), a node each:

- Broadleaf, Poplar, DryBush: the dirt tracks' round-crowned tree, tall narrow one and the
  scrub between them (materials Bark, Leaves).
- Pine, Fir, Spruce: the forest's three conifers, a classic pine, a wide dense fir and a tall
  slender spruce (Bark, Needles); SnowPine, SnowFir, SnowSpruce the same under snow (Bark,
  Needles, Snow).

Every tree stands on z = 0 with its trunk on the origin; a tree about 7 m tall, scaled per
placement. Crowns are faceted, the low-poly look; the shade baked into the vertex colours
darkens the inside of a crown and lightens its sunlit top."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenery_kit as kit  # noqa: E402

BARK, LEAVES, SNOW = 0, 1, 2


def crown_shade(top):
    # Leaves high on a crown catch more of the sky than the ones underneath.
    def shade(p, n, material):
        if material == BARK:
            return 1.0
        return 0.8 + 0.25 * min(max(p.z / top, 0.0), 1.0) + 0.08 * max(n.z, 0.0)
    return shade


def broadleaf(rng):
    bm = kit.new()
    kit.cylinder(bm, (0, 0, -0.3), 0.3, 3.6, BARK, sides=7, top=0.18)
    for a, tilt in ((20, 35), (150, 40), (260, 30)):
        kit.cylinder(bm, (0, 0, 2.2), 0.12, 1.6, BARK, sides=5, top=0.06, rot=(tilt, 0, a))
    # One rounder lump in the middle and coarse ones round it: a crown reads as clusters of
    # leaves, and the trees stay cheap to draw and to cast.
    for k, (x, y, z, r) in enumerate(((0, 0, 4.6, 2.1), (1.2, 0.5, 4.0, 1.5), (-1.1, 0.7, 4.2, 1.6),
                                      (0.3, -1.2, 4.1, 1.5), (-0.4, -0.3, 5.6, 1.5))):
        kit.blob(bm, (x, y, z), r, LEAVES, rng, squash=0.85, lumps=0.16, subdivisions=2 if k == 0 else 1)
    return bm


def poplar(rng):
    bm = kit.new()
    kit.cylinder(bm, (0, 0, -0.3), 0.26, 2.6, BARK, sides=6, top=0.16)
    for z, r in ((3.0, 1.3), (4.6, 1.2), (6.1, 0.95), (7.3, 0.6)):
        kit.blob(bm, (rng.uniform(-0.15, 0.15), rng.uniform(-0.15, 0.15), z), r, LEAVES, rng,
                 squash=1.5, lumps=0.14, subdivisions=2 if z < 4 else 1)
    return bm


def dry_bush(rng):
    bm = kit.new()
    for k in range(4):
        a = k * 90 + rng.uniform(-15, 15)
        kit.cylinder(bm, (0, 0, 0), 0.05, 1.3, BARK, sides=3, top=0.02, rot=(rng.uniform(25, 45), 0, a))
    for k in range(4):
        a = math.radians(k * 90 + rng.uniform(-20, 20))
        d = rng.uniform(0.35, 0.7)
        kit.blob(bm, (d * math.cos(a), d * math.sin(a), rng.uniform(0.55, 1.1)), rng.uniform(0.35, 0.55),
                 LEAVES, rng, squash=0.75, lumps=0.3, subdivisions=1)
    return bm


def conifer(rng, tiers, height, width, snow):
    """Tiers of needles on a trunk: the lowest `width` metres across, narrowing to the tip."""
    bm = kit.new()
    kit.cylinder(bm, (0, 0, -0.3), 0.28, height * 0.6 + 0.3, BARK, sides=6, top=0.12)
    base = height * 0.16
    step = (height - base) / (tiers + 0.8)
    for k in range(tiers):
        t = k / max(tiers - 1, 1)
        r = width / 2 * (1.0 - 0.78 * t)
        z = base + k * step
        tall = step * 2.1
        kit.jagged_cone(bm, (0, 0, z), r, tall, LEAVES, rng, sides=10 if k < tiers - 2 else 8)
        if snow:
            # Snow lies on the upper side of each tier, and thickest on the lower, wider ones.
            kit.jagged_cone(bm, (0, 0, z + tall * 0.36), r * 0.72, tall * 0.7, SNOW, rng, sides=8,
                            droop=0.12)
    return bm


CONIFERS = {  # tiers, height (m), width at the foot (m)
    "Pine": (5, 8.0, 4.2),
    "Fir": (7, 7.0, 5.0),
    "Spruce": (8, 10.5, 3.2),
}


def main():
    model = kit.Model("Trees")
    rng = kit.seeded(28)
    model.add("Broadleaf", broadleaf(rng), ["Bark", "Leaves"], shade=crown_shade(6.5), reach=2.5)
    model.add("Poplar", poplar(rng), ["Bark", "Leaves"], shade=crown_shade(8.0), reach=2.0)
    model.add("DryBush", dry_bush(rng), ["Bark", "Leaves"], shade=crown_shade(1.5), reach=1.2)
    for name, (tiers, h, w) in CONIFERS.items():
        model.add(name, conifer(rng, tiers, h, w, False), ["Bark", "Needles"], shade=crown_shade(h),
                  reach=2.0)
    for name, (tiers, h, w) in CONIFERS.items():
        model.add("Snow" + name, conifer(rng, tiers, h, w, True), ["Bark", "Needles", "Snow"],
                  shade=crown_shade(h), reach=2.0)
    model.write()


main()

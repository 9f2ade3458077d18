"""Grass and shrub clumps for the verges and the open ground, one glTF file
(models/Plants.gltf): Grass (a tuft of blades, material Grass) and Shrub (a low leafy clump,
material Leaves), each about a metre across and scaled per placement. Cheap on purpose: there
are a few hundred of them on a track."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenery_kit as kit  # noqa: E402


def grass(rng):
    bm = kit.new()
    for k in range(9):
        a = math.radians(k * 40 + rng.uniform(-12, 12))
        d = rng.uniform(0.05, 0.35)
        x, y = d * math.cos(a), d * math.sin(a)
        h = rng.uniform(0.45, 0.8)
        lean = rng.uniform(0.1, 0.3)
        w = 0.07
        ca, sa = math.cos(a + 1.57), math.sin(a + 1.57)
        tip = (x + lean * math.cos(a), y + lean * math.sin(a), h)
        kit.quad(bm, [(x - w * ca, y - w * sa, 0), (x + w * ca, y + w * sa, 0), tip], 0)
    return bm


def shrub(rng):
    bm = kit.new()
    for k in range(3):
        a = math.radians(k * 120 + rng.uniform(-25, 25))
        d = rng.uniform(0.15, 0.4)
        kit.blob(bm, (d * math.cos(a), d * math.sin(a), 0.3), rng.uniform(0.3, 0.45), 0, rng,
                 squash=0.8, lumps=0.25, subdivisions=1)
    return bm


def main():
    model = kit.Model("Plants")
    rng = kit.seeded(30)
    # The blades' tips are lighter than their roots, as sunlit grass reads.
    model.add("Grass", grass(rng), ["Grass"], rays=8, reach=0.4, strength=0.4,
              shade=lambda p, n, m: 0.7 + 0.5 * min(p.z / 0.7, 1.0))
    model.add("Shrub", shrub(rng), ["Leaves"], rays=12, reach=0.8,
              shade=lambda p, n, m: 0.8 + 0.3 * min(p.z / 0.7, 1.0))
    model.write()


main()

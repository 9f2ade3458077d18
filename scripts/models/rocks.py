"""The rocks and the relief beside the road, one glTF file (models/Rocks.gltf), a node each:

- Boulder, RockPile, Slab: loose rocks, about a metre or two, scaled per placement.
- RockFace: a cliff section about 24 m long (along x), 9 m tall and 8 m deep, for cuttings and
  the quarry's walls; Mound: a low hill 30 m by 22 m and 6 m high (material Ground, the theme's
  ground colour); SnowBank: a drift 10 m long and a metre high (material Snow).

All in material Rock but the mound and the bank. Faceted and jittered so the light picks out
their planes; the crevices are baked dark."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import scenery_kit as kit  # noqa: E402
from mathutils import Vector  # noqa: E402


def flatten_bottom(bm, floor=0.0):
    # A rock sits in the ground: nothing of it hangs below its foot.
    for v in bm.verts:
        if v.co.z < floor:
            v.co.z = floor - 0.3


def boulder(rng):
    bm = kit.new()
    kit.blob(bm, (0, 0, 0.35), 0.8, 0, rng, squash=0.72, lumps=0.2)
    flatten_bottom(bm)
    return bm


def pile(rng):
    bm = kit.new()
    for x, y, r in ((0, 0, 0.75), (0.9, 0.4, 0.5), (-0.7, 0.5, 0.45), (0.2, -0.8, 0.4)):
        kit.blob(bm, (x, y, r * 0.45), r, 0, rng, squash=0.7, lumps=0.25, subdivisions=1)
    flatten_bottom(bm)
    return bm


def slab(rng):
    bm = kit.new()
    kit.box(bm, (0, 0, 0.3), (2.2, 1.4, 0.8), 0, bevel=0.12, rot=(6, -8, 0))
    for v in bm.verts:
        v.co += Vector((rng.uniform(-0.08, 0.08), rng.uniform(-0.08, 0.08), rng.uniform(-0.06, 0.1)))
    flatten_bottom(bm)
    return bm


def jittered_block(bm, centre, size, rng, cuts=2, amount=0.22):
    part = kit.new()
    bmesh.ops.create_cube(part, size=1.0)
    bmesh.ops.subdivide_edges(part, edges=list(part.edges), cuts=cuts, use_grid_fill=True)
    for v in part.verts:
        v.co = Vector((v.co.x * size[0] + centre[0] + rng.uniform(-amount, amount) * size[0] * 0.3,
                       v.co.y * size[1] + centre[1] + rng.uniform(-amount, amount) * size[1] * 0.3,
                       v.co.z * size[2] + centre[2] + rng.uniform(-amount, amount) * size[2] * 0.2))
    kit._merge(bm, part, 0)


def rock_face(rng):
    """Big faceted crags shouldered together, taller than wide, with fallen rock at their foot:
    read from afar as a cliff, not as a wall of blocks."""
    bm = kit.new()
    x = -11.0
    while x < 11.5:
        r = rng.uniform(3.2, 4.6)
        kit.blob(bm, (x, rng.uniform(-0.8, 0.8), r * 0.9), r, 0, rng, squash=rng.uniform(1.1, 1.5), lumps=0.22,
                 subdivisions=1)
        kit.blob(bm, (x + r * 0.5, -2.6, 0.5), r * 0.35, 0, rng, squash=0.7, lumps=0.3, subdivisions=1)
        x += r * 1.15
    flatten_bottom(bm, -0.5)
    return bm


def mound(rng, length, width, height, material, rings=4, segments=16):
    """A dome laid out ring by ring, its rim sunk a little into the ground, jittered so its
    facets catch the light; nothing hidden underneath."""
    bm = kit.new()
    rows = []
    for r in range(rings):
        a = math.pi / 2 * r / rings  # from the rim up
        row = []
        for k in range(segments):
            b = 2 * math.pi * k / segments
            j = 1.0 + rng.uniform(-0.08, 0.08)
            row.append(bm.verts.new((math.cos(a) * math.cos(b) * length / 2 * j,
                                     math.cos(a) * math.sin(b) * width / 2 * j,
                                     math.sin(a) * height * j - 0.3)))
        rows.append(row)
    top = bm.verts.new((0, 0, height - 0.3))
    for r in range(rings - 1):
        for k in range(segments):
            q = (rows[r][k], rows[r][(k + 1) % segments], rows[r + 1][(k + 1) % segments], rows[r + 1][k])
            bm.faces.new(q).material_index = material
    for k in range(segments):
        bm.faces.new((rows[-1][k], rows[-1][(k + 1) % segments], top)).material_index = material
    return bm


def main():
    model = kit.Model("Rocks")
    rng = kit.seeded(29)
    model.add("Boulder", boulder(rng), ["Rock"], reach=1.5)
    model.add("RockPile", pile(rng), ["Rock"], reach=1.5)
    model.add("Slab", slab(rng), ["Rock"], reach=1.5)
    model.add("RockFace", rock_face(rng), ["Rock"], rays=16, reach=4.0, strength=0.8)
    model.add("Mound", mound(rng, 30, 22, 6, 0), ["Ground"], rays=8, reach=2.0)
    model.add("SnowBank", mound(rng, 10, 3, 1.1, 0), ["Snow"], rays=8, reach=1.0)
    model.write()


main()

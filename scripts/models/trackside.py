"""The trackside props, one glTF file (models/Trackside.gltf), a node each:

- FencePost (1.2 m) and FenceRail (a plank a metre long along the road, stretched per
  section): the wooden fences (material Wood).
- TyreWall: a 4 m row of tyres stacked three high, the top row painted (Tyre, Paint).
- HayBales: five square bales, three under two, 4 m long (Hay).
- Gantry: the start and finish gantry, a lattice tower at each side 36 m apart and a beam
  across with a chequered banner, lamps and flags (Steel, Paint, Banner, Lamp, Flag).
- Checkpoint: a gate of two striped columns 36 m apart with a banner across (Paint, Banner).
- Flag: a pole with a flag (Steel, Flag); Board: a roadside sign on two legs (Steel, Banner).
- Crowd: a stand 10 m long with three rows of people cut out flat, shirts in many colours
  (Wood, Crowd): a cheap crowd for beside the start.

The road runs along y (the game's z); each prop stands on z = 0."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenery_kit as kit  # noqa: E402

SPAN = 18.0  # m from the gantry's and the gate's centre to each side's tower


def fence_post():
    bm = kit.new()
    kit.box(bm, (0, 0, 0.5), (0.2, 0.2, 1.4), 0, bevel=0.03)
    kit.box(bm, (0, 0, 1.22), (0.24, 0.24, 0.06), 0, bevel=0.02)
    return bm


def fence_rail():
    bm = kit.new()
    kit.box(bm, (0, 0, 0), (0.1, 1.0, 0.16), 0, bevel=0.025)
    return bm


def tyre(bm, centre, material):
    kit.cylinder(bm, (centre[0], centre[1], centre[2]), 0.34, 0.26, material, sides=8)


def tyre_wall(rng):
    bm = kit.new()
    for row in range(3):
        for k in range(6):
            y = -1.7 + k * 0.68 + (0.34 if row == 1 else 0)
            if y > 1.75:
                continue
            tyre(bm, (rng.uniform(-0.03, 0.03), y, row * 0.27), 1 if row == 2 else 0)
    return bm


def hay_bales(rng):
    bm = kit.new()
    for k in range(3):
        kit.box(bm, (rng.uniform(-0.05, 0.05), -1.3 + k * 1.3, 0.3), (0.55, 1.25, 0.6), 0, bevel=0.08,
                rot=(0, 0, rng.uniform(-4, 4)))
    for k in range(2):
        kit.box(bm, (0, -0.65 + k * 1.3, 0.9), (0.55, 1.25, 0.6), 0, bevel=0.08, rot=(0, 0, rng.uniform(-5, 5)))
    return bm


def lattice_tower(bm, x, height, material):
    """Four corner tubes with cross braces every metre and a half."""
    w = 0.9
    for cx in (-w / 2, w / 2):
        for cy in (-w / 2, w / 2):
            kit.box(bm, (x + cx, cy, height / 2 - 0.5), (0.14, 0.14, height + 1.0), material, bevel=0.02)
    z = 0.6
    while z < height - 0.5:
        for side in (-w / 2, w / 2):
            kit.box(bm, (x + side, 0, z), (0.08, w, 0.08), material, bevel=0.0, rot=(38, 0, 0))
            kit.box(bm, (x, side, z), (w, 0.08, 0.08), material, bevel=0.0, rot=(0, 38, 0))
        z += 1.5
    kit.box(bm, (x, 0, -0.2), (1.4, 1.4, 0.8), material, bevel=0.05)  # its footing


def flag(bm, base, height, steel, cloth, wave):
    kit.cylinder(bm, base, 0.05, height, steel, sides=5)
    x, y, z = base
    top = z + height - 0.05
    pts = []
    for k in range(5):
        t = k / 4
        pts.append((x, y + 0.05 + t * 1.6, top + wave * math.sin(t * 3.0)))
    for k in range(4):
        a, b = pts[k], pts[k + 1]
        kit.quad(bm, [a, b, (b[0], b[1], b[2] - 1.0), (a[0], a[1], a[2] - 1.0)], cloth)


STEEL, PAINT, BANNER, LAMP, FLAG = 0, 1, 2, 3, 4


def gantry():
    bm = kit.new()
    height = 8.0  # the lamps under the beam hang well over a car's roof
    for side in (-1, 1):
        lattice_tower(bm, side * SPAN, height, STEEL)
        # A cap in the paint colour, and a flag on top of each tower.
        kit.box(bm, (side * SPAN, 0, height + 0.2), (1.3, 1.3, 0.4), PAINT, bevel=0.05)
        flag(bm, (side * SPAN, 0, height + 0.4), 2.6, STEEL, FLAG, 0.12 * side)
    # The beam: a painted box girder with the banner on both faces and a row of lamps under it.
    kit.box(bm, (0, 0, height - 0.3), (2 * SPAN, 0.9, 0.5), PAINT, bevel=0.06)
    kit.box(bm, (0, 0, height - 1.55), (2 * SPAN - 1.4, 0.35, 2.0), BANNER, bevel=0.04)
    kit.box(bm, (0, 0, height - 2.7), (2 * SPAN, 0.6, 0.3), PAINT, bevel=0.05)
    for k in range(5):
        x = -4.0 + k * 2.0
        kit.box(bm, (x, -0.32, height - 2.95), (0.9, 0.12, 0.28), STEEL, bevel=0.02)
        kit.box(bm, (x, -0.4, height - 2.95), (0.75, 0.05, 0.2), LAMP, bevel=0.0)
    for k in range(6):
        x = -SPAN + 3 + k * (2 * SPAN - 6) / 5
        flag(bm, (x, 0, height + 0.05), 1.8, STEEL, FLAG, 0.1 * math.sin(k * 1.7))
    kit.planar_uv(bm, BANNER, 2.0)
    return bm


FLAG_COLOURS = [(0.95, 0.2, 0.15), (1.0, 0.8, 0.1), (0.15, 0.45, 0.95), (1.0, 1.0, 1.0)]


def flag_shade(p, n, material):
    # Each flag its own colour, picked by where it stands along the beam.
    if material != FLAG:
        return 1.0
    return FLAG_COLOURS[int(round((p.x + 40) / 6.0)) % len(FLAG_COLOURS)]


def checkpoint():
    bm = kit.new()
    height = 6.0
    for side in (-1, 1):
        for k in range(6):
            # Columns in bands of paint and banner colour, so they read from a distance.
            kit.box(bm, (side * SPAN, 0, k * 1.0), (0.7, 0.7, 1.0), k % 2, bevel=0.04)
        kit.box(bm, (side * SPAN, 0, height), (1.0, 1.0, 0.3), 0, bevel=0.05)
    kit.box(bm, (0, 0, height - 0.6), (2 * SPAN, 0.3, 1.2), 1, bevel=0.04)
    kit.box(bm, (0, 0, height - 0.05), (2 * SPAN, 0.4, 0.2), 0, bevel=0.04)
    kit.planar_uv(bm, 1, 1.2)
    return bm


def board():
    bm = kit.new()
    for x in (-1.6, 1.6):
        kit.box(bm, (x, 0.1, 0.55), (0.1, 0.1, 1.7), 0, bevel=0.0)
    kit.box(bm, (0, 0, 1.0), (4.0, 0.12, 1.0), 1, bevel=0.03)
    kit.planar_uv(bm, 1, 4.0)
    return bm


def lone_flag():
    bm = kit.new()
    flag(bm, (0, 0, 0), 4.5, 0, 1, 0.15)
    return bm


CROWD_SHIRTS = [(0.85, 0.2, 0.15), (0.2, 0.4, 0.85), (0.95, 0.8, 0.2), (0.2, 0.65, 0.3),
                (0.9, 0.9, 0.9), (0.55, 0.25, 0.7), (0.95, 0.5, 0.15), (0.3, 0.3, 0.35)]


def crowd(rng):
    bm = kit.new()
    people = []
    for row in range(3):
        kit.box(bm, (0, 0.6 + row * 0.8, row * 0.45 + 0.2), (10.0, 0.8, 0.45 + row * 0.9), 0, bevel=0.03)
        z0 = row * 0.45 + 0.65 + row * 0.45
        x = -4.6 + rng.uniform(0, 0.3)
        while x < 4.7:
            h = rng.uniform(1.45, 1.8)
            w = rng.uniform(0.38, 0.48)
            y = 0.55 + row * 0.8
            shirt = len(people) % len(CROWD_SHIRTS)
            # Body and head as flat cut-outs facing the road: arms raised on some.
            body = [(x - w / 2, y, z0), (x + w / 2, y, z0), (x + w / 2 * 0.9, y, z0 + h * 0.72),
                    (x - w / 2 * 0.9, y, z0 + h * 0.72)]
            kit.quad(bm, body, 1)
            head = [(x + 0.13 * math.cos(a), y, z0 + h * 0.86 + 0.14 * math.sin(a))
                    for a in [k * math.pi / 3 for k in range(6)]]
            kit.quad(bm, head, 1)
            if rng.random() < 0.35:
                kit.quad(bm, [(x + w / 2, y, z0 + h * 0.6), (x + w / 2 + 0.1, y, z0 + h * 0.62),
                              (x + w / 2 + 0.25, y, z0 + h * 1.05), (x + w / 2 + 0.14, y, z0 + h * 1.06)], 1)
            people.append((x, z0, h, shirt))
            x += rng.uniform(0.55, 0.8)

    def shade(p, n, material):
        if material == 0:
            return 1.0
        # The person whose cut-out this corner belongs to: heads skin-coloured, bodies in
        # their shirt's colour, the legs dark.
        x, z0, h, shirt = min(people, key=lambda q: abs(q[0] - p.x) + 4 * abs(q[1] - (p.z - 0.5)))
        if p.z > z0 + h * 0.75:
            return (0.92, 0.72, 0.56)
        if p.z < z0 + h * 0.3:
            return (0.2, 0.22, 0.3)
        return CROWD_SHIRTS[shirt]
    return bm, shade


def main():
    model = kit.Model("Trackside")
    rng = kit.seeded(31)
    model.add("FencePost", fence_post(), ["Wood"], rays=8, reach=0.5)
    model.add("FenceRail", fence_rail(), ["Wood"], rays=8, reach=0.3, ground=False)
    model.add("TyreWall", tyre_wall(rng), ["Tyre", "Paint"], rays=12, reach=0.6)
    model.add("HayBales", hay_bales(rng), ["Hay"], rays=16, reach=1.0)
    model.add("Gantry", gantry(), ["Steel", "Paint", "Banner", "Lamp", "Flag"], rays=8, reach=1.5,
              strength=0.5, shade=flag_shade)
    model.add("Checkpoint", checkpoint(), ["Paint", "Banner"], rays=8, reach=1.5, strength=0.5)
    model.add("Board", board(), ["Steel", "Banner"], rays=8, reach=1.0)
    model.add("Flag", lone_flag(), ["Steel", "Flag"], rays=4, reach=0.5)
    bm, shade = crowd(rng)
    model.add("Crowd", bm, ["Wood", "Crowd"], rays=8, reach=1.0, strength=0.5, shade=shade)
    model.write()


main()

"""The Sprinter: a rounded rally hatch, low and wide, with a roof wing, a bonnet scoop, a pod of
spot lamps in its nose and mud flaps: from behind a low, round shape under a wing. Run by
scripts/build_assets in Blender; writes OUT_DIR/Sprinter.gltf (see _carkit)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _carkit import BLACK, DARK, GLASS, HEAD, LIGHTS, PAINT, STEEL, TAIL, TRIM, build_car  # noqa: E402

GROUND = -0.75


def body(m):
    m.box((0, -0.12, 0), (1.36, 0.48, 3.9), PAINT, bevel=0.1, segments=2)  # between the wheels
    # The shell over the wheels, rounded hard.
    m.prism([(2.1, 0.08), (2.13, 0.26), (1.0, 0.46), (-1.95, 0.5), (-2.08, 0.3), (-2.08, 0.08)],
            -0.96, 0.96, bevel=0.14, segments=3)
    m.prism([(0.92, 0.44), (0.12, 0.9), (-1.15, 0.9), (-1.85, 0.48)], -0.79, 0.79, GLASS, bevel=0.08, segments=2)
    m.box((0, 0.93, -0.5), (1.56, 0.07, 1.36), PAINT, bevel=0.03)  # roof
    m.mirror_x(lambda s: m.box((s * 0.8, 0.7, -0.35), (0.04, 0.42, 0.1), PAINT, bevel=0.01))
    # The wing, on stays from the roof's back edge.
    m.box((0, 1.04, -1.3), (1.56, 0.05, 0.34), PAINT, bevel=0.02)
    m.mirror_x(lambda s: m.box((s * 0.78, 1.0, -1.3), (0.03, 0.14, 0.36), TRIM, BLACK, bevel=0.005))
    m.box((0, 0.51, 1.25), (0.46, 0.08, 0.4), TRIM, DARK, bevel=0.02)  # bonnet scoop
    m.box((0, -0.22, 2.12), (1.84, 0.22, 0.2), TRIM, BLACK, bevel=0.06)
    m.box((0, -0.2, -2.07), (1.84, 0.2, 0.16), TRIM, BLACK, bevel=0.05)
    for z in (1.3, -1.3):  # flared arches
        m.mirror_x(lambda s: m.box((s * 0.98, 0.12, z), (0.14, 0.1, 0.9), PAINT, bevel=0.04))
    m.mirror_x(lambda s: m.box((s * 0.86, -0.48, -1.72), (0.3, 0.3, 0.02), TRIM, BLACK, bevel=0.005))
    m.mirror_x(lambda s: m.box((s * 0.86, -0.48, 0.88), (0.3, 0.26, 0.02), TRIM, BLACK, bevel=0.005))
    # Four spot lamps across the nose, tail lamps wide apart.
    for x in (-0.62, -0.24, 0.24, 0.62):
        m.cylinder((x, 0.12, 2.16), 0.085, 0.05, "z", LIGHTS, HEAD, 12)
        m.cylinder((x, 0.12, 2.13), 0.1, 0.04, "z", TRIM, BLACK, 12)
    m.mirror_x(lambda s: m.box((s * 0.7, 0.3, -2.08), (0.34, 0.12, 0.04), LIGHTS, TAIL, bevel=0.01))
    m.tube((-0.5, -0.22, -1.8), (-0.5, -0.22, -2.13), 0.05, TRIM, STEEL, 8)  # exhaust
    if m.detail:
        m.box((0, 0.98, -0.1), (0.3, 0.06, 0.3), TRIM, DARK, bevel=0.015)  # roof vent
        m.mirror_x(lambda s: m.box((s * 0.9, 0.55, 0.72), (0.12, 0.1, 0.06), PAINT, bevel=0.01))
        m.box((0, -0.05, -2.09), (0.5, 0.12, 0.02), TRIM, (0.9, 0.9, 0.9))  # number plate


build_car("Sprinter", body, ((-0.98, 0.98), (-0.35, 1.05)), GROUND)

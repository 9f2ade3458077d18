"""The Pickup: a long truck with a cab over the front axle and an open bed behind it, a roll bar
with lamps over the bed and a tailgate: from behind a low bed under a cab and a bar. Run by
scripts/build_assets in Blender; writes OUT_DIR/Pickup.gltf (see _carkit)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _carkit import BLACK, DARK, GLASS, HEAD, LIGHTS, PAINT, STEEL, TAIL, TRIM, build_car  # noqa: E402

GROUND = -0.75


def body(m):
    m.box((0, -0.05, 0), (1.44, 0.54, 4.5), PAINT, bevel=0.05)  # between the wheels
    m.prism([(2.3, 0.2), (2.3, 0.5), (1.2, 0.66), (-0.64, 0.66), (-0.64, 0.2)], -0.96, 0.96, bevel=0.05)
    m.prism([(1.15, 0.64), (0.6, 1.24), (-0.5, 1.24), (-0.6, 0.64)], -0.86, 0.86, GLASS, bevel=0.03)
    m.box((0, 1.27, 0.03), (1.76, 0.08, 1.18), PAINT, bevel=0.03)
    m.mirror_x(lambda s: m.box((s * 0.865, 0.94, -0.58), (0.04, 0.6, 0.12), PAINT, bevel=0.01))
    # The bed: floor, sides, tailgate.
    m.box((0, 0.28, -1.46), (1.86, 0.16, 1.66), PAINT, bevel=0.03)
    m.box((0, 0.37, -1.46), (1.66, 0.03, 1.62), TRIM, DARK)
    m.mirror_x(lambda s: m.box((s * 0.89, 0.56, -1.46), (0.1, 0.44, 1.66), PAINT, bevel=0.03))
    m.box((0, 0.56, -2.25), (1.88, 0.44, 0.1), PAINT, bevel=0.03)
    # Roll bar with its lamps.
    m.mirror_x(lambda s: m.tube((s * 0.78, 0.64, -0.8), (s * 0.78, 1.36, -0.8), 0.045, TRIM, BLACK, 8))
    m.tube((-0.8, 1.36, -0.8), (0.8, 1.36, -0.8), 0.045, TRIM, BLACK, 8)
    m.mirror_x(lambda s: m.tube((s * 0.78, 1.3, -0.8), (s * 0.6, 0.64, -1.6), 0.035, TRIM, BLACK, 6))
    for x in (-0.5, -0.17, 0.17, 0.5):
        m.cylinder((x, 1.45, -0.76), 0.075, 0.05, "z", LIGHTS, HEAD, 10)
        m.cylinder((x, 1.45, -0.8), 0.09, 0.06, "z", TRIM, BLACK, 10)
    # Bumpers, grille, lamps, steps and flares.
    m.box((0, -0.15, 2.37), (1.96, 0.24, 0.2), TRIM, STEEL, bevel=0.05)
    m.box((0, -0.15, -2.33), (1.96, 0.24, 0.2), TRIM, BLACK, bevel=0.05)
    m.box((0, 0.32, 2.31), (0.9, 0.24, 0.04), TRIM, BLACK)
    m.mirror_x(lambda s: m.box((s * 0.7, 0.38, 2.31), (0.3, 0.14, 0.04), LIGHTS, HEAD, bevel=0.01))
    m.mirror_x(lambda s: m.box((s * 0.89, 0.58, -2.31), (0.1, 0.3, 0.04), LIGHTS, TAIL))
    m.mirror_x(lambda s: m.box((s * 0.82, -0.28, 0.35), (0.18, 0.05, 1.4), TRIM, DARK, bevel=0.01))
    for z in (1.3, -1.3):
        m.mirror_x(lambda s: m.box((s * 0.97, 0.21, z), (0.28, 0.08, 1.0), TRIM, BLACK, bevel=0.03))
    m.tube((-0.55, -0.28, -2.0), (-0.55, -0.28, -2.47), 0.045, TRIM, STEEL, 8)  # exhaust
    if m.detail:
        m.mirror_x(lambda s: m.box((s * 0.98, 0.8, 0.75), (0.12, 0.14, 0.06), TRIM, BLACK, bevel=0.01))
        m.mirror_x(lambda s: m.box((s * 0.97, 0.5, 0.1), (0.02, 0.04, 0.2), TRIM, DARK))  # handles


build_car("Pickup", body, ((-1.0, 1.0), (-0.35, 1.35)), GROUND)

"""The Hauler: a tall truck, a short bonnet and a square cab ahead of a high cargo box, with
exhaust stacks behind the cab and a bull bar: from behind a tall box on big twin-width tyres.
Run by scripts/build_assets in Blender; writes OUT_DIR/Hauler.gltf (see _carkit)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _carkit import AMBER, BLACK, DARK, GLASS, HEAD, LIGHTS, PAINT, STEEL, TAIL, TRIM, build_car  # noqa: E402

GROUND = -0.75


def body(m):
    m.box((0, -0.02, -0.05), (0.9, 0.3, 4.5), TRIM, DARK, bevel=0.02)  # the ladder frame
    m.box((0, 0.62, 1.8), (1.72, 0.56, 1.16), PAINT, bevel=0.06)  # bonnet
    m.prism([(1.25, 0.38), (1.25, 1.15), (1.08, 1.95), (-0.3, 1.95), (-0.3, 0.38)], -1.0, 1.0, bevel=0.06)
    m.prism([(1.28, 1.17), (1.11, 1.88), (0.9, 1.88), (0.9, 1.17)], -0.9, 0.9, GLASS, bevel=0.02)
    m.mirror_x(lambda s: m.box((s * 1.0, 1.5, 0.42), (0.03, 0.52, 0.9), GLASS, bevel=0.01))
    m.box((0, 1.2, -1.25), (1.96, 1.7, 2.3), PAINT, bevel=0.06)  # cargo box
    m.box((0, 1.2, -2.41), (0.04, 1.56, 0.02), TRIM, DARK)  # its doors' split
    m.mirror_x(lambda s: m.box((s * 0.9, 1.2, -2.41), (0.06, 1.5, 0.03), TRIM, STEEL))
    m.box((0, 0.33, -1.25), (2.0, 0.06, 2.3), TRIM, DARK, bevel=0.01)  # the box's floor rail
    for z in (1.3, -1.3):
        m.mirror_x(lambda s: m.box((s * 1.0, 0.4 if z > 0 else 0.32, z), (0.5, 0.07, 1.2), TRIM, BLACK, bevel=0.03))
    # Bull bar, grille and lamps.
    m.box((0, 0.12, 2.45), (2.04, 0.3, 0.2), TRIM, DARK, bevel=0.05)
    m.mirror_x(lambda s: m.tube((s * 0.55, 0.25, 2.5), (s * 0.55, 0.95, 2.42), 0.04, TRIM, STEEL, 8))
    m.tube((-0.55, 0.95, 2.42), (0.55, 0.95, 2.42), 0.04, TRIM, STEEL, 8)
    m.box((0, 0.64, 2.39), (1.0, 0.4, 0.03), TRIM, BLACK)
    m.mirror_x(lambda s: m.box((s * 0.68, 0.56, 2.39), (0.26, 0.18, 0.04), LIGHTS, HEAD, bevel=0.01))
    for x in (-0.6, -0.3, 0, 0.3, 0.6):
        m.box((x, 2.0, 1.1), (0.12, 0.06, 0.06), LIGHTS, AMBER)
    m.mirror_x(lambda s: m.box((s * 0.8, 0.52, -2.42), (0.22, 0.22, 0.04), LIGHTS, TAIL, bevel=0.01))
    m.mirror_x(lambda s: m.box((s * 0.92, 2.02, -2.4), (0.08, 0.08, 0.04), LIGHTS, AMBER))
    m.box((0, 0.12, -2.42), (2.0, 0.24, 0.14), TRIM, BLACK, bevel=0.04)
    # Under the box's tail: a light bar and mud flaps behind the rear wheels.
    m.box((0, 0.36, -2.43), (1.3, 0.06, 0.04), LIGHTS, TAIL)
    m.mirror_x(lambda s: m.box((s * 0.95, -0.12, -1.9), (0.46, 0.42, 0.02), TRIM, BLACK, bevel=0.005))
    # Exhaust stacks behind the cab, a tank under it.
    m.mirror_x(lambda s: m.cylinder((s * 0.95, 1.35, -0.2), 0.065, 2.0, "y", TRIM, STEEL, 10))
    m.mirror_x(lambda s: m.cylinder((s * 0.74, 0.05, 0.35), 0.19, 0.7, "z", TRIM, STEEL, 12))
    if m.detail:
        m.mirror_x(lambda s: m.box((s * 1.1, 1.5, 1.1), (0.06, 0.28, 0.12), TRIM, BLACK, bevel=0.01))
        m.mirror_x(lambda s: m.tube((s * 1.02, 1.4, 1.0), (s * 1.1, 1.4, 1.1), 0.015, TRIM, DARK, 4))
        m.mirror_x(lambda s: m.box((s * 1.01, 0.85, 0.6), (0.02, 0.06, 0.3), TRIM, DARK))  # handle


build_car("Hauler", body, ((-1.0, 1.0), (0.3, 2.1)), GROUND)

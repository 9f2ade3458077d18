"""The Rover: a square expedition wagon, tall upright glasshouse, roof rack with a light bar and
a spare wheel on its tail, so from behind it reads as a box on big tyres with a wheel on its
back. Run by scripts/build_assets in Blender; writes OUT_DIR/Rover.gltf (see _carkit)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _carkit import AMBER, BLACK, DARK, GLASS, HEAD, LIGHTS, PAINT, STEEL, TAIL, TRIM, build_car  # noqa: E402

GROUND = -0.75  # m below the car's origin where the physics wheels touch at rest


def body(m):
    m.box((0, -0.02, 0.03), (1.42, 0.62, 4.1), PAINT, bevel=0.05)  # the tub between the wheels
    m.prism([(2.12, 0.2), (2.12, 0.46), (0.9, 0.62), (-2.06, 0.62), (-2.06, 0.2)], -0.93, 0.93, bevel=0.05)
    m.prism([(0.88, 0.6), (0.5, 1.17), (-1.98, 1.17), (-1.98, 0.6)], -0.84, 0.84, GLASS, bevel=0.03)
    m.box((0, 1.21, -0.74), (1.76, 0.09, 2.56), PAINT, bevel=0.03)  # roof
    for z in (-0.55, -1.95):  # pillars between the windows
        m.mirror_x(lambda s: m.box((s * 0.845, 0.9, z), (0.05, 0.6, 0.14), PAINT, bevel=0.015))
    m.box((0, 0.9, -2.0), (1.2, 0.56, 0.05), PAINT, bevel=0.015)  # the tailgate between the rear lights
    # Bumpers, sills and flares in black plastic.
    m.box((0, -0.16, 2.2), (1.92, 0.26, 0.26), TRIM, BLACK, bevel=0.05)
    m.box((0, -0.16, -2.16), (1.92, 0.26, 0.24), TRIM, BLACK, bevel=0.05)
    m.box((0, 0.22, 2.14), (0.9, 0.26, 0.05), TRIM, DARK, bevel=0.01)  # grille
    for z in (1.3, -1.3):
        m.mirror_x(lambda s: m.box((s * 0.96, 0.25, z), (0.3, 0.1, 1.04), TRIM, BLACK, bevel=0.03))
    m.mirror_x(lambda s: m.box((s * 0.76, -0.28, 0), (0.16, 0.08, 1.5), TRIM, DARK, bevel=0.02))
    # Lights: round lamps in front, tall tail lamps either side of the spare wheel.
    m.mirror_x(lambda s: m.cylinder((s * 0.66, 0.36, 2.12), 0.11, 0.04, "z", LIGHTS, HEAD, 12))
    m.mirror_x(lambda s: m.box((s * 0.8, 0.36, -2.075), (0.16, 0.3, 0.04), LIGHTS, TAIL, bevel=0.01))
    m.mirror_x(lambda s: m.box((s * 0.84, 0.05, 2.2), (0.12, 0.06, 0.04), LIGHTS, AMBER, bevel=0.005))
    m.tube((-0.55, -0.3, -1.9), (-0.55, -0.3, -2.3), 0.045, TRIM, STEEL, 8)  # exhaust
    # The spare wheel on the tail.
    m.cylinder((0, 0.45, -2.2), 0.36, 0.24, "z", TRIM, BLACK, 16, bevel=0.03)
    m.cylinder((0, 0.45, -2.33), 0.18, 0.04, "z", TRIM, STEEL, 12)
    # Roof rack with its light bar.
    m.box((0, 1.31, -0.75), (1.5, 0.05, 2.2), TRIM, DARK, bevel=0.01)
    m.box((0, 1.4, 0.3), (1.3, 0.12, 0.12), TRIM, BLACK, bevel=0.02)
    m.box((0, 1.4, 0.365), (1.16, 0.08, 0.02), LIGHTS, HEAD)
    if m.detail:
        for x in (-0.7, 0.7):
            m.tube((x, 1.37, 0.35), (x, 1.37, -1.85), 0.025, TRIM, DARK, 6)
        m.tube((0.93, 0.35, 0.95), (0.93, 1.22, 0.7), 0.055, TRIM, BLACK, 8)  # snorkel
        m.mirror_x(lambda s: m.box((s * 0.98, 0.78, 0.55), (0.12, 0.14, 0.06), TRIM, BLACK, bevel=0.01))


build_car("Rover", body, ((-0.97, 0.97), (-0.35, 1.45)), GROUND)

"""The Buggy: a two-seat dune buggy, a short nose and an engine cover either side of an open
cockpit under a tube roll cage, on big open wheels: from behind the cage and the engine between
bare tyres. Run by scripts/build_assets in Blender; writes OUT_DIR/Buggy.gltf (see _carkit)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _carkit import BLACK, DARK, GLASS, HEAD, LIGHTS, PAINT, STEEL, TAIL, TRIM, build_car  # noqa: E402

GROUND = -0.44
CAGE = (0.75, 0.1, 0.08)  # a red-painted steel tube


def body(m):
    m.box((0, 0.12, -0.05), (1.2, 0.1, 3.1), TRIM, DARK, bevel=0.02)  # floor pan
    m.prism([(1.95, 0.2), (1.95, 0.38), (1.45, 0.62), (0.45, 0.66), (0.45, 0.2)], -0.6, 0.6, bevel=0.05)
    m.mirror_x(lambda s: m.box((s * 0.62, 0.36, -0.35), (0.16, 0.36, 1.6), PAINT, bevel=0.04))
    m.prism([(-0.85, 0.2), (-0.85, 0.52), (-1.3, 0.86), (-1.95, 0.8), (-1.95, 0.2)], -0.6, 0.6, bevel=0.05)
    m.box((0, 0.45, -1.6), (0.7, 0.3, 0.5), TRIM, DARK, bevel=0.03)  # the engine under its cover
    # Two seats side by side.
    for x in (-0.28, 0.28):
        m.box((x, 0.28, -0.3), (0.44, 0.14, 0.5), TRIM, BLACK, bevel=0.04)
        m.box((x, 0.62, -0.6), (0.44, 0.62, 0.1), TRIM, BLACK, bevel=0.04, rot=(-12, 0))
    m.box((0, 0.82, 0.47), (0.9, 0.28, 0.03), GLASS, bevel=0.01, rot=(-25, 0))  # wind deflector
    # The cage: main hoop, front hoop, roof rails, back stays, a cross brace.
    top_f, top_b = 1.42, 1.45
    for s in (-1, 1):
        m.tube((s * 0.6, 0.35, -0.8), (s * 0.54, top_b, -0.75), 0.035, TRIM, CAGE)
        m.tube((s * 0.6, 0.6, 0.45), (s * 0.5, top_f, 0.02), 0.035, TRIM, CAGE)
        m.tube((s * 0.5, top_f, 0.02), (s * 0.54, top_b, -0.75), 0.035, TRIM, CAGE)
        m.tube((s * 0.54, top_b, -0.75), (s * 0.45, 0.8, -1.55), 0.03, TRIM, CAGE)
        m.tube((s * 0.6, 0.4, 0.45), (s * 0.6, 0.6, 0.45), 0.035, TRIM, CAGE)
    m.tube((-0.54, top_b, -0.75), (0.54, top_b, -0.75), 0.035, TRIM, CAGE)
    m.tube((-0.5, top_f, 0.02), (0.5, top_f, 0.02), 0.035, TRIM, CAGE)
    m.tube((-0.58, 0.5, -0.78), (0.54, top_b - 0.05, -0.75), 0.03, TRIM, CAGE)
    # Arms out to the hubs, bumper tubes front and back.
    for z in (1.2, -1.2):
        m.mirror_x(lambda s: m.tube((s * 0.5, 0.18, z + 0.15), (s * 0.8, 0.05, z), 0.03, TRIM, DARK, 6))
        m.mirror_x(lambda s: m.tube((s * 0.5, 0.18, z - 0.15), (s * 0.8, 0.05, z), 0.03, TRIM, DARK, 6))
    m.tube((-0.6, 0.26, 2.02), (0.6, 0.26, 2.02), 0.04, TRIM, STEEL)
    m.tube((-0.55, 0.3, -2.0), (0.55, 0.3, -2.0), 0.04, TRIM, STEEL)
    # Lamps: two in the nose, a pair on the cage, tail lamps on the back.
    m.mirror_x(lambda s: m.cylinder((s * 0.38, 0.34, 1.97), 0.09, 0.04, "z", LIGHTS, HEAD, 12))
    m.mirror_x(lambda s: m.cylinder((s * 0.22, 1.52, 0.06), 0.08, 0.06, "z", LIGHTS, HEAD, 10))
    m.mirror_x(lambda s: m.cylinder((s * 0.22, 1.52, 0.02), 0.095, 0.08, "z", TRIM, BLACK, 10))
    m.mirror_x(lambda s: m.box((s * 0.42, 0.5, -1.96), (0.16, 0.1, 0.04), LIGHTS, TAIL))
    m.tube((0.35, 0.5, -1.5), (0.35, 0.55, -1.86), 0.045, TRIM, STEEL, 8)  # exhaust
    if m.detail:
        m.cylinder((0, 0.7, 0.3), 0.13, 0.03, "z", TRIM, BLACK, 12)  # steering wheel
        m.box((0, 0.87, -1.35), (0.5, 0.05, 0.3), TRIM, DARK, bevel=0.01)  # air intake


build_car("Buggy", body, ((-0.7, 0.7), (0.15, 0.95)), GROUND)

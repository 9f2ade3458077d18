"""The Trailbike: a motocross bike with its rider, tank and shrouds in the bike's paint, a long
seat, a high front fender and number plate, the rider standing up on the pegs in a helmet of the
same paint: from behind a narrow upright figure. Run by scripts/build_assets in Blender; writes
OUT_DIR/Trailbike.gltf (see _carkit)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _carkit import BLACK, DARK, GLASS, HEAD, LIGHTS, PAINT, STEEL, TAIL, TRIM, WHITE, build_car  # noqa: E402

GROUND = -0.44
JERSEY = (0.92, 0.92, 0.94)
PANTS = (0.2, 0.22, 0.28)


def body(m):
    # Frame, fork and swing arm (the wheels ride at their ends).
    m.tube((0, 0.78, 0.72), (0, 0.66, -0.3), 0.035, TRIM, DARK)
    m.tube((0, 0.78, 0.7), (0, 0.15, 0.35), 0.035, TRIM, DARK)
    m.tube((0, 0.15, 0.35), (0, 0.2, -0.22), 0.035, TRIM, DARK)
    m.mirror_x(lambda s: m.tube((s * 0.08, 0.95, 0.76), (s * 0.08, 0.02, 1.0), 0.03, TRIM, STEEL))
    m.mirror_x(lambda s: m.tube((s * 0.08, 0.3, -0.2), (s * 0.08, 0.0, -0.9), 0.03, TRIM, DARK))
    m.box((0, 0.3, 0.12), (0.26, 0.32, 0.45), TRIM, DARK, bevel=0.03)  # engine
    # Tank and shrouds, seat, tail.
    m.prism([(0.75, 0.8), (0.6, 0.95), (0.0, 0.88), (-0.1, 0.7), (0.55, 0.55)], -0.17, 0.17, bevel=0.04)
    m.box((0, 0.84, -0.38), (0.24, 0.08, 0.8), TRIM, BLACK, bevel=0.03)
    m.prism([(-0.1, 0.68), (-0.1, 0.8), (-1.05, 0.92), (-1.15, 0.86), (-0.6, 0.62)], -0.12, 0.12, bevel=0.03)
    m.box((0, 0.55, 1.05), (0.18, 0.04, 0.62), PAINT, bevel=0.01, rot=(8, 0))  # front fender
    m.box((0, 0.93, 0.83), (0.3, 0.26, 0.03), PAINT, bevel=0.01, rot=(-15, 0))  # number plate
    m.tube((-0.38, 1.04, 0.68), (0.38, 1.04, 0.68), 0.02, TRIM, BLACK, 6)  # bars
    m.cylinder((0, 0.9, 0.86), 0.06, 0.03, "z", LIGHTS, HEAD, 10)
    m.box((0, 0.86, -1.13), (0.1, 0.05, 0.03), LIGHTS, TAIL)
    m.tube((0.15, 0.35, 0.3), (0.2, 0.6, -0.35), 0.04, TRIM, STEEL, 8)  # exhaust
    m.tube((0.2, 0.6, -0.35), (0.2, 0.6, -0.8), 0.05, TRIM, STEEL, 8)
    # The rider, standing on the pegs, leaning over the bars.
    m.box((0, 1.02, -0.28), (0.34, 0.2, 0.3), TRIM, PANTS, bevel=0.04)
    m.box((0, 1.3, -0.1), (0.4, 0.56, 0.26), TRIM, JERSEY, bevel=0.06, rot=(32, 0))
    m.sphere((0, 1.62, 0.08), 0.15, PAINT, WHITE, scale=(1, 1, 1.1))  # helmet
    m.box((0, 1.6, 0.22), (0.2, 0.08, 0.05), GLASS, bevel=0.01)  # visor
    for s in (-1, 1):
        m.tube((s * 0.2, 1.46, 0.0), (s * 0.3, 1.2, 0.38), 0.055, TRIM, JERSEY, 6)
        m.tube((s * 0.3, 1.2, 0.38), (s * 0.34, 1.05, 0.66), 0.05, TRIM, JERSEY, 6)
        m.tube((s * 0.13, 1.0, -0.25), (s * 0.2, 0.88, 0.12), 0.07, TRIM, PANTS, 6)
        m.tube((s * 0.2, 0.88, 0.12), (s * 0.17, 0.48, -0.05), 0.06, TRIM, PANTS, 6)
        m.box((s * 0.17, 0.44, 0.0), (0.1, 0.1, 0.26), TRIM, BLACK, bevel=0.02)  # boots


build_car("Trailbike", body, ((-0.25, 0.25), (0.3, 1.8)), GROUND)

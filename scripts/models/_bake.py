"""What every modelling script bakes with: the fixed spread of directions the occlusion rays take,
and the palette's sRGB figures turned into the linear light the game blends in. Imported by the
modelling scripts; not a model of its own (build_assets skips names starting with "_")."""
import math

from mathutils import Vector


def hemisphere(n):
    # A fixed spread of directions (golden-angle spiral), so every run bakes the same shade.
    dirs = []
    for i in range(n):
        z = 1.0 - (i + 0.5) / n
        r = math.sqrt(max(0.0, 1.0 - z * z))
        a = i * math.pi * (3.0 - math.sqrt(5.0))
        dirs.append(Vector((r * math.cos(a), r * math.sin(a), z)))
    return dirs


def linear(v):
    """The palette is picked in sRGB, as a colour picker shows it; the game blends in linear light."""
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4

"""What every modelling script builds and bakes with: a part merged into the model's mesh, the
fixed spread of directions the occlusion rays take, and the palette's sRGB figures turned into the
linear light the game blends in. Imported by the
modelling scripts; not a model of its own (build_assets skips names starting with "_")."""
import math

import bmesh
import bpy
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


def new_part():
    """An empty part with the UV layer every model's faces carry."""
    part = bmesh.new()
    part.loops.layers.uv.new("UVMap")
    return part


def merge_part(bm, part):
    """Adds a finished part to bm and frees it (through a scratch mesh: bmesh has no direct join)."""
    scratch = bpy.data.meshes.new("part")
    part.to_mesh(scratch)
    part.free()
    bm.from_mesh(scratch)
    bpy.data.meshes.remove(scratch)

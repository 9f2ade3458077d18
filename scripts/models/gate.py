"""The career checkpoint gate: two posts with capped tops and a banner across, bevelled, with
ambient occlusion baked into its vertex colours. Run by scripts/build_assets inside Blender:

    blender -b --factory-startup --python-exit-code 1 -P scripts/models/gate.py -- OUT_DIR

and written as OUT_DIR/Gate.gltf with Gate.bin. Blender's Z is up; the export turns it to Y.
The gate stands on z = 0 across x (the course runs along y), with the posts reaching 0.8 m into
the ground so it sits on rolling ground. Two materials, so the file holds two primitives: Post
and Banner (the game recolours both as the gate is driven through or passed by)."""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _bake import hemisphere, merge_part  # noqa: E402

HALF = 7.5        # m from the centre to each post
POST = 0.45       # m square
BEVEL = 0.06      # m taken off every edge, in two segments: it catches the light
AO_RAYS = 48
AO_REACH = 3.0    # m: what lies further than this does not darken a corner


def box(bm, centre, size, material):
    # Each block is bevelled on its own, so where blocks meet their edges stay whole.
    part = bmesh.new()
    part.loops.layers.uv.new("UVMap")
    m = Matrix.Translation(centre) @ Matrix.Diagonal((size[0], size[1], size[2], 1.0))
    bmesh.ops.create_cube(part, size=1.0, matrix=m, calc_uvs=True)
    bmesh.ops.bevel(part, geom=list(part.verts) + list(part.edges), offset=BEVEL, segments=2,
                    affect="EDGES", profile=0.5, clamp_overlap=True)
    for f in part.faces:
        f.material_index = material
    merge_part(bm, part)


def build():
    bm = bmesh.new()
    for side in (-1, 1):
        box(bm, (side * HALF, 0, 1.6), (POST, POST, 4.8), 0)  # post, 0.8 m in the ground
        box(bm, (side * HALF, 0, 4.1), (POST + 0.2, POST + 0.2, 0.2), 0)  # cap
        box(bm, (side * HALF, 0, 0.15), (POST + 0.3, POST + 0.3, 0.3), 0)  # foot
    box(bm, (0, 0, 3.6), (2 * HALF - POST, 0.15, 0.8), 1)  # banner
    box(bm, (0, 0, 4.05), (2 * HALF - POST, 0.22, 0.12), 0)  # its top rail
    box(bm, (0, 0, 3.15), (2 * HALF - POST, 0.22, 0.12), 0)  # and its bottom one
    bm.normal_update()
    return bm


def bake_occlusion(bm, mesh):
    tree = BVHTree.FromBMesh(bm)
    dirs = hemisphere(AO_RAYS)
    # Every face gets corners of its own and the shade goes on them: Blender 3.4's glTF exporter
    # mixes up colours kept per face corner (the banner's took the posts'), not those kept per
    # vertex. The shade was picked as sRGB; float colours go out as they are, in linear light.
    bmesh.ops.split_edges(bm, edges=list(bm.edges))
    layer = bm.verts.layers.float_color.new("Col")
    for face in bm.faces:
        n = face.normal
        basis = n.to_track_quat("Z", "Y").to_matrix()
        for loop in face.loops:
            p = loop.vert.co + n * 0.01
            hidden = 0
            for d in dirs:
                w = basis @ d
                # The ground the gate stands on hides what looks down at it.
                if w.z < 0 and -p.z / w.z < AO_REACH:
                    hidden += 1
                    continue
                hit = tree.ray_cast(p, w, AO_REACH)
                if hit[0] is not None:
                    hidden += 1
            s = 1.0 - 0.75 * hidden / len(dirs)
            s = s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
            loop.vert[layer] = (s, s, s, 1.0)
    bm.to_mesh(mesh)


def main():
    out = sys.argv[sys.argv.index("--") + 1]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    mesh = bpy.data.meshes.new("Gate")
    bm = build()
    bm.faces.index_update()
    bm.verts.index_update()
    bake_occlusion(bm, mesh)
    bm.free()
    for name, rgba in (("Post", (0.9, 0.9, 0.9, 1.0)), ("Banner", (1.0, 1.0, 1.0, 1.0))):
        m = bpy.data.materials.new(name)
        m.diffuse_color = rgba
        mesh.materials.append(m)
    for poly in mesh.polygons:
        poly.use_smooth = False  # hard edges: the low-poly look, the bevels catching the sun
    obj = bpy.data.objects.new("Gate", mesh)
    bpy.context.scene.collection.objects.link(obj)
    os.makedirs(out, exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, "Gate.gltf"), export_format="GLTF_SEPARATE",
                              export_colors=True, export_normals=True, export_texcoords=True,
                              export_materials="EXPORT", export_yup=True, export_apply=False,
                              export_extras=False, export_cameras=False, export_lights=False,
                              export_animations=False)


main()

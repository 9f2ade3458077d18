"""Shared helpers of the scenery modelling scripts (trees, rocks, plants, the trackside props,
the backdrop): bevelled blocks, tapered cylinders, lumpy blobs and cones built in bmesh, ambient
occlusion and a colour shade baked into the vertex colours, and the glTF export. Each family
script builds its parts, one node each, and writes one file with them:

    blender -b --factory-startup --python-exit-code 1 -P scripts/models/trees.py -- OUT_DIR

Blender's Z is up; the export turns it to Y. A part stands on z = 0 at the origin. The vertex
colours carry only shade (occlusion and a little variation); the game's materials carry the
theme's colours, so one model serves every theme. Everything is seeded, so every run writes the
same bytes."""
import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _bake import hemisphere, merge_part  # noqa: E402


def out_dir():
    return sys.argv[sys.argv.index("--") + 1]


def _merge(bm, part, material):
    for f in part.faces:
        f.material_index = material
    merge_part(bm, part)


def _fresh():
    part = bmesh.new()
    part.loops.layers.uv.new("UVMap")
    return part


def box(bm, centre, size, material, bevel=0.04, segments=1, rot=(0, 0, 0)):
    """A block, its edges bevelled on their own so where blocks meet their edges stay whole.
    rot: Euler degrees about x, y, z."""
    part = _fresh()
    m = (Matrix.Translation(centre) @ _rotation(rot) @
         Matrix.Diagonal((size[0], size[1], size[2], 1.0)))
    bmesh.ops.create_cube(part, size=1.0, matrix=m, calc_uvs=True)
    if bevel > 0:
        bmesh.ops.bevel(part, geom=list(part.verts) + list(part.edges), offset=bevel,
                        segments=segments, affect="EDGES", profile=0.5, clamp_overlap=True)
    _merge(bm, part, material)


def _rotation(rot):
    r = [math.radians(a) for a in rot]
    return (Matrix.Rotation(r[2], 4, "Z") @ Matrix.Rotation(r[1], 4, "Y") @
            Matrix.Rotation(r[0], 4, "X"))


def cylinder(bm, base, radius, height, material, sides=8, top=None, rot=(0, 0, 0), caps=True):
    """A cylinder (or a cone with top radius `top`) standing on `base` along its local z."""
    part = _fresh()
    m = Matrix.Translation(base) @ _rotation(rot) @ Matrix.Translation((0, 0, height / 2))
    bmesh.ops.create_cone(part, cap_ends=caps, cap_tris=False, segments=sides, radius1=radius,
                          radius2=radius if top is None else top, depth=height, matrix=m,
                          calc_uvs=True)
    _merge(bm, part, material)


def blob(bm, centre, radius, material, rng, squash=1.0, lumps=0.18, subdivisions=2):
    """A lumpy ball (a jittered icosphere), its facets catching the light: crowns, bushes,
    rocks. squash scales its height."""
    part = _fresh()
    bmesh.ops.create_icosphere(part, subdivisions=subdivisions, radius=1.0, calc_uvs=True)
    for v in part.verts:
        k = 1.0 + rng.uniform(-lumps, lumps)
        v.co = Vector((v.co.x * radius * k + centre[0], v.co.y * radius * k + centre[1],
                       v.co.z * radius * k * squash + centre[2]))
    _merge(bm, part, material)


def jagged_cone(bm, base, radius, height, material, rng, sides=9, droop=0.25):
    """A tier of needles: a cone whose rim dips and juts by turns, so it reads as boughs rather
    than a lampshade."""
    part = _fresh()
    bmesh.ops.create_cone(part, cap_ends=True, cap_tris=False, segments=sides, radius1=radius,
                          radius2=0.0, depth=height,
                          matrix=Matrix.Translation((base[0], base[1], base[2] + height / 2)),
                          calc_uvs=True)
    low = base[2] + 1e-4
    rim = sorted([v for v in part.verts if v.co.z < low + 1e-3],
                 key=lambda v: math.atan2(v.co.y - base[1], v.co.x - base[0]))
    for i, v in enumerate(rim):
        k = (1.15 if i % 2 == 0 else 0.82) * (1 + rng.uniform(-0.06, 0.06))
        v.co.x = base[0] + (v.co.x - base[0]) * k
        v.co.y = base[1] + (v.co.y - base[1]) * k
        v.co.z -= (droop * height if i % 2 == 0 else 0.0)
    _merge(bm, part, material)


def quad(bm, corners, material, both_sides=True):
    """A flat polygon through the given corners (a cut-out: crowds, flags, grass blades), seen
    from both sides unless told otherwise."""
    part = _fresh()
    verts = [part.verts.new(c) for c in corners]
    part.faces.new(verts)
    if both_sides:
        back = [part.verts.new(c) for c in reversed(corners)]
        part.faces.new(back)
    _merge(bm, part, material)


def planar_uv(bm, material, tile):
    """Maps the faces of one material flat onto x and z, `tile` metres a repeat: a banner's
    pattern keeps its proportions however long the banner is."""
    uv = bm.loops.layers.uv.active
    for f in bm.faces:
        if f.material_index == material:
            for loop in f.loops:
                loop[uv].uv = (loop.vert.co.x / tile, loop.vert.co.z / tile)


def bake(bm, rays=24, reach=3.0, strength=0.7, ground=True, shade=None):
    """Bakes the ambient occlusion of bm into a vertex colour per corner (layer "Col"), times
    shade(point, normal, material index) when given: a 0..1 factor or an (r, g, b) one. The
    ground a part stands on hides what looks down at it."""
    bm.normal_update()
    tree = BVHTree.FromBMesh(bm)
    dirs = hemisphere(rays)
    layer = bm.loops.layers.color.new("Col")
    for face in bm.faces:
        n = face.normal
        basis = n.to_track_quat("Z", "Y").to_matrix()
        for loop in face.loops:
            p = loop.vert.co + n * 0.01
            hidden = 0
            for d in dirs:
                w = basis @ d
                if ground and w.z < 0 and p.z > -0.5 and -p.z / w.z < reach:
                    hidden += 1
                    continue
                if tree.ray_cast(p, w, reach)[0] is not None:
                    hidden += 1
            s = 1.0 - strength * hidden / len(dirs)
            tint = (1.0, 1.0, 1.0) if shade is None else shade(loop.vert.co, n, face.material_index)
            if not isinstance(tint, tuple):
                tint = (tint, tint, tint)
            loop[layer] = tuple(round(min(max(s * t, 0.0), 1.0), 4) for t in tint) + (1.0,)


class Model:
    """One glTF file of named parts. Each part lists the materials it uses, in the order the
    game's renderer slots take them."""

    def __init__(self, name):
        self.name = name
        bpy.ops.wm.read_factory_settings(use_empty=True)
        self.materials = {}

    def material(self, name):
        if name not in self.materials:
            m = bpy.data.materials.new(name)
            m.diffuse_color = (0.8, 0.8, 0.8, 1.0)
            self.materials[name] = m
        return self.materials[name]

    def add(self, name, bm, materials, smooth=False, **bake_args):
        """The part, baked as a whole (a crown shades its trunk), written as one node per
        material, NAME.MATERIAL: a renderer of one material is what the static batch merges."""
        bake(bm, **bake_args)
        for index, material in enumerate(materials):
            piece = bm.copy()
            bmesh.ops.delete(piece, geom=[f for f in piece.faces if f.material_index != index],
                             context="FACES")
            for f in piece.faces:
                f.material_index = 0
            mesh = bpy.data.meshes.new("%s.%s" % (name, material))
            piece.to_mesh(mesh)
            piece.free()
            mesh.materials.append(self.material(material))
            for poly in mesh.polygons:
                poly.use_smooth = smooth
            obj = bpy.data.objects.new(mesh.name, mesh)
            bpy.context.scene.collection.objects.link(obj)
        bm.free()

    def write(self):
        out = out_dir()
        os.makedirs(out, exist_ok=True)
        bpy.ops.export_scene.gltf(filepath=os.path.join(out, self.name + ".gltf"),
                                  export_format="GLTF_SEPARATE", export_colors=True,
                                  export_normals=True, export_texcoords=True,
                                  export_materials="EXPORT", export_yup=True, export_apply=False,
                                  export_extras=False, export_cameras=False, export_lights=False,
                                  export_animations=False)


def seeded(seed):
    return random.Random(seed)


def new():
    return _fresh()

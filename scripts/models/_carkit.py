"""Shared modelling for the cars, imported by the car scripts in this folder (build_assets runs
every script here but those whose name starts with "_"). Parts are written in the game's own
space, metres: x across, y up, z forward (the nose at +z). Blender's Z is up and its export
turns Y up, so a game point (x, y, z) is Blender's (x, -z, y).

A car file holds four nodes: Body and BodyLod (materials Paint, Glass, Trim, Lights, each used
once at least) and Wheel and WheelLod (Tyre, Rim), the wheel centred on its hub and rolling about
x. Each node is an empty with one mesh per material (the templates read their order back). Colour that is not the
material's own comes in the vertex colours: each part's tint times the ambient occlusion baked
from the whole model and the ground under it. The paint's UVs are the same on every car (u across
the body, v up it), so one finish texture (two-tone, stripes, a racing band) sits alike on all."""
import json
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _bake import hemisphere, linear, merge_part  # noqa: E402

PAINT, GLASS, TRIM, LIGHTS = 0, 1, 2, 3
TYRE, RIM = 0, 1
BODY_MATERIALS = ("Paint", "Glass", "Trim", "Lights")
WHEEL_MATERIALS = ("Tyre", "Rim")

# Tints, as sRGB (the vertex colours hold them linear, as the game reads them), multiplied by the
# material's colour.
WHITE = (1.0, 1.0, 1.0)
BLACK = (0.16, 0.16, 0.17)
DARK = (0.28, 0.28, 0.3)
STEEL = (0.62, 0.63, 0.66)
HEAD = (1.0, 0.97, 0.86)
TAIL = (0.95, 0.08, 0.06)
AMBER = (1.0, 0.6, 0.1)

AO_RAYS = 24
AO_REACH = 1.6  # m: what lies further than this does not darken a corner
AUTO_SMOOTH = math.radians(50)  # facets meeting at more than this stay hard


def G(x, y, z):
    return Vector((x, -z, y))


class Model:
    """One node's mesh, gathered part by part. `detail` is 1 for the near model and 0 for the far
    one: bevels, round segments and small parts follow it."""

    def __init__(self, detail=1, paint_box=((-1, 1), (0, 1))):
        self.bm = bmesh.new()
        self.detail = detail
        # The body's width and height the paint UVs span: ((xmin, xmax), (ymin, ymax)).
        self.paint_box = paint_box

    def segs(self, near, far):
        return near if self.detail else far

    def _add(self, part, material, tint, bevel=0.0, bevel_segments=2, uv="body"):
        if bevel > 0 and self.detail:
            bmesh.ops.bevel(part, geom=list(part.verts) + list(part.edges), offset=bevel,
                            segments=bevel_segments, affect="EDGES", profile=0.5, clamp_overlap=True)
        uvl = part.loops.layers.uv.new("UVMap")
        col = part.loops.layers.color.new("Col")
        (x0, x1), (y0, y1) = self.paint_box
        for f in part.faces:
            f.material_index = material
            f.smooth = True
            for loop in f.loops:
                p = loop.vert.co  # Blender space: game y is z
                if uv == "rim":
                    loop[uvl].uv = (0.5 + math.atan2(p.z, p.y) / (2 * math.pi),
                                    1.0 - min(1.0, math.hypot(p.y, p.z) / max(self.rim_radius, 1e-3)))
                else:
                    # v is turned over: the export turns it back to glTF's top-down v.
                    loop[uvl].uv = ((p.x - x0) / (x1 - x0), 1.0 - (p.z - y0) / (y1 - y0))
                loop[col] = (linear(tint[0]), linear(tint[1]), linear(tint[2]), 1.0)
        merge_part(self.bm, part)

    def box(self, centre, size, material=PAINT, tint=WHITE, bevel=0.03, rot=None, segments=1):
        """A block; `rot` (degrees about the game's x, then y) tilts it."""
        part = bmesh.new()
        m = Matrix.Translation(G(*centre))
        if rot:
            m = m @ Matrix.Rotation(math.radians(-rot[1]), 4, "Z") @ Matrix.Rotation(math.radians(rot[0]), 4, "X")
        m = m @ Matrix.Diagonal((size[0], size[2], size[1], 1.0))
        bmesh.ops.create_cube(part, size=1.0, matrix=m)
        self._add(part, material, tint, bevel, segments)

    def prism(self, profile, x0, x1, material=PAINT, tint=WHITE, bevel=0.04, segments=2):
        """A side profile (game (z, y) points, either winding) run across from x0 to x1: a body,
        a cabin, a bonnet with its slopes."""
        part = bmesh.new()
        left = [part.verts.new(G(x0, y, z)) for z, y in profile]
        right = [part.verts.new(G(x1, y, z)) for z, y in profile]
        part.faces.new(left)
        part.faces.new(list(reversed(right)))
        n = len(profile)
        for i in range(n):
            j = (i + 1) % n
            part.faces.new((left[j], left[i], right[i], right[j]))
        bmesh.ops.recalc_face_normals(part, faces=part.faces)
        self._add(part, material, tint, bevel, segments)

    def cylinder(self, centre, radius, length, axis="x", material=TRIM, tint=DARK, segments=12,
                 bevel=0.0, radius2=None):
        part = bmesh.new()
        m = Matrix.Translation(G(*centre)) @ _axis_matrix(axis)
        bmesh.ops.create_cone(part, cap_ends=True, segments=self.segs(segments, max(6, segments // 2)),
                              radius1=radius, radius2=radius if radius2 is None else radius2,
                              depth=length, matrix=m)
        self._add(part, material, tint, bevel)

    def tube(self, a, b, radius, material=TRIM, tint=DARK, segments=8):
        """A bar from game point a to b (a roll cage, a frame, a limb)."""
        pa, pb = G(*a), G(*b)
        d = pb - pa
        if d.length < 1e-6:
            return
        part = bmesh.new()
        rot = d.to_track_quat("Z", "Y").to_matrix().to_4x4()
        m = Matrix.Translation((pa + pb) / 2) @ rot
        bmesh.ops.create_cone(part, cap_ends=True, segments=self.segs(segments, 4), radius1=radius,
                              radius2=radius, depth=d.length, matrix=m)
        self._add(part, material, tint)

    def sphere(self, centre, radius, material=TRIM, tint=DARK, scale=(1, 1, 1)):
        part = bmesh.new()
        m = Matrix.Translation(G(*centre)) @ Matrix.Diagonal((scale[0], scale[2], scale[1], 1.0))
        bmesh.ops.create_uvsphere(part, u_segments=self.segs(12, 6), v_segments=self.segs(8, 4),
                                  radius=radius, matrix=m)
        self._add(part, material, tint)

    def mirror_x(self, fn):
        """Calls fn(side) for the left (-1) and right (+1) copies of a part."""
        for side in (-1, 1):
            fn(side)


def _axis_matrix(axis):
    # Blender's cone stands on its Z; turn it to run along the game's axis.
    if axis == "x":
        return Matrix.Rotation(math.radians(90), 4, "Y")
    if axis == "z":
        return Matrix.Rotation(math.radians(90), 4, "X")
    return Matrix.Identity(4)


def wheel(m, radius, width, rim_radius, spokes=5, lugs=True):
    """A tyre with its sidewalls and tread blocks, and a rim of `spokes` spokes, on the hub at the
    origin rolling about x. The rim's UVs run round (u) and out (v), so a striped finish turns into
    machined rings."""
    m.rim_radius = rim_radius
    n = m.segs(16, 10)
    hw = width / 2
    tread = radius - (0.035 if lugs and m.detail else 0.0)
    # The tyre's cross-section from the inner bead round the shoulder to the other bead.
    section = [(-hw * 0.86, rim_radius), (-hw, rim_radius + 0.3 * (tread - rim_radius)),
               (-hw * 0.98, tread - 0.03), (-hw * 0.82, tread), (hw * 0.82, tread),
               (hw * 0.98, tread - 0.03), (hw, rim_radius + 0.3 * (tread - rim_radius)),
               (hw * 0.86, rim_radius)]
    part = bmesh.new()
    rings = []
    for k in range(n):
        a = 2 * math.pi * k / n
        rings.append([part.verts.new(G(x, r * math.sin(a), r * math.cos(a))) for x, r in section])
    for k in range(n):
        r0, r1 = rings[k], rings[(k + 1) % n]
        for i in range(len(section) - 1):
            part.faces.new((r0[i], r0[i + 1], r1[i + 1], r1[i]))
    bmesh.ops.recalc_face_normals(part, faces=part.faces)
    # Inside out would be a tyre seen from within: the cross-section runs outward on the rim side.
    m._add(part, TYRE, BLACK)
    if lugs and m.detail:
        # Staggered blocks, two rows, so the tread reads as off-road from behind.
        blocks = 12
        for k in range(blocks):
            a = 2 * math.pi * (k + 0.5) / blocks
            for row in (-1, 1):
                off = 0.25 * math.pi / blocks * row
                aa = a + (off if k % 2 else -off)
                r = tread + 0.018
                c = (row * hw * 0.42, r * math.sin(aa), r * math.cos(aa))
                part = bmesh.new()
                mat = (Matrix.Translation(G(*c)) @ _radial(aa) @
                       Matrix.Diagonal((hw * 0.78, 2 * math.pi * r / blocks * 0.55, 0.05, 1)))
                bmesh.ops.create_cube(part, size=1.0, matrix=mat)
                m._add(part, TYRE, BLACK)
    # The rim: a dished disc with a hub and spokes, both faces.
    face = hw * 0.55
    m.cylinder((0, 0, 0), rim_radius, width * 0.8, "x", RIM, WHITE, 16)
    m.cylinder((face + 0.005, 0, 0), rim_radius * 0.32, 0.06, "x", RIM, STEEL, 10)
    m.cylinder((-face - 0.005, 0, 0), rim_radius * 0.32, 0.06, "x", RIM, STEEL, 10)
    if m.detail:
        for side in (-1, 1):
            for s in range(spokes):
                a = 2 * math.pi * s / spokes
                r = rim_radius * 0.6
                c = (side * (face + 0.03), r * math.sin(a), r * math.cos(a))
                part = bmesh.new()
                mat = (Matrix.Translation(G(*c)) @ _radial(a) @
                       Matrix.Diagonal((0.04, rim_radius * 0.16, rim_radius * 0.62, 1)))
                bmesh.ops.create_cube(part, size=1.0, matrix=mat)
                m._add(part, RIM, WHITE, uv="rim")


def _radial(a):
    # Local z out from the axle toward game (0, sin a, cos a), local x along the axle.
    return G(0, math.sin(a), math.cos(a)).to_track_quat("Z", "X").to_matrix().to_4x4()


def finish(m, name, materials, ground=None):
    """Bakes the occlusion (with the ground plane at game height `ground`, or none) into the
    tints and makes the node's object."""
    bm = m.bm
    bm.normal_update()
    bm.verts.index_update()
    bm.faces.index_update()
    tree = BVHTree.FromBMesh(bm)
    dirs = hemisphere(AO_RAYS)
    col = bm.loops.layers.color["Col"]
    cache = {}
    for face in bm.faces:
        nrm = face.normal
        basis = nrm.to_track_quat("Z", "Y").to_matrix()
        for loop in face.loops:
            key = (loop.vert.index, round(nrm.x, 2), round(nrm.y, 2), round(nrm.z, 2))
            s = cache.get(key)
            if s is None:
                p = loop.vert.co + nrm * 0.01
                hidden = 0
                for d in dirs:
                    w = basis @ d
                    if ground is not None and w.z < 0 and (ground - p.z) / w.z < AO_REACH:
                        hidden += 1
                    elif tree.ray_cast(p, w, AO_REACH)[0] is not None:
                        hidden += 1
                s = 1.0 - 0.6 * hidden / len(dirs)
                cache[key] = s
            c = loop[col]
            loop[col] = (c[0] * s, c[1] * s, c[2] * s, 1.0)
    # One object per material under an empty named for the node: with several materials in one
    # mesh the exporter writes every primitive the first one's vertex colours.
    node = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(node)
    triangles = 0
    for index, mat_name in enumerate(materials):
        part = bm.copy()
        pcol = part.loops.layers.color["Col"]
        bmesh.ops.delete(part, geom=[f for f in part.faces if f.material_index != index], context="FACES")
        if not part.faces:
            raise SystemExit("%s uses no %s: every material must be met" % (name, mat_name))
        for f in part.faces:
            f.material_index = 0
        # Each corner's shade, averaged at its vertex: the export reads the colours a vertex at a
        # time (a corner layer comes out of step with the vertices), and the parts never share
        # vertices, so no tint runs into the next part.
        part.verts.index_update()
        sums = {}
        for f in part.faces:
            for loop in f.loops:
                acc = sums.setdefault(loop.vert.index, [0.0, 0.0, 0.0, 0])
                c = loop[pcol]
                acc[0] += c[0]
                acc[1] += c[1]
                acc[2] += c[2]
                acc[3] += 1
        shades = [sums.get(v.index) for v in part.verts]
        part.loops.layers.color.remove(pcol)
        mesh = bpy.data.meshes.new(name + mat_name)
        part.to_mesh(mesh)
        part.free()
        layer = mesh.color_attributes.new("Col", "BYTE_COLOR", "POINT")
        for vi, acc in enumerate(shades):
            n = max(acc[3], 1) if acc else 1
            layer.data[vi].color = (acc[0] / n, acc[1] / n, acc[2] / n, 1.0) if acc else (1, 1, 1, 1)
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = AUTO_SMOOTH
        mesh.materials.append(material(mat_name))
        obj = bpy.data.objects.new(name + mat_name, mesh)
        obj.parent = node
        bpy.context.scene.collection.objects.link(obj)
        mesh.calc_loop_triangles()
        triangles += len(mesh.loop_triangles)
    bm.free()
    print("%s: %d triangles" % (name, triangles))


def material(name):
    m = bpy.data.materials.get(name)
    if m is None:
        m = bpy.data.materials.new(name)
        m.diffuse_color = (1.0, 1.0, 1.0, 1.0)
    return m


def begin():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def export(file_name):
    out = sys.argv[sys.argv.index("--") + 1]
    os.makedirs(out, exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, file_name + ".gltf"), export_format="GLTF_SEPARATE",
                              export_colors=True, export_normals=True, export_texcoords=True,
                              export_materials="EXPORT", export_yup=True, export_apply=False,
                              export_extras=False, export_cameras=False, export_lights=False,
                              export_animations=False)


def car_wheels(radius, width, rim_radius, spokes=5):
    for detail, name in ((1, "Wheel"), (0, "WheelLod")):
        m = Model(detail)
        wheel(m, radius, width, rim_radius, spokes)
        finish(m, name, WHEEL_MATERIALS)


def car_record(name):
    """The car's record of assets/content/cars.json: its wheels are laid out there, for the
    models and for the templates that place them."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "content", "cars.json")
    with open(path) as f:
        for car in json.load(f)["cars"]:
            if car["visuals"].get("model") == name:
                return car
    raise SystemExit("%s: no car of assets/content/cars.json has this model" % name)


def build_car(file_name, body, paint_box, ground):
    """Writes one car: body(m) draws the body into a Model, at each level of detail; the wheels
    are the record's."""
    w = car_record(file_name)["visuals"]["wheel"]
    begin()
    for detail, name in ((1, "Body"), (0, "BodyLod")):
        m = Model(detail, paint_box)
        body(m)
        finish(m, name, BODY_MATERIALS, ground)
    car_wheels(w["radius"], w["width"], w["rim"], w["spokes"])
    export(file_name)

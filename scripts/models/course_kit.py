"""The career course kit: the ramp, the fire gate and its flames, the finish arch, and what
stands beside a course (trees for dirt and for snow, bushes, rocks, hay bales, tyre stacks,
flags, fences). Run by scripts/build_assets inside Blender:

    blender -b --factory-startup --python-exit-code 1 -P scripts/models/course_kit.py -- OUT_DIR

and written as OUT_DIR/CourseKit.gltf with CourseKit.bin, one node per piece, named as below
(a MeshFilter picks one by its `part`). Every piece is built in the game's axes (y up, the
course running along +z) and turned to Blender's z-up before the export turns it back. The
colours are painted into the vertex colours with ambient occlusion baked over them, so most
pieces draw with one white material; the flames have their own slot, drawn unlit."""
import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _bake import hemisphere, linear, merge_part, new_part  # noqa: E402

BEVEL = 0.04
AO_RAYS = 32
AO_REACH = 2.5  # m: what lies further than this does not darken a corner
GAME_TO_BLENDER = Matrix.Rotation(math.pi / 2, 4, "X")  # (x, y, z) -> (x, -z, y)

# The palette: chunky, readable colours, darkened where the sky is hidden.
STEEL = (0.22, 0.23, 0.25)
STEEL_LIGHT = (0.55, 0.57, 0.6)
DECK = (0.4, 0.41, 0.44)
HAZARD = (0.95, 0.72, 0.08)
BLACK = (0.06, 0.06, 0.07)
WHITE = (0.92, 0.92, 0.9)
RED = (0.78, 0.1, 0.08)
ORANGE = (0.95, 0.42, 0.06)
WOOD = (0.42, 0.27, 0.14)
BARK = (0.3, 0.2, 0.12)
STRAW = (0.86, 0.68, 0.32)
RUBBER = (0.08, 0.08, 0.09)
PINE = (0.12, 0.3, 0.16)
LEAF = (0.3, 0.48, 0.16)
LEAF_LIGHT = (0.45, 0.58, 0.2)
DRY = (0.55, 0.5, 0.24)
SNOW = (0.93, 0.95, 0.98)
STONE = (0.46, 0.43, 0.4)
FLAME_CORE = (1.0, 0.86, 0.3)
FLAME_EDGE = (1.0, 0.5, 0.06)
FLAME_TIP = (0.9, 0.16, 0.04)


class Piece:
    """One node of the kit: a bmesh in game axes with a colour per face and a slot per face."""

    def __init__(self, name, smooth=False, occlusion=True):
        self.name, self.smooth, self.occlusion = name, smooth, occlusion
        self.bm = bmesh.new()
        self.bm.loops.layers.uv.new("UVMap")
        # Each face's (colour, slot), by the face's material index: the index is the one face
        # value that merging bmeshes carries over faithfully (colour layers come out shuffled).
        self.palette = []

    def add(self, part, colour, slot=0, bevel=BEVEL, segments=1):
        """Adds a bmesh `part` (freed here), bevelled on its own, in one colour."""
        if bevel > 0:
            bmesh.ops.bevel(part, geom=list(part.verts) + list(part.edges), offset=bevel, segments=segments,
                            affect="EDGES", profile=0.5, clamp_overlap=True)
        self.merge(part, lambda f: colour, slot)

    def merge(self, part, colour_of, slot=0):
        part.normal_update()
        for f in part.faces:
            key = (tuple(colour_of(f)), slot)
            if key not in self.palette:
                self.palette.append(key)
            f.material_index = self.palette.index(key)
        merge_part(self.bm, part)


def box(centre, size, rot=None):
    part = new_part()
    m = Matrix.Translation(centre) @ (rot or Matrix.Identity(4)) @ Matrix.Diagonal((*size, 1.0))
    bmesh.ops.create_cube(part, size=1.0, matrix=m, calc_uvs=True)
    return part


def cylinder(centre, radius, height, segments=10, rot=None, top=None):
    """Stands along +y (game up) unless turned by rot."""
    part = new_part()
    m = Matrix.Translation(centre) @ (rot or Matrix.Identity(4)) @ Matrix.Rotation(-math.pi / 2, 4, "X")
    bmesh.ops.create_cone(part, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if top is None else top, depth=height, matrix=m, calc_uvs=True)
    return part


def blob(centre, radius, scale=(1, 1, 1), subdiv=1, rng=None, rough=0.0):
    part = new_part()
    bmesh.ops.create_icosphere(part, subdivisions=subdiv, radius=radius, calc_uvs=True)
    for v in part.verts:
        if rng:
            v.co *= 1.0 + rng.uniform(-rough, rough)
        v.co = Vector((v.co.x * scale[0], v.co.y * scale[1], v.co.z * scale[2])) + Vector(centre)
    return part


def prism(profile, x0, x1):
    """A solid across x from x0 to x1 whose cross-section is `profile`, (z, y) points in order."""
    part = new_part()
    left = [part.verts.new((x0, y, z)) for z, y in profile]
    right = [part.verts.new((x1, y, z)) for z, y in profile]
    part.faces.new(list(reversed(left)))
    part.faces.new(right)
    n = len(profile)
    for k in range(n):
        part.faces.new((left[k], left[(k + 1) % n], right[(k + 1) % n], right[k]))
    bmesh.ops.recalc_face_normals(part, faces=part.faces)
    return part


# ---- The ramp: a steel deck on a braced frame, its top where the ramp's collider is ----

RAMP_PITCH = math.radians(-8)  # the deck's collider: 6 x 0.4 x 8 at y 0.35, pitched -8 degrees


def ramp():
    p = Piece("Ramp")
    tilt = Matrix.Translation((0, 0.35, 0)) @ Matrix.Rotation(RAMP_PITCH, 4, "X")

    def on_deck(x, y, z):
        return tilt @ Vector((x, y, z))

    pitch = Matrix.Rotation(RAMP_PITCH, 4, "X")
    p.add(box((0, 0.35, 0), (6, 0.4, 8), pitch), DECK)
    # Tread bars across the deck, and hazard edging along its sides and across the lip.
    for k in range(12):
        p.add(box(on_deck(0, 0.21, -3.3 + k * 0.55), (4.6, 0.04, 0.12), pitch), STEEL, bevel=0.0)
    for x in (-2.7, 2.7):
        p.add(box(on_deck(x, 0.23, 0), (0.6, 0.06, 7.9), pitch), HAZARD, bevel=0.015)
    for k in range(5):
        colour = HAZARD if k % 2 == 0 else BLACK
        p.add(box(on_deck(-2.0 + k * 1.0, 0.23, 3.6), (1.0, 0.06, 0.7), pitch), colour, bevel=0.015)
    # Side skirts close the wedge, painted in red and white blocks.
    under = lambda z: (on_deck(0, -0.2, z).y, on_deck(0, -0.2, z).z)
    for side in (-1, 1):
        for k in range(4):
            z0, z1 = -4 + k * 2, -2 + k * 2
            (y0, zz0), (y1, zz1) = under(z0), under(z1)
            section = prism([(zz0, 0.0), (zz1, 0.0), (zz1, max(y1, 0.02)), (zz0, max(y0, 0.02))],
                            side * 2.95 - 0.06, side * 2.95 + 0.06)
            p.add(section, RED if k % 2 == 0 else WHITE, bevel=0.01, segments=1)
    # Posts under the high end, seen between the skirts from the side.
    for z in (1.2, 3.4):
        top = under(z)[0]
        for x in (-1.6, 0, 1.6):
            p.add(box((x, top / 2, z), (0.18, top, 0.18)), STEEL_LIGHT, bevel=0.02)
    return p


# ---- The fire gate: two pillars with braziers and a banner across ----

def fire_gate():
    p = Piece("FireGate")
    for side in (-1, 1):
        x = side * 7.5
        p.add(box((x, 2.0, 0), (0.5, 4.8, 0.5)), STEEL)  # 0.4 m into the ground
        p.add(box((x, 0.2, 0), (0.9, 0.4, 0.9)), STEEL_LIGHT)
        for k in range(4):  # hazard bands round the pillar
            p.add(box((x, 0.8 + k * 0.9, 0), (0.54, 0.3, 0.54)), HAZARD if k % 2 == 0 else BLACK, bevel=0.015)
        p.add(cylinder((x, 4.55, 0), 0.55, 0.5, 10, top=0.75), STEEL_LIGHT, bevel=0.02)  # the brazier
        p.add(cylinder((x, 4.82, 0), 0.62, 0.06, 10), BLACK, bevel=0.0)  # its coals
    p.add(box((0, 4.1, 0), (14.5, 0.7, 0.2)), RED)
    for k in range(12):  # flame-coloured blocks along the banner
        p.add(box((-6.6 + k * 1.2, 4.1, 0), (0.6, 0.4, 0.26)), ORANGE if k % 2 == 0 else HAZARD, bevel=0.015)
    return p


def flame():
    """Tongues of fire up to 2.6 m tall, standing on y = 0: each a hot yellow root, an orange
    body and a red tip, leaning out from the middle."""
    p = Piece("Flame", occlusion=False)
    rng = random.Random(7)
    for k in range(9):
        a = k * 2.4
        r = 0.0 if k == 0 else rng.uniform(0.18, 0.5)
        h = 2.6 if k == 0 else rng.uniform(0.9, 2.0)
        base = 0.42 if k == 0 else rng.uniform(0.16, 0.3)
        lean = Matrix.Translation((math.cos(a) * r, 0, math.sin(a) * r)) @ Matrix.Rotation(
            rng.uniform(-0.25, 0.25), 4, "X") @ Matrix.Rotation(rng.uniform(-0.25, 0.25), 4, "Z")
        for y0, y1, r0, r1, colour in ((0.0, 0.4, base, base * 0.8, FLAME_CORE),
                                       (0.4, 0.75, base * 0.8, base * 0.45, FLAME_EDGE),
                                       (0.75, 1.0, base * 0.45, 0.0, FLAME_TIP)):
            part = cylinder((0, h * (y0 + y1) / 2, 0), r0, h * (y1 - y0), 6, top=r1)
            part.transform(lean)
            p.merge(part, lambda f, colour=colour: colour, 1)
    return p


def embers():
    p = Piece("Embers", occlusion=False)
    rng = random.Random(11)
    for k in range(14):
        c = (rng.uniform(-0.9, 0.9), rng.uniform(0.2, 3.0), rng.uniform(-0.9, 0.9))
        p.merge(blob(c, rng.uniform(0.06, 0.14), subdiv=0), lambda f: FLAME_CORE, 1)
    return p


# ---- The finish arch: lattice towers and a chequered banner across ----

def finish_arch():
    p = Piece("FinishArch")
    for side in (-1, 1):
        x = side * 12.5
        for dx in (-0.32, 0.32):
            for dz in (-0.32, 0.32):
                p.add(box((x + dx, 3.2, dz), (0.14, 6.4, 0.14)), WHITE, bevel=0.02)
        for k in range(7):  # the lattice's rungs
            y = 0.4 + k * 0.9
            for dz in (-0.32, 0.32):
                p.add(box((x, y, dz), (0.74, 0.1, 0.1)), RED, bevel=0.0)
            for dx in (-0.32, 0.32):
                p.add(box((x + dx, y, 0), (0.1, 0.1, 0.74)), RED, bevel=0.0)
        p.add(box((x, 0.15, 0), (1.3, 0.3, 1.3)), STEEL, bevel=0.03)
        p.add(cylinder((x, 8.0, 0), 0.05, 3.0, 6), STEEL_LIGHT, bevel=0.0)  # flag pole
        flag = prism([(0.0, 8.8), (0.0, 9.45), (-1.2, 9.12)], -0.03, 0.03)
        flag.transform(Matrix.Translation((x, 0, 0)) @ Matrix.Rotation(math.pi / 2, 4, "Y"))
        p.add(flag, ORANGE, bevel=0.0)
    # The banner beam: a chequered band on each face, a red frame round it.
    p.add(box((0, 6.2, 0), (25.0, 1.5, 0.3)), BLACK)
    cells, rows = 32, 2
    w = 24.0 / cells
    for face in (-1, 1):
        for i in range(cells):
            for j in range(rows):
                colour = WHITE if (i + j) % 2 == 0 else BLACK
                p.add(box((-12.0 + (i + 0.5) * w, 5.75 + j * 0.5 + 0.25, face * 0.16), (w, 0.5, 0.02)), colour,
                      bevel=0.0)
    p.add(box((0, 7.0, 0), (25.6, 0.16, 0.4)), RED, bevel=0.03)
    p.add(box((0, 5.4, 0), (25.6, 0.16, 0.4)), RED, bevel=0.03)
    return p


# ---- Beside the course ----

def hay_bale():
    p = Piece("HayBale")
    p.add(box((0, 0.45, 0), (1.3, 0.9, 0.9)), STRAW, bevel=0.1)
    for x in (-0.35, 0.35):  # the twine
        p.add(box((x, 0.45, 0), (0.05, 0.94, 0.94)), WOOD, bevel=0.01, segments=1)
    return p


def tyre_stack():
    p = Piece("TyreStack")
    for k in range(3):
        y = 0.17 + k * 0.33
        p.add(cylinder((0, y, 0), 0.42, 0.3, 12), RUBBER, bevel=0.06)
        p.add(cylinder((0, y + 0.001, 0), 0.2, 0.32, 10), BLACK if k != 1 else WHITE, bevel=0.0)
    return p


def flag():
    p = Piece("Flag")
    p.add(cylinder((0, 1.6, 0), 0.05, 3.2, 6), WHITE, bevel=0.0)
    pennant = prism([(0.0, 2.2), (0.0, 3.15), (-1.3, 2.7)], -0.025, 0.025)
    pennant.transform(Matrix.Rotation(math.pi / 2, 4, "Y"))
    p.add(pennant, ORANGE, bevel=0.0)
    return p


def fence():
    """A 6 m run of post and two rails, across x."""
    p = Piece("Fence")
    for x in (-3, 0, 3):
        p.add(box((x, 0.55, 0), (0.16, 1.3, 0.16)), WOOD, bevel=0.02)
    for y in (0.45, 0.9):
        p.add(box((0, y, 0.1), (6.2, 0.14, 0.06)), WOOD, bevel=0.015)
    return p


def pine(name, snowy):
    p = Piece(name)
    p.add(cylinder((0, 0.9, 0), 0.22, 1.8, 7, top=0.14), BARK, bevel=0.0)
    for k, (y, r, h) in enumerate(((1.4, 1.6, 2.2), (2.6, 1.25, 2.0), (3.7, 0.85, 1.8))):
        cone = cylinder((0, y + h / 2, 0), r, h, 10, top=0.0)
        cone.transform(Matrix.Rotation(k * 0.4, 4, "Y"))
        p.merge(cone, (lambda f, y=y, h=h: SNOW if snowy and f.normal.y > 0.25 and
                       f.calc_center_median().y > y + h * 0.45 else PINE))
    return p


def broadleaf():
    p = Piece("Broadleaf", smooth=True)
    p.add(cylinder((0, 1.1, 0), 0.24, 2.2, 7, top=0.16), BARK, bevel=0.0)
    rng = random.Random(3)
    for k, (c, r) in enumerate((((0, 3.0, 0), 1.5), ((0.8, 2.6, 0.3), 1.0), ((-0.7, 2.7, -0.4), 1.1),
                                ((0.1, 3.7, -0.2), 1.0))):
        p.merge(blob(c, r, (1, 0.85, 1), 2, rng, 0.12), lambda f, k=k: LEAF_LIGHT if k == 3 else LEAF)
    return p


def bush(name, colour):
    p = Piece(name, smooth=True)
    rng = random.Random(5)
    for c, r in (((0, 0.45, 0), 0.7), ((0.55, 0.35, 0.2), 0.5), ((-0.5, 0.32, -0.15), 0.55)):
        p.merge(blob(c, r, (1, 0.8, 1), 2, rng, 0.15), lambda f: colour)
    return p


def rock(name, snowy):
    p = Piece(name)
    rng = random.Random(9)
    part = blob((0, 0.35, 0), 1.0, (1.2, 0.75, 1.0), 2, rng, 0.22)
    for v in part.verts:
        v.co.y = max(v.co.y, -0.15)
    p.merge(part, lambda f: SNOW if snowy and f.normal.y > 0.6 else STONE)
    return p


# ---- Baking and export ----

def finish(piece, materials):
    bm = piece.bm
    bm.transform(GAME_TO_BLENDER)
    bm.normal_update()
    tree = BVHTree.FromBMesh(bm)
    dirs = hemisphere(AO_RAYS)
    # Every face gets corners of its own and the colour goes on them: Blender 3.4's glTF
    # exporter mixes up colours kept per face corner, not those kept per vertex.
    bmesh.ops.split_edges(bm, edges=list(bm.edges))
    layer = bm.verts.layers.float_color.new("Col")
    for face in bm.faces:
        n = face.normal
        basis = n.to_track_quat("Z", "Y").to_matrix()
        face.smooth = piece.smooth
        colour, slot = piece.palette[face.material_index]
        c = [linear(v) for v in colour]
        for loop in face.loops:
            loop.vert[layer] = (c[0], c[1], c[2], 1.0)
            if not piece.occlusion:
                continue
            p = loop.vert.co + n * 0.01
            hidden = 0
            for d in dirs:
                w = basis @ d
                # The ground the piece stands on hides what looks down at it.
                if (w.z < 0 and -p.z / w.z < AO_REACH) or tree.ray_cast(p, w, AO_REACH)[0] is not None:
                    hidden += 1
            s = 1.0 - 0.7 * hidden / len(dirs)
            loop.vert[layer] = (c[0] * s, c[1] * s, c[2] * s, 1.0)
        face.material_index = slot
    used = sorted({f.material_index for f in bm.faces})
    # One material a mesh: Blender 3.4's exporter reads the colours of a mesh's second material
    # from the start of the first's. A piece of one slot is exported in that slot's material.
    assert len(used) == 1, piece.name
    for f in bm.faces:
        f.material_index = 0
    mesh = bpy.data.meshes.new(piece.name)
    bm.to_mesh(mesh)
    bm.free()
    mesh.materials.append(materials[used[0]])
    obj = bpy.data.objects.new(piece.name, mesh)
    bpy.context.scene.collection.objects.link(obj)


def main():
    out = sys.argv[sys.argv.index("--") + 1]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    materials = []
    for name in ("Paint", "Flame"):
        m = bpy.data.materials.new(name)
        m.diffuse_color = (1.0, 1.0, 1.0, 1.0)
        materials.append(m)
    pieces = [ramp(), fire_gate(), flame(), embers(), finish_arch(), hay_bale(), tyre_stack(), flag(), fence(),
              pine("Pine", False), pine("PineSnow", True), broadleaf(), bush("Bush", LEAF), bush("DryBush", DRY),
              rock("Rock", False), rock("RockSnow", True)]
    for piece in pieces:
        finish(piece, materials)
    os.makedirs(out, exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, "CourseKit.gltf"), export_format="GLTF_SEPARATE",
                              export_colors=True, export_normals=True, export_texcoords=True,
                              export_materials="EXPORT", export_yup=True, export_apply=False,
                              export_extras=False, export_cameras=False, export_lights=False,
                              export_animations=False)


main()

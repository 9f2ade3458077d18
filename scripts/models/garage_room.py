"""The garage room: a panelled hall round the showroom turntable, with a lit stripe along its
walls, light panels in its ceiling and two standing lamps; and the turntable itself, a
bevelled plinth with a glowing rim. Run by scripts/build_assets inside Blender:

    blender -b --factory-startup --python-exit-code 1 -P scripts/models/garage_room.py -- OUT_DIR

and written as OUT_DIR/GarageRoom.gltf with GarageRoom.bin, one node per piece (Room,
Turntable, Lamp). Built in the game's axes (y up; the camera looks along +z at the turntable
in the middle) and turned to Blender's z-up before the export turns it back. Colours are painted
into the vertex colours with ambient occlusion baked over them; slot 0 is lit, slot 1 glows.
The room is large enough that the camera, framing the biggest car, stays inside it, and its
walls close every side the widest screen shows."""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _bake import hemisphere, linear, merge_part, new_part  # noqa: E402

GAME_TO_BLENDER = Matrix.Rotation(math.pi / 2, 4, "X")  # (x, y, z) -> (x, -z, y)
AO_RAYS = 24
AO_REACH = 3.0
# The hall's inside, metres: x from -HALF_X to HALF_X, z from FRONT to BACK, up to HEIGHT.
HALF_X, FRONT, BACK, HEIGHT = 16.0, -24.0, 14.0, 9.0

WALL = (0.2, 0.24, 0.3)
PANEL = (0.27, 0.32, 0.39)
SKIRT = (0.1, 0.11, 0.13)
CEILING = (0.12, 0.13, 0.15)
STRIPE = (1.0, 0.62, 0.16)
LIGHT = (1.0, 0.96, 0.88)
PLINTH = (0.12, 0.13, 0.15)
DECK = (0.62, 0.65, 0.7)
GROOVE = (0.2, 0.22, 0.25)
RIM = (1.0, 0.62, 0.16)
STAND = (0.16, 0.17, 0.19)


class Piece:
    """One node of the model: a bmesh in game axes, a colour and a material slot per face."""

    def __init__(self, name, occlusion=True):
        self.name, self.occlusion = name, occlusion
        self.bm = bmesh.new()
        self.bm.loops.layers.uv.new("UVMap")
        # Each face's (colour, slot), by the face's material index: the index is the one face
        # value that merging bmeshes carries over faithfully (colour layers come out shuffled).
        self.palette = []

    def add(self, part, colour, slot=0, bevel=0.0):
        if bevel > 0:
            bmesh.ops.bevel(part, geom=list(part.verts) + list(part.edges), offset=bevel, segments=1,
                            affect="EDGES", profile=0.5, clamp_overlap=True)
        part.normal_update()
        if (colour, slot) not in self.palette:
            self.palette.append((colour, slot))
        for f in part.faces:
            f.material_index = self.palette.index((colour, slot))
        merge_part(self.bm, part)


def box(centre, size, flip=False):
    part = new_part()
    m = Matrix.Translation(centre) @ Matrix.Diagonal((*size, 1.0))
    bmesh.ops.create_cube(part, size=1.0, matrix=m, calc_uvs=True)
    if flip:  # seen from inside
        bmesh.ops.reverse_faces(part, faces=part.faces)
    return part


def disc(centre, radius, height, segments=40, top=None):
    part = new_part()
    m = Matrix.Translation(centre) @ Matrix.Rotation(-math.pi / 2, 4, "X")
    bmesh.ops.create_cone(part, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if top is None else top, depth=height, matrix=m, calc_uvs=True)
    return part


def ring(centre_y, inner, outer, height, segments=48):
    """A flat ring standing on centre_y - height / 2, its faces outwards and up."""
    part = new_part()
    lo, hi = centre_y - height / 2, centre_y + height / 2
    rows = []
    for r, y in ((inner, lo), (outer, lo), (outer, hi), (inner, hi)):
        rows.append([part.verts.new((r * math.cos(2 * math.pi * k / segments), y,
                                     r * math.sin(2 * math.pi * k / segments))) for k in range(segments)])
    for a in range(4):
        b = (a + 1) % 4
        for k in range(segments):
            j = (k + 1) % segments
            part.faces.new((rows[a][k], rows[a][j], rows[b][j], rows[b][k]))
    bmesh.ops.recalc_face_normals(part, faces=part.faces)
    return part


def room():
    p = Piece("Room")
    depth = BACK - FRONT
    # The shell, seen from inside: floor left out (the scene's own glossy floor lies there).
    shell = box((0, HEIGHT / 2, (BACK + FRONT) / 2), (2 * HALF_X + 0.02, HEIGHT, depth + 0.02), flip=True)
    bmesh.ops.delete(shell, geom=[f for f in shell.faces if f.calc_center_median().y < 0.01], context="FACES")
    p.add(shell, WALL)
    # Wall panels standing proud of the walls, a dark skirting under them, a lit stripe above it.
    def panels(along, fixed, axis, inward, lo, hi, width):
        n = max(1, int((hi - lo) / width))
        w = (hi - lo) / n
        for k in range(n):
            c = lo + (k + 0.5) * w
            for y0, y1 in ((1.5, 5.6), (5.9, HEIGHT - 0.6)):
                size = [0.0, y1 - y0, 0.0]
                pos = [0.0, (y0 + y1) / 2, 0.0]
                size[along], size[axis] = w - 0.14, 0.08
                pos[along], pos[axis] = c, fixed + inward * 0.04
                p.add(box(tuple(pos), tuple(size)), PANEL)
        size = [0.0, 1.1, 0.0]
        pos = [0.0, 0.55, 0.0]
        size[along], size[axis] = hi - lo, 0.14
        pos[along], pos[axis] = (lo + hi) / 2, fixed + inward * 0.07
        p.add(box(tuple(pos), tuple(size)), SKIRT)
        size[1], pos[1] = 0.12, 1.28
        size[axis], pos[axis] = 0.1, fixed + inward * 0.05
        p.add(box(tuple(pos), tuple(size)), STRIPE, slot=1)

    panels(0, BACK, 2, -1, -HALF_X, HALF_X, 2.6)
    panels(0, FRONT, 2, 1, -HALF_X, HALF_X, 2.6)
    panels(2, HALF_X, 0, -1, FRONT, BACK, 2.6)
    panels(2, -HALF_X, 0, 1, FRONT, BACK, 2.6)
    # The ceiling: dark, with rows of light panels over the turntable.
    p.add(box((0, HEIGHT - 0.05, (BACK + FRONT) / 2), (2 * HALF_X - 0.2, 0.1, depth - 0.2)), CEILING)
    for x in (-6.0, 0.0, 6.0):
        for z in (-14.0, -7.0, 0.0, 7.0):
            p.add(box((x, HEIGHT - 0.16, z), (3.6, 0.1, 1.0)), STAND)
            p.add(box((x, HEIGHT - 0.22, z), (3.4, 0.04, 0.8)), LIGHT, slot=1)
    return p


def turntable():
    p = Piece("Turntable")
    p.add(disc((0, 0.06, 0), 3.6, 0.12, 48, top=3.45), PLINTH, bevel=0.02)
    p.add(disc((0, 0.15, 0), 3.25, 0.1, 48), DECK, bevel=0.02)
    for r in (1.2, 2.3):  # grooves round the deck
        p.add(ring(0.2, r, r + 0.05, 0.012), GROOVE)
    p.add(ring(0.135, 3.28, 3.44, 0.03), RIM, slot=1)  # the lit rim on the plinth's top
    return p


def lamp():
    """A standing studio lamp, 3.4 m tall, its head tipped down along +z."""
    p = Piece("Lamp")
    for k in range(3):
        a = 2 * math.pi * k / 3
        p.add(box((0.45 * math.cos(a), 0.03, 0.45 * math.sin(a)), (0.5, 0.06, 0.12)), STAND)
    p.add(disc((0, 1.6, 0), 0.05, 3.2, 8), STAND)
    head = new_part()
    bmesh.ops.create_cone(head, cap_ends=True, segments=16, radius1=0.18, radius2=0.32, depth=0.5,
                          matrix=Matrix.Translation((0, 3.35, -0.1)) @ Matrix.Rotation(math.radians(35), 4, "X"),
                          calc_uvs=True)
    p.add(head, STAND, bevel=0.01)
    face = disc((0, 0, 0), 0.29, 0.02, 16)
    face.transform(Matrix.Translation((0, 3.35, -0.1)) @ Matrix.Rotation(math.radians(35), 4, "X") @
                   Matrix.Translation((0, 0, 0.26)) @ Matrix.Rotation(math.pi / 2, 4, "X"))
    p.add(face, LIGHT, slot=1)
    return p


def finish(piece, materials):
    """Bakes the piece's occlusion over its colours and links one object per material slot:
    "NAME" lit, "NAMEGlow" glowing. Blender 3.4's exporter reads the colours of a mesh's second
    material from the start of the first's, so no exported mesh has two."""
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
        colour, slot = piece.palette[face.material_index]
        c = [linear(v) for v in colour]
        face.material_index = slot
        for loop in face.loops:
            shade = 1.0
            if piece.occlusion and slot == 0:
                p = loop.vert.co + n * 0.01
                hidden = 0
                for d in dirs:
                    w = basis @ d
                    if (w.z < 0 and -p.z / w.z < AO_REACH) or tree.ray_cast(p, w, AO_REACH)[0] is not None:
                        hidden += 1
                shade = 1.0 - 0.6 * hidden / len(dirs)
            # Float colours go out as they are, in linear light.
            loop.vert[layer] = (c[0] * shade, c[1] * shade, c[2] * shade, 1.0)
    for slot, suffix in ((0, ""), (1, "Glow")):
        part = bm.copy()
        bmesh.ops.delete(part, geom=[f for f in part.faces if f.material_index != slot], context="FACES")
        if not part.faces:
            part.free()
            continue
        for f in part.faces:
            f.material_index = 0
            f.smooth = False
        mesh = bpy.data.meshes.new(piece.name + suffix)
        part.to_mesh(mesh)
        part.free()
        mesh.materials.append(materials[slot])
        obj = bpy.data.objects.new(piece.name + suffix, mesh)
        bpy.context.scene.collection.objects.link(obj)
    bm.free()


def main():
    out = sys.argv[sys.argv.index("--") + 1]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    materials = []
    for name in ("Paint", "Glow"):
        m = bpy.data.materials.new(name)
        m.diffuse_color = (1.0, 1.0, 1.0, 1.0)
        materials.append(m)
    for piece in (room(), turntable(), lamp()):
        finish(piece, materials)
    os.makedirs(out, exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=os.path.join(out, "GarageRoom.gltf"), export_format="GLTF_SEPARATE",
                              export_colors=True, export_normals=True, export_texcoords=True,
                              export_materials="EXPORT", export_yup=True, export_apply=False,
                              export_extras=False, export_cameras=False, export_lights=False,
                              export_animations=False)


main()

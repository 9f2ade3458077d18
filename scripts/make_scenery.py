#!/usr/bin/env python3
"""Writes the circuit scenery templates: road ribbon on the scene's "Path", terrain over the
scene's "Terrain" collider, and the props modelled under scripts/models/ placed by the track's
theme: trees, rocks, verge plants, fences, marker wands along the road's edges, bales or tyre
walls on the bends, the start gantry, a gate at each checkpoint, the crowd by the start, the wall
round the map with hills and crags outside it, the backdrop on the horizon, the sun and the sky.
A race scene takes one in with a TemplateInstance. Each template is laid out along its own
scene's path and ground (read from the scene file), so nothing stands on the road and
everything stands on the ground: it runs after scripts/make_race_scenes.py."""
import math
import random

import scenekit as sk

out = None  # the sk.Output of this run
ROAD_WIDTH = 14  # for a scene whose ground carries no road width of its own

THEMES = {
    "DirtCircuit": {
        # Round-crowned trees, tall poplars and dry scrub on rolling brown hills.
        "Trees": [("Broadleaf", 0.5, 0.8, 1.15), ("Poplar", 0.3, 0.85, 1.2), ("DryBush", 0.2, 1.0, 1.6)],
        "Plants": {"Grass": 260, "Shrub": 50, "DryBush": 20}, "BendProp": "HayBales",
        "Relief": ["Mound", "Mound", "RockFace"], "Backdrop": ["Mountains", "Hills"],
        "DryLeaves": "#7a7a3aff", "GrassTuft": "#7c7a34ff", "Mound": "#8a6a3cff",
        "Mountain": "#5e6472ff", "MountainSnow": "#e8eaf0ff", "Hills": "#6a5a3aff", "ForestFar": "#3a4a34ff",
        "Flags": "#f0f0f0ff", "Paint": "#d02828ff",
        "Road": {"kind": "edged", "colors": ["#4e3622ff", "#684830ff", "#e4d6b4ff", "#3a2818ff"], "scale": 8},
        "Ground": {"kind": "noise", "colors": ["#8a6a3cff", "#a07c4aff"], "scale": 6},
        "Marker": ["#f0f0f0ff", "#d02828ff"],
        "Leaves": "#3e6a2aff", "LeavesTop": "#4f7d32ff", "Rock": "#857a6cff",
        "Sky": {"_SkyTint": "#4f86c8ff", "_HorizonColor": "#d8c8a8ff", "_GroundColor": "#6a5030ff"},
        "Ambient": "#2a2826ff", "AmbientSky": "#8a9ab4ff", "AmbientGround": "#7a6248ff",
        "Fog": "#d0c4aaff", "Sun": "#fff0d8ff",
        "Terrain": {"Dirt": "#94723fff", "Road": "#6e4e30ff", "Verge": "#b89464ff", "Grass": "#5e6a2cff",
                    "Snow": "#6a3e22ff", "grass": 0.6, "snow": 0, "patches": 0.8},
    },
    "Quarry": {
        "Trees": [("Broadleaf", 0.4, 0.7, 1.0), ("DryBush", 0.35, 1.0, 1.5), ("Poplar", 0.25, 0.8, 1.05)],
        "Plants": {"Grass": 160, "Shrub": 40, "DryBush": 15}, "BendProp": "TyreWall",
        "Relief": ["RockFace", "RockFace", "Mound"], "Backdrop": ["Mountains", "Hills"], "InnerFaces": 6,
        "DryLeaves": "#8a8244ff", "GrassTuft": "#8a8a44ff", "Mound": "#b08a58ff",
        "Mountain": "#666a76ff", "MountainSnow": "#eceef2ff", "Hills": "#a08a62ff", "ForestFar": "#4a5a3cff",
        "Flags": "#f0f0f0ff", "Paint": "#e07018ff",
        "Road": {"kind": "edged", "colors": ["#6a6866ff", "#8a8782ff", "#e8e4dcff", "#53514dff"], "scale": 10},
        "Ground": {"kind": "noise", "colors": ["#b08a58ff", "#c49c66ff"], "scale": 6},
        "Marker": ["#f0f0f0ff", "#e07018ff"],
        "Leaves": "#4a6a2eff", "LeavesTop": "#5c7a36ff", "Rock": "#9a8e7cff",
        "Sky": {"_SkyTint": "#5a8cc8ff", "_HorizonColor": "#e0ccaaff", "_GroundColor": "#7a5c38ff"},
        "Ambient": "#2c2a28ff", "AmbientSky": "#90a0b8ff", "AmbientGround": "#8a7050ff",
        "Fog": "#d8c8a8ff", "Sun": "#fff2dcff",
        "Terrain": {"Dirt": "#b89060ff", "Road": "#7c7a76ff", "Verge": "#d0ba94ff", "Grass": "#7a7a3cff",
                    "Snow": "#989288ff", "grass": 0.3, "snow": 0, "patches": 0.7},
    },
    # A pine forest: a pale dirt road on a dark mossy floor, so the road reads from far off
    # under the trees; a cool, hazy sky.
    "Pine": {
        "Trees": [("Pine", 0.4, 1.0, 1.45), ("Fir", 0.3, 0.9, 1.3), ("Spruce", 0.3, 0.9, 1.3)],
        "Plants": {"Grass": 200, "Shrub": 90}, "BendProp": "HayBales",
        "Relief": ["Mound", "RockFace", "Mound"], "Backdrop": ["Mountains", "Forest"],
        "DryLeaves": "#4a5a2aff", "GrassTuft": "#4c5e2cff", "Mound": "#3c4824ff",
        "Mountain": "#4e5868ff", "MountainSnow": "#e4e8f0ff", "Hills": "#3c4a30ff", "ForestFar": "#26382aff",
        "Flags": "#f0f0f0ff", "Paint": "#f0a018ff",
        "Road": {"kind": "edged", "colors": ["#8c6640ff", "#a27850ff", "#eee2c2ff", "#6a4c30ff"], "scale": 8},
        "Ground": {"kind": "noise", "colors": ["#3c4824ff", "#4c5630ff"], "scale": 6},
        "Marker": ["#f0f0f0ff", "#f0a018ff"],
        "Leaves": "#1e3a22ff", "LeavesTop": "#2a4c2cff", "Rock": "#7a766cff",
        "Sky": {"_SkyTint": "#5c80a8ff", "_HorizonColor": "#c4ccc4ff", "_GroundColor": "#3c4030ff"},
        "Ambient": "#262826ff", "AmbientSky": "#7a8a9aff", "AmbientGround": "#3c4430ff",
        "Fog": "#b8c2baff", "Sun": "#fff0dcff",
        # Bare soil between the moss, needles by the road.
        "Terrain": {"Dirt": "#4e3e28ff", "Road": "#94704aff", "Verge": "#6c5636ff", "Grass": "#3a4822ff",
                    "Snow": "#74502eff", "grass": 0.8, "snow": 0, "patches": 0.7},
        # Mist lies in the valley: low ground fogs sooner.
        "HeightFog": {"fogHeight": 0, "fogHeightDensity": 1.5, "fogHeightFalloff": 15},
        "Pines": True,
    },
    "Snow": {
        "Trees": [("SnowPine", 0.4, 0.9, 1.3), ("SnowFir", 0.3, 0.9, 1.2), ("SnowSpruce", 0.3, 0.9, 1.25)],
        "Plants": {"Grass": 60, "SnowBank": 50, "Shrub": 20}, "BendProp": "TyreWall",
        "Relief": ["Mound", "Mound", "Mound", "RockFace"], "Backdrop": ["Mountains", "Forest"],
        "DryLeaves": "#4a5430ff", "GrassTuft": "#7a7a5aff", "Mound": "#e8ecf2ff",
        "Mountain": "#6a7688ff", "MountainSnow": "#f4f6faff", "Hills": "#d8dee8ff", "ForestFar": "#34463cff",
        "Flags": "#202020ff", "Paint": "#e02020ff",
        "Road": {"kind": "edged", "colors": ["#7c8290ff", "#9aa0acff", "#3c4250ff", "#5e6474ff"], "scale": 8},
        "Ground": {"kind": "noise", "colors": ["#f4f6faff", "#dfe4ecff"], "scale": 6},
        "Marker": ["#202020ff", "#e02020ff"],
        "Leaves": "#24442eff", "LeavesTop": "#eef2f8ff", "Rock": "#6c7078ff",
        "Sky": {"_SkyTint": "#8aa4c4ff", "_HorizonColor": "#e8eef4ff", "_GroundColor": "#c8ccd4ff"},
        # Overcast: a weaker sun, and more of the light from the sky and the snow's bounce.
        "Ambient": "#3c4048ff", "AmbientSky": "#aab4c6ff", "AmbientGround": "#b8bec8ff",
        "Fog": "#e4e8f0ff", "Sun": "#f0f4ffff", "SunIntensity": 0.8, "SnowFall": True,
        # Snow over most of the ground, packed grey at the road, dark earth where it has blown off.
        "Terrain": {"Dirt": "#6a5c4cff", "Road": "#8c929eff", "Verge": "#c4ccd8ff", "Grass": "#4c5a3cff",
                    "Snow": "#e8ecf2ff", "grass": 0.35, "snow": 1},
    },
}

SHARED = {
    "TreeTrunk": {"shader": "Standard", "color": "#5a3c22ff"},
    "FenceWood": {"shader": "Standard", "color": "#8a6440ff"},
    "ArchPost": {"shader": "Standard", "color": "#d02828ff"},
    "ArchBanner": {"shader": "Standard", "color": "#ffffffff",
                   "mainTexture": {"kind": "checks", "count": 8, "size": 32,
                                   "colors": ["#101010ff", "#f0f0f0ff"]}},
    # Mapped a repeat every 2 m along the gantry: squares of a metre.
    "GantryBanner": {"shader": "Standard", "color": "#ffffffff",
                     "mainTexture": {"kind": "checks", "count": 2, "size": 32,
                                     "colors": ["#101010ff", "#f0f0f0ff"]}},
    "GantrySteel": {"shader": "Standard", "color": "#b8bcc4ff", "floats": {"_Metallic": 0.6, "_Glossiness": 0.5}},
    # The lamps under the gantry glow: unlit, they show as bright whatever the sun.
    "GantryLamp": {"shader": "Unlit", "color": "#fff4c8ff"},
    # The flags' and the crowd's colours are in their models' vertex colours.
    "Flags": {"shader": "Standard", "color": "#ffffffff"},
    "Crowd": {"shader": "Standard", "color": "#ffffffff"},
    "BoardBanner": {"shader": "Standard", "color": "#ffffffff",
                    "mainTexture": {"kind": "stripes", "count": 4, "size": 32,
                                    "colors": ["#f0c020ff", "#1c2a5aff"]}},
    "CheckpointPaint": {"shader": "Standard", "color": "#f07818ff"},
    "CheckpointBanner": {"shader": "Standard", "color": "#ffffffff",
                         "mainTexture": {"kind": "checks", "count": 2, "size": 32,
                                         "colors": ["#f07818ff", "#f4f4f4ff"]}},
    "Tyre": {"shader": "Standard", "color": "#2a2a2cff"},
    "TyrePaint": {"shader": "Standard", "color": "#e8e8e8ff"},
    "Hay": {"shader": "Standard", "color": "#d8b860ff"},
}


def part(name, mesh, mat, pos, scale=None, rot=None, shadows=True, **mf):
    t = {"position": pos}
    if scale:
        t["scale"] = scale
    if rot:
        t["rotation"] = rot
    filt = {"type": "MeshFilter", "mesh": mesh}
    filt.update(mf)
    renderer = {"type": "MeshRenderer", "materials": [{"asset": "materials/" + mat}]}
    if not shadows:
        renderer["castShadows"] = False
    return {"name": name, "transform": t, "components": [filt, renderer]}


def solid(obj, collider=None):
    """The part stops cars and blocks the replay cameras' view, as it is drawn (a box unless
    told otherwise). It sits on the Scenery layer, which a respawning racer on IgnoreCollision
    still hits, so no one drives through a tree or off the map."""
    obj["components"].append(collider or {"type": "BoxCollider"})
    obj["layer"] = "Scenery"
    return obj


# A trunk is a unit cylinder scaled; a capsule of the same radius and length holds it. A rock is
# a squashed unit sphere: a capsule along its long (x) axis keeps close to its outline.
TRUNK = {"type": "CapsuleCollider", "radius": 0.5, "height": 1, "direction": 1}
ROCK = {"type": "CapsuleCollider", "radius": 0.5, "height": 1, "direction": 0}


# Metres of open ground beyond the road's edge before the first tree or rock: 20 m from the
# centre line of a 14 m road, so a car that runs wide (15 m off the line, the width of the
# road again) is slowed by the rough ground, not stopped by a trunk. A crown or a rock reaches
# about 2 m from where it stands.
RUN_OFF = 13
# Beyond the clear ground a belt this many metres deep holds the scenery close together, so the
# way the road goes still reads from the wheel; further out only a share of it stands.
BELT = 22
BEYOND_BELT = 0.3


class Ground:
    """The scene's Terrain collider sampled as the physics does (bilinear between samples)."""

    def __init__(self, obj):
        c = next(c for c in obj["components"] if c["type"] == "TerrainCollider")
        self.res, self.size = c["resolution"], c["size"]
        self.h = out.read_json(c["heightsAsset"]["asset"] + ".json")["heights"] if "heightsAsset" in c else c["heights"]
        self.origin = obj.get("transform", {}).get("position", [0, 0, 0])
        # The band the wheels feel as road is the one the ribbon is drawn over.
        self.road_width = c.get("roadWidth") or ROAD_WIDTH

    def __call__(self, x, z):
        res, (sx, sy, sz) = self.res, self.size
        fx = min(max((x - self.origin[0]) / sx, 0), 1) * (res - 1)
        fz = min(max((z - self.origin[2]) / sz, 0), 1) * (res - 1)
        x0, z0 = min(int(fx), res - 2), min(int(fz), res - 2)
        tx, tz = fx - x0, fz - z0
        h = lambda i, j: self.h[j * res + i] * sy
        a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx
        b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx
        return self.origin[1] + a + (b - a) * tz


def scene_layout(name):
    """The path nodes, the smoothed loop the road ribbon follows, and the ground of a scene."""
    scene = out.read_json("scenes/%s.scene.json" % name)
    objs = {o["name"]: o for o in scene["objects"]}
    path = objs["Path"]
    nodes = [tuple(c["transform"]["position"]) for c in path["children"]]
    steps = next(c for c in path["components"] if c["type"] == "PathCircuit").get("smoothSteps", 8)
    return nodes, sk.smooth_loop(nodes, steps), Ground(objs["Terrain"])


def dist_to_path(p, nodes):
    best = 1e9
    for i in range(len(nodes)):
        a, b = nodes[i], nodes[(i + 1) % len(nodes)]
        ax, az, bx, bz = a[0], a[2], b[0], b[2]
        dx, dz = bx - ax, bz - az
        t = max(0, min(1, ((p[0] - ax) * dx + (p[1] - az) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(ax + dx * t - p[0], az + dz * t - p[1]))
    return best


BEND_TURN = math.radians(25)  # turning over about 30 m of road that makes a bend
BEND_RUN_OFF = 18  # extra metres kept clear on the outside of a bend, where a car that misses it goes


def outside_of_bend(p, loop, window=4):
    """Whether a ground point (x, z) lies on the outside of a bend of the loop."""
    m = len(loop)
    i = min(range(m), key=lambda k: (loop[k][0] - p[0]) ** 2 + (loop[k][2] - p[1]) ** 2)
    a0, a1 = loop[(i - window) % m], loop[(i - window + 1) % m]
    b0, b1 = loop[(i + window - 1) % m], loop[(i + window) % m]
    d0, d1 = (a1[0] - a0[0], a1[2] - a0[2]), (b1[0] - b0[0], b1[2] - b0[2])
    turn = math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1])
    if abs(turn) < BEND_TURN:
        return False
    side = d0[0] * (p[1] - loop[i][2]) - d0[1] * (p[0] - loop[i][0])
    return side * turn < 0


def scatter(rng, nodes, count, clearance, taken):
    out = []
    while len(out) < count:
        p = (rng.uniform(-150, 150), rng.uniform(-150, 150))
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 4 for q in taken):
            continue
        need = clearance + (BEND_RUN_OFF if outside_of_bend(p, nodes) else 0)
        d = dist_to_path(p, nodes)
        if d <= need or (d > need + BELT and rng.random() > BEYOND_BELT):
            continue
        if all(math.hypot(p[0] - q[0], p[1] - q[1]) > 6 for q in out):
            out.append(p)
    return out


EDGE_INSET = 6  # metres in from the terrain's border: the ground is still drawn beyond the wall
EDGE_SECTION = 20  # metres of wall per box, each fitted to the ground it stands on
EDGE_HEIGHT = 2.5  # above the highest ground under a section


def edge_walls(ground, prefix):
    """A stone wall round the terrain a little inside its border: the edge of the map."""
    x0, z0 = ground.origin[0] + EDGE_INSET, ground.origin[2] + EDGE_INSET
    x1, z1 = ground.origin[0] + ground.size[0] - EDGE_INSET, ground.origin[2] + ground.size[2] - EDGE_INSET
    walls = []
    for side, (a, b, along_x) in enumerate((((x0, z0), (x1, z0), True), ((x1, z0), (x1, z1), False),
                                            ((x1, z1), (x0, z1), True), ((x0, z1), (x0, z0), False))):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        n = max(1, round(length / EDGE_SECTION))
        for k in range(n):
            t0, t1 = k / n, (k + 1) / n
            pa = (a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0)
            pb = (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)
            hs = [ground(pa[0] + (pb[0] - pa[0]) * u / 4, pa[1] + (pb[1] - pa[1]) * u / 4) for u in range(5)]
            # Reaches a metre and a half below the lowest ground so no gap opens under it.
            bottom, top = min(hs) - 1.5, max(hs) + EDGE_HEIGHT
            sec = length / n + 1.0  # overlapping at the joints and corners
            size = [sec, top - bottom, 1.2] if along_x else [1.2, top - bottom, sec]
            walls.append(solid(part("Wall%d_%d" % (side, k), "box", prefix + "Rock",
                                    [round((pa[0] + pb[0]) / 2, 2), round((bottom + top) / 2, 2),
                                     round((pa[1] + pb[1]) / 2, 2)], [round(v, 2) for v in size])))
    return walls


# Metres of verge between the road's edge and the fences. They stand at the far side of the
# clear ground: two metres from the road they pinned the cars that slid wide out of the last
# bend (on snow most of the respawns), and a car running wide met their ends.
FENCE_RUN_OFF = RUN_OFF - 2


MARKER_BEND = math.radians(4)  # turning between loop samples that makes a bend worth marking


def edge_markers(loop, ground, road_width, prefix):
    """Marker wands a metre beyond both road edges: close together through the bends, sparse
    on the straights, so the way the road goes shows from far off. They bend over when hit,
    so they carry no collider (a solid post at the edge would only wreck the cars that run
    wide); the trees and the fences are what stop a car."""
    m = len(loop)
    markers = []
    for k in range(m):
        a, b, c = loop[(k - 1) % m], loop[k], loop[(k + 1) % m]
        h0 = math.atan2(b[0] - a[0], b[2] - a[2])
        h1 = math.atan2(c[0] - b[0], c[2] - b[2])
        turn = (h1 - h0 + math.pi) % (2 * math.pi) - math.pi
        if abs(turn) < MARKER_BEND and k % 4:
            continue
        dx, dz = c[0] - a[0], c[2] - a[2]
        length = math.hypot(dx, dz)
        rx, rz = dz / length, -dx / length
        for side in (-1, 1):
            off = side * (road_width / 2 + 1)
            x, z = b[0] + rx * off, b[2] + rz * off
            y = ground(x, z)
            markers.append({"name": "Marker%d%s" % (k, "L" if side < 0 else "R"),
                            "transform": {"position": [round(x, 2), round(y, 2), round(z, 2)]},
                            "children": [
                                part("Wand", "box", prefix + "Marker", [0, 0.55, 0], [0.14, 1.1, 0.14]),
                                part("Tip", "box", prefix + "MarkerTop", [0, 1.25, 0], [0.16, 0.3, 0.16]),
                            ]})
    return markers


def model(name, model_file, node, material, pos=None, scale=None, rot=None, shadows=True):
    """A child drawing one material's piece of a modelled part (models/MODEL_FILE, node
    NODE.NAME)."""
    t = {}
    if pos:
        t["position"] = pos
    if scale:
        t["scale"] = scale
    if rot:
        t["rotation"] = rot
    obj = {"name": name, "components": [
        {"type": "MeshFilter", "model": {"asset": "models/" + model_file}, "part": node + "." + name},
        dict({"type": "MeshRenderer", "materials": [{"asset": "materials/" + material}]},
             **({} if shadows else {"castShadows": False}))]}
    if t:
        obj["transform"] = t
    return obj


def modelled(model_file, node, materials, shadows=True):
    """The children drawing a modelled part: one per (piece, material) pair, in its frame."""
    return [model(piece, model_file, node, mat, shadows=shadows) for piece, mat in materials]


def terrain_material(scene, t, loop, ground, seed):
    """The track's own ground material: its splat follows this track's road, in its theme's
    layer colours, so two tracks of one theme each get their own."""
    tt = t["Terrain"]
    size = ground.size
    out.write_bytes("textures/terrain/%s.png" % scene,
                    sk.splat.make(loop, ground.origin, size, ground.road_width, tt["grass"], tt["snow"], seed,
                                  tt.get("patches", 0.0)))
    out.write("materials/terrain/%s.json" % scene, {
        "shader": "Standard", "color": tt["Dirt"],
        "splatTexture": {"asset": "textures/terrain/" + scene},
        "detailTexture": {"kind": "noise", "colors": ["#5c5c5cff", "#a4a4a4ff"], "scale": 24, "size": 128},
        "colors": {"_RoadColor": tt["Road"], "_VergeColor": tt["Verge"], "_GrassColor": tt["Grass"],
                   "_SnowColor": tt["Snow"]},
        # Metres: the splat covers the terrain collider; the detail tiles every 4 m.
        "floats": {"_SplatX": ground.origin[0], "_SplatZ": ground.origin[2], "_SplatSizeX": size[0],
                   "_SplatSizeZ": size[2], "_DetailScale": 0.25}})
    return "terrain/" + scene


# Metres at which the fog hides everything: far enough that the backdrop's near side shows
# through the haze, its far side fading into the sky.
FOG_END = 650


def build(name, scene, theme, t, layout, trees_n, rocks_n, seed):
    nodes, loop, ground = layout
    road_width = ground.road_width
    prefix = theme
    mats = {
        prefix + "Road": {"shader": "Standard", "color": "#ffffffff", "mainTextureScale": 1,
                          "mainTexture": dict(t["Road"], size=64)},
        prefix + "Ground": {"shader": "Standard", "color": "#ffffffff", "mainTextureScale": 1,
                            "mainTexture": dict(t["Ground"], size=128)},
        prefix + "Leaves": {"shader": "Standard", "color": t["Leaves"]},
        prefix + "LeavesTop": {"shader": "Standard", "color": t["LeavesTop"]},
        prefix + "Rock": {"shader": "Standard", "color": t["Rock"]},
        prefix + "Marker": {"shader": "Standard", "color": t["Marker"][0]},
        prefix + "MarkerTop": {"shader": "Standard", "color": t["Marker"][1]},
        prefix + "DryLeaves": {"shader": "Standard", "color": t["DryLeaves"]},
        prefix + "Paint": {"shader": "Standard", "color": t["Paint"], "floats": {"_Glossiness": 0.4}},
        prefix + "TreeSnow": {"shader": "Standard", "color": "#f4f6faff"},
        prefix + "GrassTuft": {"shader": "Standard", "color": t["GrassTuft"]},
        prefix + "SnowBank": {"shader": "Standard", "color": "#eef2f8ff"},
        prefix + "Mound": {"shader": "Standard", "color": t["Mound"]},
        prefix + "Mountain": {"shader": "Standard", "color": t["Mountain"]},
        prefix + "MountainSnow": {"shader": "Standard", "color": t["MountainSnow"]},
        prefix + "Hills": {"shader": "Standard", "color": t["Hills"]},
        prefix + "ForestFar": {"shader": "Standard", "color": t["ForestFar"]},
        prefix + "Sky": {"shader": "Skybox/Procedural", "colors": t["Sky"],
                         "floats": {"_Rotation": 0, "_Cloudiness": 0.35}},
    }
    for mat_name, m in mats.items():
        out.write("materials/%s.json" % mat_name, m)

    terrain = terrain_material(scene, t, loop, ground, seed)

    rng = random.Random(seed)
    # Falling snow round the camera, on the levels that can afford it.
    weather = [{"name": "SnowFall", "components": [{"type": "SnowFall"}]}] if t.get("SnowFall") else []
    kids = weather + [
        {"name": "Sun", "transform": {"rotation": [50, -35, 0]},
         "components": [{"type": "Light", "color": t["Sun"],
                         "intensity": t.get("SunIntensity", 1.0), "shadows": "Soft"}]},
        {"name": "Sky", "components": [{"type": "RenderSettings",
                                         "skyboxMaterial": {"asset": "materials/" + prefix + "Sky"},
                                         "ambientLight": t["Ambient"],
                                         "ambientSkyColor": t["AmbientSky"],
                                         "ambientGroundColor": t["AmbientGround"], "fog": True,
                                         "fogColor": t["Fog"], "fogStartDistance": 90,
                                         "fogEndDistance": FOG_END, **t.get("HeightFog", {})}]},
        # The road lies a hand above the collider the wheels touch and the visible ground a hand
        # below it, so neither pokes through the other between the ground's samples.
        part("Road", "road", prefix + "Road", [0, 0, 0], pathSource={"ref": "/Path"},
             groundSource={"ref": "/Terrain"}, groundOffset=0.08, width=road_width, closed=True,
             shadows=False),
        # The ground only takes shadows: casting them would fill the whole shadow map.
        part("Terrain", "terrain", terrain, [0, 0, 0], groundSource={"ref": "/Terrain"},
             groundOffset=-0.08, shadows=False),
        # Beyond the terrain: a plane of 90 m cells, fine enough for fog worked out per vertex.
        part("Outskirts", "plane", prefix + "Ground", [0, -0.1, 0], scale=[90, 1, 90], shadows=False),
    ]
    placer = sk.Placer(out, "templates/scenery/" + name)
    taken = []
    kids.append({"name": "Trees", "children": trees_of(rng, t, prefix, loop, ground, trees_n, taken, placer)})
    kids.append({"name": "Rocks", "children": rocks_of(rng, prefix, loop, ground, rocks_n, taken, placer)})
    kids.append({"name": "Plants", "children": plants_of(rng, t, prefix, loop, ground, taken, placer)})

    fences = fences_of(nodes, loop, ground, road_width)
    kids.append({"name": "Fences", "children": [placer.place(f, "Fence") for f in fences]})
    kids.append({"name": "Edge", "children": [placer.place(w, "Wall") for w in edge_walls(ground, prefix)]})
    kids.append({"name": "Markers", "children": [placer.place(m, "Marker")
                                                 for m in edge_markers(loop, ground, road_width, prefix)]})
    kids.append({"name": "Trackside", "children": trackside_of(t, nodes, loop, ground, road_width, placer)})
    kids.append({"name": "Gates", "children": checkpoint_gates(scene, nodes, ground, road_width, placer)})
    kids.append({"name": "Relief", "children": relief_of(rng, t, prefix, loop, ground, placer)})
    kids.append(backdrop_of(t, prefix, ground))

    a = nodes[0]
    yaw = math.degrees(math.atan2(nodes[1][0] - nodes[-1][0], nodes[1][2] - nodes[-1][2]))
    # The towers stand at the far side of the clear ground, as the fences do: the grid bunches
    # under the gantry, and a post at the road's edge caught the cars pushed wide off the start.
    # The posts' boxes are what a car meets; the gantry is drawn round them.
    half = road_width / 2 + FENCE_RUN_OFF
    kids.append({"name": "StartArch", "transform": {"position": [a[0], round(ground(a[0], a[2]), 2), a[2]],
                                                    "rotation": [0, round(yaw, 3), 0]},
                 "children": [
                     solid({"name": "PostL", "transform": {"position": [-half, 3, 0], "scale": [0.8, 6, 0.8]},
                            "components": []}),
                     solid({"name": "PostR", "transform": {"position": [half, 3, 0], "scale": [0.8, 6, 0.8]},
                            "components": []}),
                     {"name": "Gantry", "transform": {"scale": [round(half / GANTRY_SPAN, 4), 1, 1]},
                      "children": modelled("Trackside", "Gantry", [
                          ("Steel", "GantrySteel"), ("Paint", prefix + "Paint"), ("Banner", "GantryBanner"),
                          ("Lamp", "GantryLamp"), ("Flag", "Flags")])},
                 ]})
    tmpl = {"name": name, "children": kids}
    out.write("templates/%s.json" % name, tmpl, compact=True)


GANTRY_SPAN = 18.0  # m from the modelled gantry's (and checkpoint gate's) centre to each tower


def kinds(rng, table):
    """One of a theme's (kind, share, smallest, largest scale) entries, by share, and a scale."""
    r, acc = rng.random(), 0.0
    for kind, share, lo, hi in table:
        acc += share
        if r <= acc:
            return kind, rng.uniform(lo, hi)
    kind, _, lo, hi = table[-1]
    return kind, rng.uniform(lo, hi)


# How far a modelled tree's crown reaches from its trunk, in metres at scale 1, and its trunk
# (height, radius) that a capsule holds.
TREE_REACH = {"Broadleaf": 3.4, "Poplar": 1.5, "DryBush": 1.2, "Pine": 2.5, "Fir": 2.9, "Spruce": 1.9,
              "SnowPine": 2.5, "SnowFir": 2.9, "SnowSpruce": 1.9}
TREE_TRUNK = {"Broadleaf": (3.6, 0.3), "Poplar": (3.0, 0.26), "DryBush": (1.6, 0.5), "Pine": (5.0, 0.3),
              "Fir": (4.5, 0.3), "Spruce": (6.5, 0.3), "SnowPine": (5.0, 0.3), "SnowFir": (4.5, 0.3),
              "SnowSpruce": (6.5, 0.3)}
# Clear ground kept from the centre line to the nearest leaf: the race's scenery test holds it.
CLEAR_TO_LEAF = 17.5


def tree_materials(kind, prefix):
    needles = kind.replace("Snow", "") in ("Pine", "Fir", "Spruce")
    mats = [("Bark", "TreeTrunk"),
            ("Needles" if needles else "Leaves", prefix + ("Leaves" if kind != "DryBush" else "DryLeaves"))]
    if kind.startswith("Snow"):
        mats.append(("Snow", prefix + "TreeSnow"))
    return mats


def trees_of(rng, t, prefix, loop, ground, count, taken, placer):
    trees = []
    half = ground.road_width / 2
    for i in range(count):
        kind, scale = kinds(rng, t["Trees"])
        # Each tree keeps the clear ground as far as its crown reaches.
        clearance = max(half + RUN_OFF, CLEAR_TO_LEAF + TREE_REACH[kind] * scale)
        (x, z), = scatter(rng, loop, 1, clearance, taken)
        taken.append((x, z))
        h, r = TREE_TRUNK[kind]
        # The capsule that holds the trunk, half way up it.
        trunk = solid({"name": "Trunk", "transform": {"position": [0, round(h / 2, 3), 0]}, "components": []},
                      {"type": "CapsuleCollider", "radius": r + 0.1, "height": h, "direction": 1})
        crown = [model(piece, "Trees", kind, mat) for piece, mat in tree_materials(kind, prefix)]
        tree = {"name": "Tree%d" % i,
                "transform": {"position": [round(x, 2), round(ground(x, z) - 0.2, 2), round(z, 2)],
                              "rotation": [0, round(rng.uniform(0, 360), 1), 0],
                              "scale": [round(scale, 3)] * 3},
                "children": [trunk] + crown}
        trees.append(placer.place(tree, kind))
    return trees


ROCK_KINDS = [("Boulder", 0.5, 0.8, 1.8), ("RockPile", 0.3, 0.9, 1.6), ("Slab", 0.2, 0.8, 1.5)]
ROCK_BOX = {"Boulder": ([1.6, 1.0, 1.6], 0.3), "RockPile": ([2.6, 1.0, 2.2], 0.3), "Slab": ([2.2, 1.0, 1.4], 0.3)}


def rocks_of(rng, prefix, loop, ground, count, taken, placer):
    rocks = []
    half = ground.road_width / 2
    for i in range(count):
        kind, scale = kinds(rng, ROCK_KINDS)
        (x, z), = scatter(rng, loop, 1, max(half + RUN_OFF, CLEAR_TO_LEAF + 1.4 * scale), taken)
        taken.append((x, z))
        size, cy = ROCK_BOX[kind]
        body = solid(model("Rock", "Rocks", kind, prefix + "Rock"),
                     {"type": "BoxCollider", "size": size, "center": [0, cy, 0]})
        rocks.append(placer.place({"name": "Rock%d" % i,
                                   "transform": {"position": [round(x, 2), round(ground(x, z) - 0.1, 2), round(z, 2)],
                                                 "rotation": [0, round(rng.uniform(0, 360), 1), 0],
                                                 "scale": [round(scale, 3)] * 3},
                                   "children": [body]}, kind))
    return rocks


PLANT_PIECES = {"Grass": ("Plants", [("Grass", "GrassTuft")]), "Shrub": ("Plants", [("Leaves", "Leaves")]),
                "DryBush": ("Trees", [("Bark", None), ("Leaves", "DryLeaves")]),
                "SnowBank": ("Rocks", [("Snow", "SnowBank")])}
PLANT_SCALE = {"Grass": (0.8, 1.5), "Shrub": (0.8, 1.6), "DryBush": (0.6, 1.0), "SnowBank": (0.7, 1.3)}
# Metres beyond the road's edge where the verge's plants start: they have no collider, a car
# runs through a tuft; the snow banks stand back at the clear ground's far side.
PLANT_VERGE = {"Grass": 2.5, "Shrub": 4, "DryBush": 6, "SnowBank": RUN_OFF - 1}


def plants_of(rng, t, prefix, loop, ground, taken, placer):
    """Grass tufts, shrubs and scrub on the verges and the open ground, thickest near the road,
    and on the snow tracks drifts beside it. They stop nothing and cast no shadow: hundreds of
    small casters doubled the shadow pass on a software renderer."""
    plants = []
    half = ground.road_width / 2
    for kind, count in t["Plants"].items():
        model_file, pieces = PLANT_PIECES[kind]
        for i in range(count):
            for _ in range(200):
                x, z = rng.uniform(-150, 150), rng.uniform(-150, 150)
                d = dist_to_path((x, z), loop)
                near = half + PLANT_VERGE[kind]
                # Most of them within 25 m of the road, where the camera sees them close.
                if d > near and (d < near + 25 or rng.random() < 0.25) and \
                        all(abs(x - q[0]) + abs(z - q[1]) > 3 for q in taken[-400:]):
                    break
            taken.append((x, z))
            lo, hi = PLANT_SCALE[kind]
            s = rng.uniform(lo, hi)
            yaw = rng.uniform(0, 360)
            if kind == "SnowBank":
                # Drifts lie along the road.
                k = min(range(len(loop)), key=lambda j: (loop[j][0] - x) ** 2 + (loop[j][2] - z) ** 2)
                b, c = loop[k], loop[(k + 1) % len(loop)]
                yaw = math.degrees(math.atan2(c[0] - b[0], c[2] - b[2])) + 90
            plants.append(placer.place({
                "name": "%s%d" % (kind, i),
                "transform": {"position": [round(x, 2), round(ground(x, z) - 0.05, 2), round(z, 2)],
                              "rotation": [0, round(yaw, 1), 0], "scale": [round(s, 3)] * 3},
                "children": [model(piece, model_file, kind, "TreeTrunk" if mat is None else prefix + mat,
                                   shadows=False) for piece, mat in pieces]}, "Plant" + kind))
    return plants


def fences_of(nodes, loop, ground, road_width):
    """Fences along both sides of the start straight and the last turn before it, a section per
    sample of the smoothed loop so they keep their distance from the road round the bends."""
    fences = []
    n, m = len(nodes), len(loop)
    steps = m // n
    for seg in (n - 3, n - 2, n - 1, 0):
        for s in range(steps):
            k = (seg % n) * steps + s
            a, b = loop[k % m], loop[(k + 1) % m]
            dx, dz = b[0] - a[0], b[2] - a[2]
            length = math.hypot(dx, dz)
            yaw = math.degrees(math.atan2(dx, dz))
            rx, rz = dz / length, -dx / length
            for side in (-1, 1):
                off = side * (road_width / 2 + FENCE_RUN_OFF)
                cx, cz = (a[0] + b[0]) / 2 + rx * off, (a[2] + b[2]) / 2 + rz * off
                # On the inside of a bend tighter than the fence's distance the sections fold
                # back over the clear ground; there the fence is left out.
                if dist_to_path((cx, cz), loop) < abs(off) - 1:
                    continue
                # Sections overlap a little so the outer side of a bend shows no gaps. The boxes
                # a car meets are the planks' and the post's own size.
                rail = round(length + 0.4, 2)
                rail_box = {"type": "BoxCollider", "size": [0.12, 0.15, 1]}
                fences.append({"name": "Fence%d_%d%s" % (seg % n, s, "L" if side < 0 else "R"),
                               "transform": {"position": [round(cx, 2), round(ground(cx, cz), 2), round(cz, 2)],
                                             "rotation": [0, round(yaw, 2), 0]},
                               "children": [
                                   solid(model("Wood", "Trackside", "FenceRail", "FenceWood", pos=[0, 1.0, 0],
                                               scale=[1, 1, rail]), dict(rail_box)),
                                   solid(model("Wood", "Trackside", "FenceRail", "FenceWood", pos=[0, 0.5, 0],
                                               scale=[1, 1, rail]), dict(rail_box)),
                                   solid(model("Wood", "Trackside", "FencePost", "FenceWood",
                                               pos=[0, 0, round(-length / 2, 2)]),
                                         {"type": "BoxCollider", "size": [0.2, 1.2, 0.2], "center": [0, 0.6, 0]}),
                               ]})
                for child, label in zip(fences[-1]["children"], ("RailTop", "RailLow", "Post")):
                    child["name"] = label
    return fences


def loop_frame(loop, k):
    """The point of the loop's sample k, its heading in degrees and its rightward unit vector."""
    m = len(loop)
    a, b = loop[(k - 1) % m], loop[(k + 1) % m]
    dx, dz = b[0] - a[0], b[2] - a[2]
    length = math.hypot(dx, dz) or 1.0
    return loop[k % m], math.degrees(math.atan2(dx, dz)), (dz / length, -dx / length)


def turn_at(loop, k, window=3):
    m = len(loop)
    a0, a1 = loop[(k - window) % m], loop[(k - window + 1) % m]
    b0, b1 = loop[(k + window - 1) % m], loop[(k + window) % m]
    d0, d1 = (a1[0] - a0[0], a1[2] - a0[2]), (b1[0] - b0[0], b1[2] - b0[2])
    return math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1])


BEND_PROP_TURN = math.radians(20)  # turning over a few samples that earns a bend its tyres or bales
BEND_PROP_EVERY = 3  # samples between the walls along one bend
# Metres beyond the road's edge: well past the fences' line, since the drifting autopilot
# slides out that far on the dirt circuit's bends and stuck against bales at the fences' distance.
BEND_PROP_OUT = FENCE_RUN_OFF + 7


def trackside_of(t, nodes, loop, ground, road_width, placer):
    """What stands beside the road for the race: tyre walls or bales on the outside of the
    bends beyond the clear ground (solid, as the fences are), and beside the start a
    crowd on its stands, flags and signs behind the fences (out of any car's reach, so they
    stop nothing)."""
    props = []
    half = road_width / 2
    m, n = len(loop), len(nodes)
    steps = m // n
    fenced = set(((seg % n) * steps + s) % m for seg in (n - 3, n - 2, n - 1, 0) for s in range(steps))
    kind = t["BendProp"]
    mats = {"TyreWall": [("Tyre", "Tyre"), ("Paint", "TyrePaint")],
            "HayBales": [("Hay", "Hay")]}[kind]
    box = {"TyreWall": {"type": "BoxCollider", "size": [0.8, 0.85, 4.0], "center": [0, 0.42, 0]},
           "HayBales": {"type": "BoxCollider", "size": [0.7, 1.2, 4.0], "center": [0, 0.6, 0]}}[kind]
    last = -99
    for k in range(m):
        turn = turn_at(loop, k)
        if abs(turn) < BEND_PROP_TURN or k in fenced or k - last < BEND_PROP_EVERY:
            continue
        p, yaw, (rx, rz) = loop_frame(loop, k)
        side = -1 if turn > 0 else 1  # the outside of the bend
        off = side * (half + BEND_PROP_OUT)
        x, z = p[0] + rx * off, p[2] + rz * off
        ends = [(x + math.sin(math.radians(yaw)) * e, z + math.cos(math.radians(yaw)) * e) for e in (-2.2, 2.2)]
        if min(dist_to_path(q, loop) for q in [(x, z)] + ends) < abs(off) - 1:
            continue  # another stretch of road runs close by, or the bend curls round its ends
        last = k
        obj = {"name": "%s%d" % (kind, k),
               "transform": {"position": [round(x, 2), round(ground(x, z), 2), round(z, 2)],
                             "rotation": [0, round(yaw, 2), 0]},
               "children": [solid(model(piece, "Trackside", kind, mat), dict(box)) if i == 0 else
                            model(piece, "Trackside", kind, mat) for i, (piece, mat) in enumerate(mats)]}
        props.append(placer.place(obj, kind))

    # Beside the start (the loop's first sample): the crowd behind the fence on either side,
    # flags and signs along it.
    for i, k in enumerate((-steps * 2 + 2, -steps + 1, 3)):
        p, yaw, (rx, rz) = loop_frame(loop, k % m)
        for side in (-1, 1):
            off = side * (half + FENCE_RUN_OFF + 4.5)
            x, z = p[0] + rx * off, p[2] + rz * off
            if dist_to_path((x, z), loop) < abs(off) - 1:
                continue
            # The stand's front faces the road.
            face = math.degrees(math.atan2(p[0] - x, p[2] - z))
            props.append(placer.place({
                "name": "Crowd%d%s" % (i, "L" if side < 0 else "R"),
                "transform": {"position": [round(x, 2), round(ground(x, z) - 0.1, 2), round(z, 2)],
                              "rotation": [0, round(face + 180, 2), 0]},
                "children": modelled("Trackside", "Crowd", [("Wood", "FenceWood"), ("Crowd", "Crowd")],
                                     shadows=False)},
                "Crowd"))
    for k in range(-steps * 3, steps * 2, 3):
        p, yaw, (rx, rz) = loop_frame(loop, k % m)
        for side in (-1, 1):
            off = side * (half + FENCE_RUN_OFF + 1.4)
            x, z = p[0] + rx * off, p[2] + rz * off
            if dist_to_path((x, z), loop) < abs(off) - 1:
                continue
            face = math.degrees(math.atan2(p[0] - x, p[2] - z))
            what = "Board" if (k // 3) % 2 else "Flag"
            pieces = [("Steel", "GantrySteel"), ("Banner", "BoardBanner")] if what == "Board" else \
                [("Steel", "GantrySteel"), ("Flag", "Flags")]
            props.append(placer.place({
                "name": "%s%d%s" % (what, k % m, "L" if side < 0 else "R"),
                "transform": {"position": [round(x, 2), round(ground(x, z), 2), round(z, 2)],
                              "rotation": [0, round(face + 180, 2), 0]},
                "children": modelled("Trackside", what, pieces, shadows=False)}, what))
    return props


def checkpoint_gates(scene, nodes, ground, road_width, placer):
    """A solid gate over the road at each of the race's checkpoints, so the checkpoints of a
    lap show from far off. Its columns stand a metre and a half beyond the checkpoint's own
    width: at the gantry's distance a time-trial car running wide out of the quarry's bend met
    one. A checkpoint at the start line has the gantry."""
    objs = {o["name"]: o for o in out.read_json("scenes/%s.scene.json" % scene)["objects"]}
    gates = []
    for c in objs.get("Checkpoints", {}).get("children", []):
        trigger = next((x for x in c["components"] if x["type"] == "BoxCollider"), {})
        half = max(road_width / 2 + FENCE_RUN_OFF, trigger.get("size", [0])[0] / 2 + 1.5)
        x, _, z = c["transform"]["position"]
        if math.hypot(x - nodes[0][0], z - nodes[0][2]) < 30:
            continue
        yaw = c["transform"].get("rotation", [0, 0, 0])[1]
        column = lambda label, sx: solid({"name": label, "transform": {"position": [sx, 3, 0],
                                                                      "scale": [0.7, 6, 0.7]},
                                          "components": []})
        gates.append(placer.place({
            "name": "Gate" + c["name"],
            "transform": {"position": [x, round(ground(x, z), 2), z], "rotation": [0, yaw, 0]},
            "children": [column("ColumnL", -half), column("ColumnR", half),
                         {"name": "Arch", "transform": {"scale": [round(half / GANTRY_SPAN, 4), 1, 1]},
                          "children": modelled("Trackside", "Checkpoint",
                                               [("Paint", "CheckpointPaint"), ("Banner", "CheckpointBanner")],
                                               shadows=False)}]},
            "Gate"))
    return gates


RELIEF_STEP = 26  # metres between the hills and rock faces round the outside of the wall
RELIEF_OUT = 16  # metres outside the wall


def relief_of(rng, t, prefix, loop, ground, placer):
    """Hills and rock faces round the outside of the map's wall, where no car reaches (so they
    need no collider and never touch the racing line), and on the quarry rock faces inside it
    too, far off the road and solid. The ground under the wall is where they stand."""
    relief = []
    x0, z0 = ground.origin[0] + EDGE_INSET, ground.origin[2] + EDGE_INSET
    x1, z1 = ground.origin[0] + ground.size[0] - EDGE_INSET, ground.origin[2] + ground.size[2] - EDGE_INSET
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    k = 0
    for (a, b, out_dir) in (((x0, z0), (x1, z0), (0, -1)), ((x1, z0), (x1, z1), (1, 0)),
                            ((x1, z1), (x0, z1), (0, 1)), ((x0, z1), (x0, z0), (-1, 0))):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        for s in range(int(length // RELIEF_STEP) + 1):
            u = s * RELIEF_STEP / length
            wx, wz = a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u
            kind = t["Relief"][rng.randrange(len(t["Relief"]))]
            out_m = RELIEF_OUT + rng.uniform(0, 8) + (6 if kind == "Mound" else 0)
            x, z = wx + out_dir[0] * out_m, wz + out_dir[1] * out_m
            # Facing the middle of the map, along the wall.
            face = math.degrees(math.atan2(cx - x, cz - z)) if kind == "RockFace" else \
                math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) + 90
            s_ = rng.uniform(0.9, 1.5)
            mat = prefix + ("Rock" if kind == "RockFace" else "Mound")
            piece = "Rock" if kind == "RockFace" else "Ground"
            relief.append(placer.place({
                "name": "%s%d" % (kind, k),
                "transform": {"position": [round(x, 2), round(ground(wx, wz) - 1.0, 2), round(z, 2)],
                              "rotation": [0, round(face, 1), 0], "scale": [round(s_, 3)] * 3},
                "children": [model(piece, "Rocks", kind, mat, shadows=False)]}, kind))
            k += 1
    for i in range(t.get("InnerFaces", 0)):
        (x, z), = scatter(rng, loop, 1, ground.road_width / 2 + 45, [])
        face = math.degrees(math.atan2(cx - x, cz - z))
        relief.append(placer.place({
            "name": "Face%d" % i,
            "transform": {"position": [round(x, 2), round(ground(x, z) - 0.8, 2), round(z, 2)],
                          "rotation": [0, round(face, 1), 0]},
            "children": [solid(model("Rock", "Rocks", "RockFace", prefix + "Rock"),
                               {"type": "BoxCollider", "size": [23, 10, 8], "center": [0, 4, 0]})]},
            "InnerFace"))
    return relief


def backdrop_of(t, prefix, ground):
    """The rings on the horizon round the middle of the map: mountains on every track, and
    hills or a forest in front of them by theme. Far beyond any shadow."""
    centre = [ground.origin[0] + ground.size[0] / 2, 0, ground.origin[2] + ground.size[2] / 2]
    pieces = {"Mountains": [("Rock", "Mountain"), ("Snow", "MountainSnow")], "Hills": [("Ground", "Hills")],
              "Forest": [("Needles", "ForestFar")]}
    return {"name": "Backdrop", "transform": {"position": centre}, "children": [
        {"name": ring, "children": [model(piece, "Backdrop", ring, prefix + mat, shadows=False)
                                    for piece, mat in pieces[ring]]} for ring in t["Backdrop"]]}



def main():
    global out
    out = sk.Output.from_args()
    for name, m in SHARED.items():
        out.write("materials/%s.json" % name, m)
    # Each track's record names its scenery template, its theme, its tree and rock counts and the
    # seed they are scattered from; the layout follows its own scene's path and ground.
    for track in sk.content.tracks():
        s = track["scenery"]
        if s["theme"] not in THEMES:
            raise SystemExit("assets/content/tracks.json: %s asks for the scenery theme %s, which "
                             "make_scenery.py does not have" % (track["scene"], s["theme"]))
        build(s["template"], track["scene"], s["theme"], THEMES[s["theme"]], scene_layout(track["scene"]), s["trees"],
              s["rocks"], s["seed"])


if __name__ == "__main__":
    main()

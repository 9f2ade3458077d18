#!/usr/bin/env python3
"""Writes the circuit scenery templates: road ribbon on the scene's "Path", terrain over the
scene's "Terrain" collider, trees, rocks, fences, marker wands along the road's edges, the wall
round the map, the start arch, the sun and the sky. A race
scene takes one in with a TemplateInstance. Each template is laid out along its own scene's
path and ground (read from the scene file), so nothing stands on the road and everything stands
on the ground: it runs after scripts/make_race_scenes.py."""
import math
import random

import scenekit as sk

out = None  # the sk.Output of this run
ROAD_WIDTH = 14  # for a scene whose ground carries no road width of its own

THEMES = {
    "DirtCircuit": {
        "Road": {"kind": "edged", "colors": ["#4e3622ff", "#684830ff", "#e4d6b4ff"], "scale": 8},
        "Ground": {"kind": "noise", "colors": ["#8a6a3cff", "#a07c4aff"], "scale": 6},
        "Marker": ["#f0f0f0ff", "#d02828ff"],
        "Leaves": "#3e6a2aff", "LeavesTop": "#4f7d32ff", "Rock": "#857a6cff",
        "Sky": {"_SkyTint": "#4f86c8ff", "_HorizonColor": "#d8c8a8ff", "_GroundColor": "#6a5030ff"},
        "Ambient": "#2a2826ff", "AmbientSky": "#8a9ab4ff", "AmbientGround": "#7a6248ff",
        "Fog": "#d0c4aaff", "Sun": "#fff0d8ff",
        "Terrain": {"Dirt": "#94723fff", "Road": "#6e4e30ff", "Verge": "#b89464ff", "Grass": "#5e6a2cff",
                    "Snow": "#eef2f8ff", "grass": 0.55, "snow": 0},
    },
    "Quarry": {
        "Road": {"kind": "edged", "colors": ["#6a6866ff", "#8a8782ff", "#e8e4dcff"], "scale": 10},
        "Ground": {"kind": "noise", "colors": ["#b08a58ff", "#c49c66ff"], "scale": 6},
        "Marker": ["#f0f0f0ff", "#e07018ff"],
        "Leaves": "#4a6a2eff", "LeavesTop": "#5c7a36ff", "Rock": "#9a8e7cff",
        "Sky": {"_SkyTint": "#5a8cc8ff", "_HorizonColor": "#e0ccaaff", "_GroundColor": "#7a5c38ff"},
        "Ambient": "#2c2a28ff", "AmbientSky": "#90a0b8ff", "AmbientGround": "#8a7050ff",
        "Fog": "#d8c8a8ff", "Sun": "#fff2dcff",
        "Terrain": {"Dirt": "#b89060ff", "Road": "#7c7a76ff", "Verge": "#d0ba94ff", "Grass": "#7a7a3cff",
                    "Snow": "#eef2f8ff", "grass": 0.3, "snow": 0},
    },
    # A pine forest: a pale dirt road on a dark mossy floor, so the road reads from far off
    # under the trees; a cool, hazy sky.
    "Pine": {
        "Road": {"kind": "edged", "colors": ["#8c6640ff", "#a27850ff", "#eee2c2ff"], "scale": 8},
        "Ground": {"kind": "noise", "colors": ["#3c4824ff", "#4c5630ff"], "scale": 6},
        "Marker": ["#f0f0f0ff", "#f0a018ff"],
        "Leaves": "#1e3a22ff", "LeavesTop": "#2a4c2cff", "Rock": "#7a766cff",
        "Sky": {"_SkyTint": "#5c80a8ff", "_HorizonColor": "#c4ccc4ff", "_GroundColor": "#3c4030ff"},
        "Ambient": "#262826ff", "AmbientSky": "#7a8a9aff", "AmbientGround": "#3c4430ff",
        "Fog": "#b8c2baff", "Sun": "#fff0dcff",
        # Bare soil between the moss, needles by the road.
        "Terrain": {"Dirt": "#4e3e28ff", "Road": "#94704aff", "Verge": "#6c5636ff", "Grass": "#3a4822ff",
                    "Snow": "#eef2f8ff", "grass": 0.8, "snow": 0},
        # Mist lies in the valley: low ground fogs sooner.
        "HeightFog": {"fogHeight": 0, "fogHeightDensity": 1.5, "fogHeightFalloff": 15},
        "Pines": True,
    },
    "Snow": {
        "Road": {"kind": "edged", "colors": ["#7c8290ff", "#9aa0acff", "#3c4250ff"], "scale": 8},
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


def pine(h, prefix):
    """A pine h metres tall: a bare trunk under three tiers of needles narrowing upwards, each
    turned against the one below so the outline reads as a cone."""
    tiers = [(0.38, 0.34, 0.3), (0.58, 0.25, 0.26), (0.78, 0.15, 0.24)]
    return [solid(part("Trunk", "cylinder", "TreeTrunk", [0, h * 0.25, 0], [0.45, h * 0.5, 0.45]), TRUNK)] + [
        solid(part("Tier%d" % k, "box", prefix + ("LeavesTop" if k == 2 else "Leaves"), [0, round(h * y, 3), 0],
                   [round(h * w, 3), round(h * d, 3), round(h * w, 3)], [0, 45 * (k % 2), 0]))
        for k, (y, w, d) in enumerate(tiers)]


def terrain_material(scene, t, loop, ground, seed):
    """The track's own ground material: its splat follows this track's road, in its theme's
    layer colours, so two tracks of one theme each get their own."""
    tt = t["Terrain"]
    size = ground.size
    out.write_bytes("textures/terrain/%s.png" % scene,
                    sk.splat.make(loop, ground.origin, size, ground.road_width, tt["grass"], tt["snow"], seed))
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
                                         "fogEndDistance": 420, **t.get("HeightFog", {})}]},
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
    trees = []
    taken = []
    for i, (x, z) in enumerate(scatter(rng, loop, trees_n, road_width / 2 + RUN_OFF, taken)):
        taken.append((x, z))
        h = rng.uniform(4.5, 8)
        yaw = rng.uniform(0, 90)
        trees.append({"name": "Tree%d" % i, "transform": {"position": [round(x, 2), round(ground(x, z) - 0.2, 2),
                                                                       round(z, 2)],
                                                         "rotation": [0, round(yaw, 1), 0]},
                      "children": pine(h * 1.5, prefix) if t.get("Pines") else [
                          solid(part("Trunk", "cylinder", "TreeTrunk", [0, h * 0.2, 0], [0.5, h * 0.4, 0.5]),
                                TRUNK),
                          solid(part("Crown", "box", prefix + "Leaves", [0, h * 0.55, 0],
                                     [h * 0.45, h * 0.45, h * 0.45], [0, 0, 0])),
                          solid(part("Top", "box", prefix + "LeavesTop", [0, h * 0.85, 0],
                                     [h * 0.28, h * 0.3, h * 0.28], [0, 45, 0])),
                      ]})
    # Props of a kind differ only in where they stand and how big they are: each kind is a
    # template of the scenery's own (templates/scenery/NAME/), placed once per prop.
    placer = sk.Placer(out, "templates/scenery/" + name)
    trees = [placer.place(tree, "Pine" if t.get("Pines") else "Tree") for tree in trees]
    kids.append({"name": "Trees", "children": trees})
    rocks = []
    for i, (x, z) in enumerate(scatter(rng, loop, rocks_n, road_width / 2 + RUN_OFF, taken)):
        taken.append((x, z))
        s = rng.uniform(0.8, 2.4)
        rocks.append(solid(part("Rock%d" % i, "sphere", prefix + "Rock",
                                [round(x, 2), round(ground(x, z) + s * 0.2, 2), round(z, 2)],
                                [round(s * rng.uniform(1, 1.6), 2), round(s * 0.7, 2), round(s, 2)],
                                [0, round(rng.uniform(0, 180), 1), round(rng.uniform(-10, 10), 1)]), ROCK))
    kids.append({"name": "Rocks", "children": [placer.place(rock, "Rock") for rock in rocks]})

    # Fences along both sides of the start straight and the last turn before it, a section per
    # sample of the smoothed loop so they keep their distance from the road round the bends.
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
                # Sections overlap a little so the outer side of a bend shows no gaps.
                rail = length + 0.4
                fences.append({"name": "Fence%d_%d%s" % (seg % n, s, "L" if side < 0 else "R"),
                               "transform": {"position": [round(cx, 2), round(ground(cx, cz), 2), round(cz, 2)],
                                             "rotation": [0, round(yaw, 2), 0]},
                               "children": [
                                   solid(part("RailTop", "box", "FenceWood", [0, 1.0, 0], [0.12, 0.15, round(rail, 2)])),
                                   solid(part("RailLow", "box", "FenceWood", [0, 0.5, 0], [0.12, 0.15, round(rail, 2)])),
                                   solid(part("Post", "box", "FenceWood", [0, 0.6, round(-length / 2, 2)], [0.2, 1.2, 0.2])),
                               ]})
    kids.append({"name": "Fences", "children": [placer.place(f, "Fence") for f in fences]})
    kids.append({"name": "Edge", "children": [placer.place(w, "Wall") for w in edge_walls(ground, prefix)]})
    kids.append({"name": "Markers", "children": [placer.place(m, "Marker")
                                                 for m in edge_markers(loop, ground, road_width, prefix)]})

    a, b = nodes[0], nodes[1]
    yaw = math.degrees(math.atan2(b[0] - nodes[-1][0], b[2] - nodes[-1][2]))
    # The posts stand at the far side of the clear ground, as the fences do: the grid bunches
    # under the arch, and a post at the road's edge caught the cars pushed wide off the start.
    half = road_width / 2 + FENCE_RUN_OFF
    kids.append({"name": "StartArch", "transform": {"position": [a[0], round(ground(a[0], a[2]), 2), a[2]],
                                                    "rotation": [0, round(yaw, 3), 0]},
                 "children": [
                     solid(part("PostL", "box", "ArchPost", [-half, 3, 0], [0.8, 6, 0.8])),
                     solid(part("PostR", "box", "ArchPost", [half, 3, 0], [0.8, 6, 0.8])),
                     part("Banner", "box", "ArchBanner", [0, 6.2, 0], [2 * half + 0.8, 1.4, 0.3]),
                 ]})
    tmpl = {"name": name, "children": kids}
    out.write("templates/%s.json" % name, tmpl, compact=True)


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

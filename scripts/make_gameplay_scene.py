#!/usr/bin/env python3
"""Writes the career level scene GamePlay and its level pieces (after make_race_scenes.py and
make_scenery.py, whose race templates and materials it reuses).

Every level of assets/content/levels.json shares one stretch of rolling ground; GameManager keeps the chosen one and
dresses the ground as dirt or snow by the stored mode. Each level is a course from its start to
a finish arch through a line of gates, with the props its difficulty brings: held crates, ramps,
fire gates and a late sliding barrier. The path through the gates is what the autopilot and the
race follow."""
import math
import random

import scenekit as sk
from scenekit import r3, yaw_deg

out = None  # the sk.Output of this run
t = sk.theme()
kit, ui, pin, centered = sk.kit, sk.ui, sk.pin, sk.centered

SIZE, RES = 440.0, 45  # the ground's side in metres and its samples per side
COURSE_HALF = 150  # courses stay inside this square, the scenery outside it
GATE_HALF = 7.5  # m from a gate's centre to each post
RUN_IN = 12.0  # m of path behind the start
LEVELS = sk.content.levels()
# The career's cars in the career garage's order (CurrentPlayer picks one): the garage cars that
# the career offers.
CAREER_CARS = [c["template"] for c in sk.content.cars() if "career" in c]
ENVS, PLACER = None, None  # the terrain modes' sceneries and the dressing's templates, set by main


def height_at(x, z):
    # Long low swells: off-road enough to unsettle a car, never steep enough to stop one.
    return round(1.2 * math.sin(x / 37.0) * math.cos(z / 41.0) + 0.8 * math.sin((x + z) / 53.0) + 2.0, 4)


HEIGHTS = []
for _z in range(RES):
    for _x in range(RES):
        HEIGHTS.append(height_at(-SIZE / 2 + _x * SIZE / (RES - 1), -SIZE / 2 + _z * SIZE / (RES - 1)))


def ground(x, z):
    """The height the wheels meet."""
    return sk.bilinear(HEIGHTS, RES, SIZE, x, z)


MATERIALS = {
    # Unlit, so a gate keeps its bright face against the sun as well as with it. A gate driven
    # through turns green, one passed by grey (not the finish arch's dark red): where it was
    # stays readable.
    "LevelGate": {"shader": "Unlit", "color": "#ff7a10ff"},
    "LevelGateCleared": {"shader": "Unlit", "color": "#3cc850ff"},
    "LevelGateMissed": {"shader": "Unlit", "color": "#5c5c5cff"},
    "LevelGateMarker": {"shader": "Unlit", "color": "#ffe030ff"},
    "LevelCrate": {"shader": "Standard", "color": "#b0803cff"},
    "LevelBarrier": {"shader": "Standard", "color": "#e8d020ff"},
    # The course kit's pieces carry their colours in their vertex colours; the flames glow.
    "CourseKit": {"shader": "Standard", "color": "#ffffffff"},
    "LevelFlame": {"shader": "Unlit", "color": "#ffffffff"},
}
# The career's ground in each terrain mode, from one splat per level: the bare ground, the worn
# course, its churned verge, grass patches, and a top layer that lies thick or thin with the wind:
# snow in the snow mode, a paler dry crust on dirt, so the open ground reads in patches in both.
GROUND = {
    "Dirt": {"Dirt": "#86643aff", "Road": "#5e4026ff", "Verge": "#a8875aff", "Grass": "#5a6a2aff",
             "Snow": "#9a7c4cff"},
    "Snow": {"Dirt": "#5e5246ff", "Road": "#8a8a90ff", "Verge": "#c4ccd8ff", "Grass": "#6a6a50ff",
             "Snow": "#e8ecf2ff"},
}
SPLAT_GRASS, SPLAT_TOP = 0.7, 1.0  # how much of the open ground each of those two layers covers
COURSE_WIDTH = 8.0  # m of worn ground along a course's line


def kit_part(name, piece, pos=(0, 0, 0), yaw=None, mat="CourseKit", scale=None, active=True):
    """A piece of the course kit (models/CourseKit, scripts/models/course_kit.py)."""
    tr = {"position": r3(pos)}
    if yaw is not None:
        tr["rotation"] = [0, round(yaw, 1), 0]
    if scale:
        tr["scale"] = r3(scale)
    return sk.Node(name, [sk.comp("MeshFilter", model=sk.asset("models/CourseKit"), part=piece),
                          sk.comp("MeshRenderer", materials=[sk.asset("materials/" + mat)])],
                   transform=tr, active=active)


def part(name, mesh, mat, pos, scale=None, rot=None, collider=False):
    tr = {"position": r3(pos)}
    if scale:
        tr["scale"] = r3(scale)
    if rot:
        tr["rotation"] = r3(rot)
    comps = [sk.comp("MeshFilter", mesh=mesh), sk.comp("MeshRenderer", materials=[sk.asset("materials/" + mat)])]
    if collider:
        comps.append(sk.comp("BoxCollider"))
    return sk.Node(name, comps, transform=tr)


# ---- Level pieces: one template per kind of prop, placed by each level ----

def piece_templates():
    # Two posts with a banner across, 15 m apart: read from afar as a gate to drive through.
    # Only a guide, so nothing of it is solid; the posts reach into the ground, which rolls.
    gate = sk.template(sk.Node("Gate", [
        sk.comp("LevelGate", halfWidth=GATE_HALF - 0.3, aheadMaterial=sk.asset("materials/LevelGate"),
                clearedMaterial=sk.asset("materials/LevelGateCleared"),
                missedMaterial=sk.asset("materials/LevelGateMissed"))], [
        # Modelled in scripts/models/gate.py, posts GATE_HALF either side; its two parts (posts
        # and banner) share the one slot, which LevelGate swaps as the gate is driven through.
        sk.Node("Body", [sk.comp("MeshFilter", model=sk.asset("models/Gate")),
                         sk.comp("MeshRenderer", materials=[sk.asset("materials/LevelGate")])])]))
    # Held around the start, then let go: a car that hits it knocks it about.
    crate = sk.template(sk.Node("Crate", [sk.comp("Rigidbody", mass=60), sk.comp("myCarRigid")], [
        sk.Node("Box", [sk.comp("MeshFilter", mesh="box"),
                        sk.comp("MeshRenderer", materials=[sk.asset("materials/LevelCrate")]),
                        sk.comp("BoxCollider", size=[1.2, 1.2, 1.2])], transform={"scale": [1.2, 1.2, 1.2]})]))
    # A wedge 8 m long rising 1.1 m; its low edge sits on the ground. The deck is what the
    # wheels meet; the model (a steel deck on a braced frame) draws it, its top on the deck's.
    ramp = sk.template(sk.Node("Ramp", children=[
        sk.Node("Deck", [sk.comp("BoxCollider")],
                transform={"position": [0, 0.35, 0], "rotation": [-8, 0, 0], "scale": [6, 0.4, 8]}),
        kit_part("Model", "Ramp")]))
    # Two pillars with cold braziers on top and a banner across: driven through, the braziers
    # burst into flame and throw embers.
    fire = sk.template(sk.Node("FireGate", layer="Trigger", components=[
        sk.comp("BoxCollider", isTrigger=True, size=[16, 4, 2]),
        sk.comp("FireCollider", Fireparticle={"ref": "Flames"}, Particles={"ref": "Embers"})], children=[
        kit_part("Body", "FireGate"),
        sk.Node("Flames", active=False, children=[
            kit_part("Left", "Flame", (-7.5, 4.8, 0), mat="LevelFlame"),
            kit_part("Right", "Flame", (7.5, 4.8, 0), 60, mat="LevelFlame")]),
        sk.Node("Embers", active=False, children=[
            kit_part("Left", "Embers", (-7.5, 5.6, 0), mat="LevelFlame"),
            kit_part("Right", "Embers", (7.5, 5.6, 0), 90, mat="LevelFlame")])]))
    # Slides along beside the course late in the level, to its waypoint.
    barrier = sk.template(sk.Node("SlidingBarrier", children=[
        sk.Node("Block", [sk.comp("MeshFilter", mesh="box"),
                          sk.comp("MeshRenderer", materials=[sk.asset("materials/LevelBarrier")]),
                          sk.comp("Rigidbody", isKinematic=True), sk.comp("BoxCollider"),
                          sk.comp("pathmovement", waypoints={"ref": "Waypoint"}, speed=2)],
                transform={"position": [0, 0.6, 0], "scale": [4, 1.2, 1]}),
        sk.Node("Waypoint", transform={"position": [0, 0.6, 20]})]))
    # Lattice towers with flags and a chequered banner across; the towers' blocks are solid.
    solid = lambda name, x: sk.Node(name, [sk.comp("BoxCollider")],
                                    transform={"position": [x, 3, 0], "scale": [0.8, 6, 0.8]})
    finish = sk.template(sk.Node("Finish", children=[
        solid("PostL", -12.5), solid("PostR", 12.5), kit_part("Arch", "FinishArch"),
        sk.Node("Line", [sk.comp("BoxCollider", isTrigger=True, size=[24, 5, 2]),
                         sk.comp("Level_Complete_Collider")], layer="Trigger",
                transform={"position": [0, 2.5, 0]})]))
    return {"Gate": gate, "Crate": crate, "Ramp": ramp, "FireGate": fire,
            "SlidingBarrier": barrier, "Finish": finish}


PIECES = piece_templates()


def piece(kind, name, pos, yaw):
    return sk.Instance(name, "templates/career/" + kind, source=PIECES[kind], position=r3(pos),
                       rotation=[0, round(yaw, 3), 0])


# ---- The courses ----

def course(level):
    """The gate points of a level: longer and twistier the harder it is (difficulty 0 to 1)."""
    rng = random.Random(level["course"]["seed"])
    d = level["difficulty"]
    n = 9 + int(d * 14)  # gates, 26 m apart
    step = 26.0
    bend = math.radians(8 + 26 * d)
    heading = rng.uniform(0, 2 * math.pi)
    x, z = -math.sin(heading) * 60, -math.cos(heading) * 60
    pts = [(x, z)]
    turn = 0.0
    for k in range(n):
        if k % 3 == 0:
            turn = rng.uniform(-bend, bend)
        heading += turn
        nx, nz = x + math.sin(heading) * step, z + math.cos(heading) * step
        if abs(nx) > COURSE_HALF or abs(nz) > COURSE_HALF:
            # Turn back toward the middle rather than leave the ground.
            to_mid = math.atan2(-x, -z)
            diff = (to_mid - heading + math.pi) % (2 * math.pi) - math.pi
            heading += max(-bend * 1.5, min(bend * 1.5, diff))
            nx, nz = x + math.sin(heading) * step, z + math.cos(heading) * step
        x, z = nx, nz
        pts.append((x, z))
    return pts


def direction(pts, k):
    a, b = pts[max(k - 1, 0)], pts[min(k + 1, len(pts) - 1)]
    m = math.hypot(b[0] - a[0], b[1] - a[1])
    return ((b[0] - a[0]) / m, (b[1] - a[1]) / m)


def seg_distance(x, z, line):
    """Metres from (x, z) to the nearest span of the polyline."""
    best = 1e9
    for (ax, az), (bx, bz) in zip(line, line[1:]):
        ex, ez = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * ex + (z - az) * ez) / (ex * ex + ez * ez or 1e-9)))
        best = min(best, math.hypot(ax + ex * t - x, az + ez * t - z))
    return best


def level_ground(level, theme, env):
    """The level's own ground in one terrain mode: the shared rolling ground, its course worn in."""
    tint = GROUND[theme]
    name = "%s%s" % (level["name"], theme)
    out.write("materials/career/%s.json" % name, {
        "shader": "Standard", "color": tint["Dirt"],
        "splatTexture": {"asset": "textures/career/%s" % level["name"]},
        "detailTexture": {"kind": "noise", "colors": ["#5c5c5cff", "#a4a4a4ff"], "scale": 24, "size": 128},
        "colors": {"_RoadColor": tint["Road"], "_VergeColor": tint["Verge"], "_GrassColor": tint["Grass"],
                   "_SnowColor": tint["Snow"]},
        "floats": {"_SplatX": -SIZE / 2, "_SplatZ": -SIZE / 2, "_SplatSizeX": SIZE, "_SplatSizeZ": SIZE,
                   "_DetailScale": 0.25}})
    return sk.Node("Ground", [sk.comp("MeshFilter", mesh="terrain", groundSource=env.child("Terrain").ref(),
                                      groundOffset=-0.05),
                              sk.comp("MeshRenderer", materials=[sk.asset("materials/career/" + name)],
                                      castShadows=False)])


def level_splat(level, driven):
    # One splat per level, both modes reading it in their own colours; the line runs there and
    # back, so the splat's loop closes along the course rather than across the ground.
    loop = [(x, 0, z) for x, z in driven + driven[-2:0:-1]]
    out.write_bytes("textures/career/%s.png" % level["name"],
                    sk.splat.make(loop, (-SIZE / 2, 0, -SIZE / 2), (SIZE, 1, SIZE), COURSE_WIDTH,
                                  SPLAT_GRASS, SPLAT_TOP, level["course"]["seed"]))


def level_dressing(level, pts, driven, theme, env, placer):
    """What stands round one level's course in one terrain mode, none of it solid, so nothing
    changes how the course drives: tyre stacks or hay bales on the outside of its bends, a
    fence along a straight, flags at the start and the finish, and trees, bushes and rocks back
    from the line."""
    dressing = sk.Node(theme + "Dressing", [sk.comp("StaticBatch")], active=theme == "Dirt")
    dressing.add(level_ground(level, theme, env))
    rng = random.Random(level["course"]["seed"] * 7 + (1 if theme == "Snow" else 0))
    props = dressing.add(sk.Node("Props"))
    count = [0]

    def put(piece, x, z, yaw):
        count[0] += 1
        props.add(placer.place(kit_part("%s%d" % (piece, count[0]), piece, (x, ground(x, z) - 0.05, z), yaw).to_json(),
                               piece))

    def side_of(k, off):
        dx, dz = direction(pts, k)
        x, z = pts[k]
        return x + dz * off, z - dx * off, yaw_deg((dx, 0, dz))

    barrier = "TyreStack" if theme == "Dirt" else "HayBale"
    for k in range(1, len(pts) - 1):
        (ax, az), (bx, bz), (cx, cz) = pts[k - 1], pts[k], pts[k + 1]
        turn = math.atan2(ax - bx, az - bz) - math.atan2(bx - cx, bz - cz)
        turn = (turn + math.pi) % (2 * math.pi) - math.pi
        if abs(turn) > math.radians(10):
            # The outside of the bend, where a car runs wide.
            outside = 1 if turn > 0 else -1
            for j in (-1, 0, 1):
                x, z, yaw = side_of(k, outside * 11.5)
                dx, dz = direction(pts, k)
                put(barrier, x + dx * j * 2.2, z + dz * j * 2.2, yaw + 90)
        elif k % 5 == 2:
            x, z, yaw = side_of(k, rng.choice((-1, 1)) * 13)
            put("Fence", x, z, yaw + 90)
    for k, off in ((0, -9.5), (0, 9.5), (len(pts) - 1, -15), (len(pts) - 1, 15)):
        x, z, yaw = side_of(k, off)
        put("Flag", x, z, yaw)
    kinds = (["Broadleaf", "Broadleaf", "Bush", "DryBush"] if theme == "Dirt" else ["Pine", "PineSnow", "PineSnow"])
    rocks = "Rock" if theme == "Dirt" else "RockSnow"
    xs, zs = [x for x, _ in driven], [z for _, z in driven]
    placed = 0
    for attempt in range(1200):
        if placed >= 64:
            break
        x = rng.uniform(min(xs) - 45, max(xs) + 45)
        z = rng.uniform(min(zs) - 45, max(zs) + 45)
        if max(abs(x), abs(z)) > SIZE / 2 - 5:
            continue
        d = seg_distance(x, z, driven)
        if not 16 < d < 60:
            continue
        placed += 1
        piece = rocks if placed % 5 == 0 else kinds[rng.randrange(len(kinds))]
        props.add(placer.place(kit_part("%s%d" % (piece, placed), piece, (x, ground(x, z) - 0.15, z),
                                        rng.uniform(0, 360), scale=[round(rng.uniform(0.8, 1.4), 2)] * 3).to_json(),
                               piece))
    return dressing


def level_content(levels, level, pts):
    root = levels.add(sk.Node(level["name"], active=False))
    path = root.add(sk.Node("Path", [sk.comp("PathCircuit", smoothSteps=6, lineReach=0)]))
    # The path runs on straight past the finish before it closes back to the start, so the
    # line through the finish arch is straight and the racers' smoothed path does not cut it.
    ex, ez = direction(pts, len(pts) - 1)
    run_out = [(pts[-1][0] + ex * 26 * k, pts[-1][1] + ez * 26 * k) for k in (1, 2)]
    # It starts a little behind the start, so the stretch that closes it ends behind the car:
    # were it to end at the start, a car on the grid would be as near the end of the path as its
    # beginning, count as at the end, and a respawn there would put it past the finish.
    sx, sz = direction(pts, 0)
    run_in = [(pts[0][0] - sx * RUN_IN, pts[0][1] - sz * RUN_IN)]
    # The way back comes round behind the start, by whichever side keeps it furthest from the
    # start, in even steps: one long span between short ones bends the smoothed path into loops
    # round its ends.
    def clearance(a, b):
        (px, pz), (ax, az), (bx, bz) = pts[0], a, b
        abx, abz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((px - ax) * abx + (pz - az) * abz) / (abx * abx + abz * abz)))
        return math.hypot(ax + abx * t - px, az + abz * t - pz)

    behind = max(((pts[0][0] - sx * 40 + sz * 50 * side, pts[0][1] - sz * 40 - sx * 50 * side)
                  for side in (-1, 1)), key=lambda w: clearance(run_out[-1], w))

    def steps(a, b):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 26))
        return [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(1, n + 1)]

    way_back = steps(run_out[-1], behind) + steps(behind, run_in[0])[:-1]
    course = run_in + pts + run_out + way_back
    driven = run_in + pts + run_out
    level_splat(level, driven)
    # The way back is driven too, by a car respawned there or the racers' path: nothing stands
    # near it either.
    for theme, env in (("Dirt", ENVS["Dirt"]), ("Snow", ENVS["Snow"])):
        root.add(level_dressing(level, pts, driven + way_back + [run_in[0]], theme, env, PLACER))
    for k, (x, z) in enumerate(course):
        # Facing along the course: a car put back on a node drives on the way it faces.
        dx, dz = direction(course, k)
        path.add(sk.Node("Node%d" % k, transform={"position": r3((x, ground(x, z) + 0.3, z)),
                                                  "rotation": [0, round(yaw_deg((dx, 0, dz)), 3), 0]}))
    dx, dz = direction(pts, 0)
    root.add(sk.Node("SpawnPoint", transform={"position": r3((pts[0][0], ground(*pts[0]) + 0.9, pts[0][1])),
                                              "rotation": [0, round(yaw_deg((dx, 0, dz)), 3), 0]}))
    props = root.add(sk.Node("Props"))
    last = len(pts) - 1
    # A gate across every other point between the start and the finish, in course order.
    for k in range(2, last - 1, 2):
        x, z = pts[k]
        dx, dz = direction(pts, k)
        props.add(piece("Gate", "Gate%d" % k, (x, ground(x, z), z), yaw_deg((dx, 0, dz))))
    rng = random.Random(level["props"]["seed"])
    spots = list(range(3, last - 1))
    rng.shuffle(spots)
    used = set()

    def take():
        for s in spots:
            if s not in used and s - 1 not in used and s + 1 not in used:
                used.add(s)
                return s
        return None

    counts = {kind: n for kind, n in level["props"].items() if kind != "seed"}
    for kind, count in counts.items():
        for c in range(count):
            s = take()
            if s is None:
                break
            # A prop halfway between two gate points, where the course runs straight on.
            x, z = [(a + b) / 2 for a, b in zip(pts[s], pts[s + 1])]
            dx, dz = direction(pts, s)
            yaw = yaw_deg((dx, 0, dz))
            name = "%s%d" % (kind, c)
            if kind == "Crate":
                # A pile of three beside the line, held still around the start.
                side = rng.choice((-1, 1))
                for j in range(3):
                    off = side * (5.5 + 1.4 * j)
                    px, pz = x + dz * off, z - dx * off
                    props.add(piece("Crate", "%s_%d" % (name, j), (px, ground(px, pz) + 0.7, pz), yaw))
            elif kind == "SlidingBarrier":
                # Well off the line, sliding further away: it only closes the wide way round.
                side = rng.choice((-1, 1))
                px, pz = x + dz * 16 * side, z - dx * 16 * side
                props.add(piece(kind, name, (px, ground(px, pz), pz), yaw + 90 * side))
            else:
                props.add(piece(kind, name, (x, ground(x, z) - (0.05 if kind == "Ramp" else 0), z), yaw))
    fx, fz = pts[last]
    dx, dz = direction(pts, last)
    root.add(piece("Finish", "Finish", (fx, ground(fx, fz), fz), yaw_deg((dx, 0, dz))))
    # The objective, typed in at the start and gone 28 s later: below the advertising banner and
    # the level's clock under it.
    banner = root.add(sk.Node("Objective", [sk.comp("Canvas", sortingOrder=5, clearOfTopInset=True)]))
    label = banner.add(kit.backed(kit.label("Text", "lead", level["objective"],
                                            where=pin("top", (900, 60), (0, t.space("top") + 60 + 56 + t.space("gap"))))))
    banner.with_component(sk.comp("TextAnim", objText=label.ref("Text"), letterPause=0.04))
    return root


def path_length(pts):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))


# A level's limits.time is in seconds, set against the autopilot (build/bench/bench_level_fit): its
# time on dirt plus a tenth and 3 s, which a good driver beats with seconds in hand. Snow grips
# less, so each level adds its own limits.snowAllowance there, set the same way against the
# autopilot's snow time (none where the dirt limit already leaves that much).


def environment(name, prefix, surface, seed):
    """One dressing of the shared ground: its collider surface, look, trees, rocks, sun and sky."""
    env = sk.Node(name)
    env.add(sk.Node("Sun", [sk.comp("Light", color="#fff0d8ff" if prefix != "Snow" else "#f0f4ffff",
                                    intensity=1.0 if prefix != "Snow" else 0.8, shadows="Soft")], rotation=[50, -35, 0]))
    env.add(sk.Node("Sky", [sk.comp("RenderSettings", skyboxMaterial=sk.asset("materials/%sSky" % prefix),
                                    ambientLight="#2a2826ff" if prefix != "Snow" else "#3c4048ff",
                                    ambientSkyColor="#8a9ab4ff" if prefix != "Snow" else "#aab4c6ff",
                                    ambientGroundColor="#7a6248ff" if prefix != "Snow" else "#b8bec8ff",
                                    fog=True,
                                    fogColor="#d0c4aaff" if prefix != "Snow" else "#e4e8f0ff",
                                    fogStartDistance=90, fogEndDistance=420)]))
    if prefix == "Snow":
        env.add(sk.Node("SnowFall", [sk.comp("SnowFall")]))
    collider = env.add(sk.Node("Terrain", [sk.comp("TerrainCollider", resolution=RES, size=[SIZE, 1.0, SIZE],
                                                   surface=surface,
                                                   heightsAsset=sk.asset("terrain/GamePlay"))],
                               layer="Terrain", position=[-SIZE / 2, 0, -SIZE / 2]))
    # The ground itself is each level's (its dressing), with the level's course worn into it.
    env.add(sk.Node("Outskirts", [sk.comp("MeshFilter", mesh="plane"),
                                  sk.comp("MeshRenderer", materials=[sk.asset("materials/%sGround" % prefix)],
                                          castShadows=False)], position=[0, 0.5, 0], scale=[90, 1, 90]))
    env.add(sk.Node("Floor", [sk.comp("BoxCollider", size=[900, 1, 900], surface=surface)], layer="Terrain",
                    position=[0, -0.5, 0]))
    rng = random.Random(seed)
    trees, rocks = env.add(sk.Node("Trees")), env.add(sk.Node("Rocks"))
    def outside():
        # Round the courses' square with room to spare, so nothing stands on any level's line.
        while True:
            x, z = rng.uniform(-SIZE / 2 + 5, SIZE / 2 - 5), rng.uniform(-SIZE / 2 + 5, SIZE / 2 - 5)
            if max(abs(x), abs(z)) > COURSE_HALF + 30:
                return x, z

    # Each tree and rock is an instance of the dressing's own template (templates/career/NAME/).
    placer = sk.Placer(out, "templates/career/" + name)
    for k in range(40):
        x, z = outside()
        h = rng.uniform(4.5, 8)
        tree = sk.Node("Tree%d" % k, position=r3((x, ground(x, z) - 0.2, z)),
                       rotation=[0, round(rng.uniform(0, 90), 1), 0])
        tree.add(part("Trunk", "cylinder", "TreeTrunk", (0, h * 0.2, 0), (0.5, h * 0.4, 0.5), collider=True))
        tree.add(part("Crown", "box", prefix + "Leaves", (0, h * 0.55, 0), (h * 0.45, h * 0.45, h * 0.45)))
        tree.add(part("Top", "box", prefix + "LeavesTop", (0, h * 0.85, 0), (h * 0.28, h * 0.3, h * 0.28), (0, 45, 0)))
        trees.add(placer.place(tree.to_json(), "Tree"))
    for k in range(16):
        x, z = outside()
        s = rng.uniform(0.8, 2.4)
        rock = part("Rock%d" % k, "sphere", prefix + "Rock", (x, ground(x, z) + s * 0.2, z),
                    (s * 1.3, s * 0.7, s), (0, round(rng.uniform(0, 180), 1), 0))
        rocks.add(placer.place(rock.to_json(), "Rock"))
    return env


# ---- The level's screens ----

# How high the nitro control sits off the bottom of the screen: above the pedals.
LEVEL_NITRO_BOTTOM = 180


def level_canvas():
    edge, top, gap = t.space("edge"), t.space("top"), t.space("gap")
    bh, side, row = t.space("buttonHeight"), t.space("touchTarget"), t.space("rowGap")
    canvas = ui.canvas("LevelCanvas", sorting_order=10, clear_of_banner=True)
    gm = sk.Outside("GameManager")
    call = lambda method: {"target": "GameManager", "component": "GameManager", "method": method}
    cam = lambda method: {"target": "GameManager", "component": "CameraControlManager", "method": method}
    button = lambda name, caption, calls, where=None, icon=None: kit.button(
        name, caption, calls, where or centered((280, bh)), icon=icon, icon_after=icon == "forward")
    # The player's coins, the coin icon at the left of the count.
    coins = lambda name: kit.readout(name, "emphasis", "0", "MiddleCenter", centered((220, 44))).override(
        "", addChildren=[ui.icon("Coin", "coin", pin("left", (32, 32), (10, 0)), "accentText")])
    column = lambda panel: panel.with_component(ui.column_layout(row, align="Center", expand_cross=False))

    race = canvas.add(ui.panel("RacePanel"))
    race.add(ui.panel("TimerBox", where=pin("top", (220, 56), (0, top + 60)), backdrop="hudBackdrop"))
    race.add(kit.label("Timer", "clock", "", "MiddleCenter", where=pin("top", (220, 56), (0, top + 60)), active=False))
    # Beside the clock: how many of the course's gates have been driven through ("2/5").
    gates = race.add(ui.panel("GatesBox", where=pin("top", (230, 56), (110 + gap + 115, top + 60)),
                              backdrop="hudBackdrop", active=None))
    gates.add(kit.label("Caption", "caption", "GATES", "MiddleLeft", where=pin("left", (110, 56), (14, 0))))
    gates.add(kit.label("Missed", "caption", "MISSED", "MiddleLeft", color="accentText",
                        where=pin("left", (110, 56), (14, 0)), active=False))
    gates.add(kit.label("Count", "clock", "", "MiddleRight", where=pin("right", (96, 56), (14, 0))))
    # Over the scenery, so edged to show on dark ground as on snow.
    race.add(kit.edged(button("Pause", "", [call("PauseFunctio")],
                              pin("top-left", (side, side), (edge, top)), "pause"), face="hudButton"))
    race.add(kit.edged(button("Nitro", "NITRO", [cam("On_Nitro_Click"), cam("StartNitro")],
                              pin("bottom-right", (200, bh), (edge, LEVEL_NITRO_BOTTOM))), face="hudButton"))
    pause = column(canvas.add(ui.panel("PausePanel", [
        kit.shade(color="panelSolid"), kit.label("Title", "display", "PAUSED", where=centered((440, 90))), coins("Coins"),
        button("Resume", "RESUME", [call("ResumeBtn")], icon="resume"),
        button("Restart", "RESTART", [call("Btn_Restart")], icon="restart"),
        button("Home", "HOME", [call("PauseHomeMainMenuBtn")], icon="home")])))
    # Opaque, as the objective (typed in for 28 s on a canvas below this one) would read through
    # the title.
    fail = column(canvas.add(ui.panel("FailPanel", [
        kit.shade(color="panelSolid"), kit.label("Title", "title", "LEVEL FAILED", where=centered((500, 76))),
        kit.label("Reason", "lead", "Time is up!", where=centered((500, 50))), coins("Coins"),
        button("Retry", "RETRY", [call("Btn_Restart_Fail")], icon="restart"),
        button("Home", "HOME", [call("MainMenuBtn")], icon="home")])))
    # The next button moves the career on and shows the loading overlay, which loads the level.
    # Opaque as the fail panel: the race's GO!, the objective and the driving controls read
    # through it, as if the level went on.
    complete = column(canvas.add(ui.panel("CompletePanel", [
        kit.shade(color="panelSolid"), kit.label("Title", "title", "LEVEL COMPLETE", where=centered((640, 76))),
        kit.label("Reward", "emphasis", "+500", color="accentText", where=centered((500, 40))), coins("Coins"),
        ui.panel("Buttons", [
            button("Next", "NEXT", [call("Btn_Next")], centered((228, bh)), "forward"),
            button("Restart", "RESTART", [call("Btn_Restart")], centered((228, bh)), "restart"),
            button("Home", "HOME", [call("gotoMainMenuComplete")], centered((228, bh)), "home")],
            where=centered((708, bh)), active=None).with_component(ui.row_layout(row, expand_cross=True))])))

    # Each overlay's timed bar loads the next scene once it is full: the next level, or the garage.
    def overlay(name, scene_name):
        return column(canvas.add(ui.panel(name, [
            kit.shade(), kit.label("Title", "title", "LOADING", where=centered((500, 76))),
            kit.loading_bar("Bar", scene_name, centered((600, 40)))])))
    right, home = overlay("LoadingRightSide", "GamePlay"), overlay("Loading", "MainMenu")
    canvas.with_component(sk.comp("ScreenStates", states=[
        {"name": n, "show": [p.name]} for n, p in
        (("Racing", race), ("Paused", pause), ("Failed", fail), ("Complete", complete),
         ("LoadingLevel", right), ("LoadingHome", home))]))
    return canvas, {"race": race, "pause": pause, "fail": fail, "complete": complete, "right": right,
                    "home": home}


# ---- The scene ----

def main():
    global out
    out = sk.Output.from_args()
    for _name, _m in MATERIALS.items():
        out.write("materials/%s.json" % _name, _m)
    for _name, _tree in PIECES.items():
        out.write("templates/career/%s.json" % _name, _tree)
    sk.terrain(out, "GamePlay", HEIGHTS)
    scene = sk.Scene("GamePlay")
    courses = [course(level) for level in LEVELS]
    canvas, p = level_canvas()
    dirt = environment("DirtEnv", "DirtCircuit", "Dirt", 21)
    snow = environment("SnowEnv", "Snow", "Snow", 23)
    global ENVS, PLACER
    ENVS = {"Dirt": dirt, "Snow": snow}
    PLACER = sk.Placer(out, "templates/career/Kit")
    levels = sk.Node("Levels")
    for level, pts in zip(LEVELS, courses):
        level_content(levels, level, pts)
    # The race's grid slot: GameManager carries it to the level's start before the race spawns the
    # player's car on it, so the race controller comes after the level controller.
    player = sk.Node("PlayerStart", children=[sk.Node("Slot1")])
    text = lambda node: node.ref("Text")
    gm = sk.Node("GameManager", [
        sk.comp("GameManager", dirtEnv=dirt.ref(), skyBoxDirt=sk.asset("materials/DirtCircuitSky"), snowEnv=snow.ref(),
                skyBoxSnow=sk.asset("materials/SnowSky"), player=player.ref(),
                MyLevels=[{"LevelObject": levels.child(level["name"]).ref(),
                           "SpawnPoint": levels.child(level["name"] + "/SpawnPoint").ref(),
                           "LevelTime": level["limits"]["time"], "SnowAllowance": level["limits"]["snowAllowance"],
                           "DirtDressing": levels.child(level["name"] + "/DirtDressing").ref(),
                           "SnowDressing": levels.child(level["name"] + "/SnowDressing").ref()}
                          for level in LEVELS],
                PausePanel=p["pause"].ref(), FailPanel=p["fail"].ref(), CompletePanel=p["complete"].ref(),
                loading=p["home"].ref(), loadingRightSide=p["right"].ref(),
                LeveltimeBox=p["race"].child("TimerBox").ref(), Leveltime=text(p["race"].child("Timer")),
                RacePanel=p["race"].ref(), level=len(LEVELS) - 1,
                Nextbtn=p["complete"].child("Buttons/Next").ref(),
                LevelWinCoins=text(p["complete"].child("Coins")), LevelFailCoins=text(p["fail"].child("Coins")),
                LevelPauseCoins=text(p["pause"].child("Coins")),
                careerCars=[{"template": "resources/vehicles/" + tmpl} for tmpl in CAREER_CARS]),
        sk.comp("CameraControlManager", Player_Camera={"ref": "Cameras/PlayerCamera"})])
    # A chevron over the next gate, pointing down at it; GateGuide moves it along the course.
    arm = lambda name, x, roll: sk.Node(name, [sk.comp("MeshFilter", mesh="box"), sk.comp(
        "MeshRenderer", materials=[sk.asset("materials/LevelGateMarker")], castShadows=False)],
        transform={"position": [x, 1.23, 0], "rotation": [0, 0, roll], "scale": [0.7, 3.0, 0.3]})
    marker = sk.Node("NextGateMarker", children=[arm("Left", -0.86, 35), arm("Right", 0.86, -35)])
    # A chevron over the car pointing the way to the next gate when the car heads well away
    # from it; GateGuide turns it to face the camera and rolls it toward the gate.
    up_arm = lambda name, x, roll: sk.Node(name, [sk.comp("MeshFilter", mesh="box"), sk.comp(
        "MeshRenderer", materials=[sk.asset("materials/LevelGateMarker")], castShadows=False)],
        transform={"position": [x, 0, 0], "rotation": [0, 0, roll], "scale": [0.3, 1.2, 0.15]})
    arrow = sk.Node("GuideArrow", active=False, children=[up_arm("Left", -0.34, -35), up_arm("Right", 0.34, 35)])
    gates = p["race"].child("GatesBox")
    guide = sk.Node("GateGuide", [sk.comp("GateGuide", marker=marker.ref(), markerHeight=5.2,
                                          finishMarkerHeight=8.2, gateCount=text(gates.child("Count")),
                                          gateCaption=gates.child("Caption").ref(),
                                          missedNotice=gates.child("Missed").ref(), arrow=arrow.ref())])
    scene.add(gm, guide, marker, arrow, dirt, snow, levels, player)

    hud = sk.Instance("Canvas", "templates/race/RaceHud")
    # The level keeps its own pause, results and clock; the race HUD gives the countdown and the
    # driving controls. The minimap would draw a course that the level has just removed.
    hud.override("RacingPanel/Pause", active=False)
    hud.override("RacePanel/Readouts", active=False)
    hud.override("RacePanel/Standings", active=False)
    hud.override("RacePanel/Minimap", active=False)
    hud.set("RacePanel/Minimap", "Minimap", pathSource=None)
    # The speed keeps its corner, above the level's nitro control, which holds the race's place
    # for it; with no standings the right side is free up there.
    hud.set("RacePanel/Speedometer", "RectTransform",
            anchoredPosition=[-t.space("edge"), LEVEL_NITRO_BOTTOM + t.space("buttonHeight") + t.space("rowGap")])
    race = sk.Node("RaceManager", [{
        "type": "RaceManager", "_raceType": "Circuit", "totalLaps": 1, "totalRacers": 1,
        "_playerSpawnPosition": "Selected", "playerStartRank": 1, "countdownDelay": 3,
        "spawnpointContainer": player.ref(), "playerCar": {"template": "resources/vehicles/Rover"},
        "playerPointer": {"template": "templates/PlayerPointer"}, "racerName": {"template": "templates/RacerNameTag"},
        "showRacerNames": False, "enableGhostVehicle": False, "enableReplay": False, "loadRacePreferences": False}])
    scene.add(race, {"name": "Standings", "components": [{"type": "StandingsBoard"}]},
              sk.Instance("RaceAudio", "templates/race/RaceAudio"),
              sk.Instance("SoundsManager", "templates/race/SoundsManager"),
              sk.Instance("Cameras", "templates/race/RaceCameras"), hud, canvas)
    out.write("scenes/GamePlay.scene.json", scene, compact=True)


if __name__ == "__main__":
    main()

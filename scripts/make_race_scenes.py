#!/usr/bin/env python3
"""Writes the race scenes DirtCircuit, SnowCircuit and QuarryLoop. Run from the repository root
after changing a layout; the files it writes are checked in.

DirtCircuit takes the DirtTestTrack ground, path, grid and checkpoints (scripts/make_dirt_circuit.py
lays them out) and gains everything a race needs; the other two tracks are laid out here."""
import json
import math

SCENES = "assets/scenes/"
TRACK_OBJECTS = ("Ground", "Terrain", "Path", "GridSlots", "Checkpoints", "TimeTrialStart")


def r3(v):
    return [round(x, 3) for x in v]


def yaw_deg(d):
    return math.degrees(math.atan2(d[0], d[2]))


def track(name, shape, surface, height_at, n=20, res=33, size=360.0, height_scale=1.0):
    """A closed loop of n nodes along shape(theta), on a height field from height_at(x, z)."""
    raw = []
    for z in range(res):
        for x in range(res):
            wx, wz = -size / 2 + x * size / (res - 1), -size / 2 + z * size / (res - 1)
            raw.append(height_at(wx, wz))
    heights = [round(h / height_scale, 4) for h in raw]

    def ground(x, z):
        # Bilinear, as the height field is sampled.
        fx = min(max((x + size / 2) / size * (res - 1), 0), res - 1.001)
        fz = min(max((z + size / 2) / size * (res - 1), 0), res - 1.001)
        ix, iz = int(fx), int(fz)
        tx, tz = fx - ix, fz - iz
        h = lambda i, j: raw[j * res + i]
        return (h(ix, iz) * (1 - tx) * (1 - tz) + h(ix + 1, iz) * tx * (1 - tz)
                + h(ix, iz + 1) * (1 - tx) * tz + h(ix + 1, iz + 1) * tx * tz)

    nodes = []
    for i in range(n):
        x, z = shape(2 * math.pi * i / n)
        nodes.append((x, ground(x, z) + 0.3, z))

    def direction(i):
        a, b = nodes[(i - 1) % n], nodes[(i + 1) % n]
        d = (b[0] - a[0], 0, b[2] - a[2])
        m = math.hypot(d[0], d[2])
        return (d[0] / m, 0, d[2] / m)

    d0 = direction(0)
    right0 = (d0[2], 0, -d0[0])
    start = nodes[0]
    slots = []
    for k in range(6):
        back = 10 + (k // 2) * 9
        side = -2.6 if k % 2 == 0 else 2.6
        x = start[0] - d0[0] * back + right0[0] * side
        z = start[2] - d0[2] * back + right0[2] * side
        slots.append({"name": "Slot%d" % (k + 1),
                      "transform": {"position": r3((x, ground(x, z) + 0.9, z)),
                                    "rotation": [0, round(yaw_deg(d0), 3), 0]}})
    checkpoints = []
    for c, i in enumerate(range(0, n, n // 4)):
        d = direction(i)
        checkpoints.append({"name": "Checkpoint%d" % (c + 1), "layer": "Trigger",
                            "transform": {"position": r3((nodes[i][0], nodes[i][1] + 2, nodes[i][2])),
                                          "rotation": [0, round(yaw_deg(d), 3), 0]},
                            "components": [{"type": "BoxCollider", "isTrigger": True,
                                            "size": [24, 4, 2]}]})
    tx, tz = start[0] - d0[0] * 40, start[2] - d0[2] * 40
    return [
        {"name": "Ground", "layer": "Terrain", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [900, 1, 900], "surface": surface}]},
        {"name": "Terrain", "layer": "Terrain", "transform": {"position": [-size / 2, 0, -size / 2]},
         "components": [{"type": "TerrainCollider", "resolution": res,
                         "size": [size, height_scale, size], "surface": surface,
                         "heights": heights}]},
        {"name": "Path", "components": [{"type": "PathCircuit", "smoothSteps": 8}],
         "children": [{"name": "Node%d" % i, "transform": {"position": r3(p)}}
                      for i, p in enumerate(nodes)]},
        {"name": "GridSlots", "children": slots},
        {"name": "Checkpoints", "children": checkpoints},
        {"name": "TimeTrialStart",
         "transform": {"position": r3((tx, ground(tx, tz) + 0.9, tz)),
                       "rotation": [0, round(yaw_deg(d0), 3), 0]}},
    ]


def music(name, clip, active=False):
    return {"name": name, "active": active,
            "components": [{"type": "AudioSource", "clip": {"asset": "audio/" + clip},
                            "loop": True, "playOnAwake": True}]}


def race_objects(opponents, rewards):
    sounds = {"name": "SoundsManager", "components": [{
        "type": "soundsManager", "soundSource": {"ref": "SoundsManager/Sounds", "component": "AudioSource"},
        "mainMenu": {"ref": "SoundsManager/MenuMusic"}, "mode1": {"ref": "SoundsManager/GameplayMusic"},
        "mode2": {"ref": "SoundsManager/MenuMusic"},
        "Win": {"ref": "SoundsManager/WinMusic"}, "Fail": {"ref": "SoundsManager/FailMusic"},
        "winsound": {"asset": "audio/WinJingle"}, "failsound": {"asset": "audio/FailJingle"},
        "btnClicksound": {"asset": "audio/Click"}}],
        "children": [{"name": "Sounds", "components": [{"type": "AudioSource", "playOnAwake": False}]},
                     music("MenuMusic", "MenuMusic"), music("GameplayMusic", "GameplayMusic"),
                     music("WinMusic", "WinMusic"), music("FailMusic", "FailMusic")]}
    audio = {"name": "RaceAudio", "components": [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "RaceAudio", "musicStartMode": "BeforeCountdown",
         "musicSource": {"ref": "RaceAudio/Music", "component": "AudioSource"},
         "soundSource": {"ref": "RaceAudio", "component": "AudioSource"},
         "countdownSound": {"asset": "audio/CountdownBeep"},
         "startRaceSound": {"asset": "audio/StartRaceBeep"},
         "sounds": [{"name": "Checkpoint", "clip": {"asset": "audio/Click"}, "nonPositional": True}]}],
        "children": [{"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": False,
                                                       "loop": True}]}]}
    text = lambda name, size=32, active=True: {"name": name, "active": active, "components": [
        {"type": "RectTransform", "sizeDelta": [600, 80]}, {"type": "Text", "text": "", "fontSize": size}]}
    panel = lambda name, children=(): {"name": name, "active": False,
                                       "components": [{"type": "RectTransform"}],
                                       "children": list(children)}
    hud = {"name": "Canvas", "components": [
        {"type": "Canvas"},
        {"type": "RaceHud", "countdownText": {"ref": "Canvas/CountdownText", "component": "Text"},
         "standingsText": {"ref": "Canvas/RacePanel/Standings", "component": "Text"},
         "racePanel": {"ref": "Canvas/RacePanel"},
         "finishedText": {"ref": "Canvas/FinishedText", "component": "Text"},
         "startingGridPanel": {"ref": "Canvas/StartingGridPanel"},
         "racingPanel": {"ref": "Canvas/RacingPanel"}, "pausedPanel": {"ref": "Canvas/PausedPanel"},
         "knockedOutPanel": {"ref": "Canvas/KnockedOutPanel"},
         "completePanel": {"ref": "Canvas/CompletePanel"}}],
        "children": [text("CountdownText", 96),
                     {"name": "RacePanel", "components": [{"type": "RectTransform"}],
                      "children": [text("Standings", 22)]},
                     text("FinishedText", 64),
                     panel("StartingGridPanel"), panel("RacingPanel"), panel("PausedPanel"),
                     panel("KnockedOutPanel"), panel("CompletePanel")]}
    cam = lambda name, active, extra=(): {"name": name, "tag": "MainCamera", "active": active,
                                         "components": [{"type": "Camera", "fieldOfView": 60}] + list(extra)}
    cameras = {"name": "Cameras", "components": [
        {"type": "RaceCameraRig", "startingGridCamera": {"ref": "Cameras/GridCamera"},
         "playerCamera": {"ref": "Cameras/PlayerCamera"},
         "cinematicCamera": {"ref": "Cameras/CinematicCamera"}}],
        "children": [cam("GridCamera", False),
                     cam("PlayerCamera", True, [{"type": "ChaseCamera", "distance": 7, "height": 2.8,
                                                 "lookAtHeight": 1.2, "fieldOfView": 62},
                                                {"type": "AudioListener"}]),
                     cam("CinematicCamera", False)]}
    race = {"name": "RaceManager", "components": [{
        "type": "RaceManager", "_raceType": "Circuit", "totalLaps": 3, "totalRacers": 6,
        "_playerSpawnPosition": "Randomized", "_aiSpawnType": "Randomized",
        "aiDifficulty": "Meduim", "countdownDelay": 3,
        "pathContainer": {"ref": "Path"}, "spawnpointContainer": {"ref": "GridSlots"},
        "checkpointContainer": {"ref": "Checkpoints"}, "timeTrialStartPoint": {"ref": "TimeTrialStart"},
        "playerCar": {"template": "resources/vehicles/Rover"},
        "playerPointer": {"template": "templates/PlayerPointer"},
        "opponentPointer": {"template": "templates/OpponentPointer"},
        "racerName": {"template": "templates/RacerNameTag"},
        "opponentCars": [{"template": "resources/vehicles/" + o} for o in opponents],
        "raceRewards": [{"currency": c, "vehicleUnlock": v, "trackUnlock": t} for c, v, t in rewards],
        "loadRacePreferences": True}]}
    return [race,
            {"name": "RacePrefsLoader", "components": [{"type": "RacePrefsLoader",
                                                        "resourceFolderPrefix": "vehicles/"}]},
            {"name": "Standings", "components": [{"type": "StandingsBoard"}]},
            audio, sounds, cameras, hud]


# The look of each track: road, ground, trees, sky and sun (scripts/make_scenery.py lays them
# out along the track, so rerun it after this script).
SCENERY = {"DirtCircuit": "DirtCircuitScenery", "SnowCircuit": "SnowScenery", "QuarryLoop": "QuarryScenery"}


def write(name, objects):
    if name in SCENERY:
        objects = objects + [{"name": "Scenery", "components": [
            {"type": "TemplateInstance", "template": {"template": "templates/" + SCENERY[name]}},
            {"type": "StaticBatch"}]}]
    with open(SCENES + name + ".scene.json", "w") as f:
        json.dump({"name": name, "objects": objects}, f, indent=1)
        f.write("\n")


OPPONENTS = ["RoverAI", "SprinterAI", "HaulerAI", "SprinterAI", "RoverAI"]

with open(SCENES + "DirtTestTrack.scene.json") as f:
    dirt = [o for o in json.load(f)["objects"] if o["name"] in TRACK_OBJECTS]
write("DirtCircuit", dirt + race_objects(OPPONENTS, [(1000, "", "SnowCircuit"), (500, "", ""), (250, "", "")]))


def snow_shape(th):
    # A long rounded rectangle with one kink, so the straights let the cars spread out.
    r = 95 + 18 * math.cos(2 * th) - 10 * math.sin(3 * th)
    return r * math.cos(th), r * math.sin(th) * 0.7


write("SnowCircuit",
      track("SnowCircuit", snow_shape, "Snow",
            lambda x, z: 0.3 + 0.3 * math.sin(x / 31.0) * math.cos(z / 27.0), height_scale=1.0)
      + race_objects(OPPONENTS, [(1200, "Sprinter", ""), (600, "", ""), (300, "", "")]))


def quarry_shape(th):
    r = 80 + 20 * math.sin(3 * th + 0.6) + 8 * math.cos(2 * th)
    return r * math.cos(th) * 0.9, r * math.sin(th)


def quarry_height(x, z):
    # Two broad hills and a dip the loop climbs over; slopes stay under about 10 degrees.
    hill = lambda cx, cz, h, w: h * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * w * w))
    return 1 + hill(70, 20, 9, 35) + hill(-60, -50, 7, 30) - hill(0, 80, 3, 25)


write("QuarryLoop",
      track("QuarryLoop", quarry_shape, "Dirt", quarry_height, height_scale=12.0)
      + race_objects(OPPONENTS, [(1500, "Hauler", ""), (750, "", ""), (350, "", "")]))

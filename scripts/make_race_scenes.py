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


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(600, 80), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, font=28, align="MiddleCenter", active=True, text="", color=None, backdrop=None, **where):
    t = {"type": "Text", "text": text, "fontSize": font, "alignment": align}
    if color:
        t["color"] = color
    o = {"name": name, "active": active, "components": [rect(**where), t]}
    if backdrop:
        o["components"].insert(1, {"type": "Image", "color": backdrop})  # drawn under the text
    return o


def button(name, caption, method, target="Canvas", component="RaceHud", font=28, **where):
    return {"name": name, "components": [rect(**where), {"type": "Image", "color": "#3a4658e6"},
                                         {"type": "Button", "onClick": [
        {"target": target, "component": component, "method": method}]}],
        "children": [label("Label", font, text=caption, stretch=True)]}


def replay_button(name, caption, method, **where):
    return button(name, caption, method, target="RaceManager", component="ReplayRecorder", **where)


def shade(name="Shade", alpha="99"):
    return {"name": name, "components": [rect(stretch=True), {"type": "Image", "color": "#000000" + alpha}]}


def panel(name, children=(), active=False):
    return {"name": name, "active": active, "components": [rect(stretch=True)], "children": list(children)}


def race_hud():
    """The race HUD laid out on a 1280x720 canvas: read-outs down the left, standings on the
    right, the countdown and messages in the middle, one panel per race state. The canvas scales
    by the geometric mean of the width and height ratios, so on a 21:9 screen only about 620
    reference pixels of height show: centred panels keep within 290 of the middle."""
    left = lambda i: dict(anchor=(0, 1), pos=(24, -20 - 40 * i), size=(280, 40), pivot=(0, 1))
    readouts = [label(n, 28, "MiddleLeft", backdrop="#00000040", **left(i)) for i, n in enumerate(
        ["Lap", "Position", "LapTime", "BestLap", "Best", "Score"])]
    # The race's own clock, big at the top: time left, or the time to the next elimination
    # (never both in one race); narrow enough to clear the read-outs on a 4:3 screen.
    readouts += [label(n, 34, anchor=(0.5, 1), pos=(0, -20), size=(440, 52), backdrop="#00000040")
                 for n in ("TimeLeft", "Elimination")]
    standings = label("Standings", 22, "UpperRight", anchor=(1, 1), pos=(-24, -90), size=(300, 320))
    end_buttons = lambda y: [button("Restart", "RESTART", "Restart", pos=(-120, y), size=(200, 56)),
                             button("Exit", "EXIT", "Exit", pos=(120, y), size=(200, 56))]
    touch = {"name": "TouchControls", "children": [
        label("SteerLeft", 40, backdrop="#ffffff26", text="<", anchor=(0, 0), pos=(40, 40), size=(110, 110), pivot=(0, 0)),
        label("SteerRight", 40, backdrop="#ffffff26", text=">", anchor=(0, 0), pos=(170, 40), size=(110, 110), pivot=(0, 0))],
        "components": [rect(stretch=True)]}
    pedals = lambda: [label("Brake", 26, backdrop="#ffffff26", text="BRAKE", anchor=(1, 0), pos=(-210, 40), size=(150, 110), pivot=(1, 0)),
                      label("Gas", 26, backdrop="#ffffff26", text="GAS", anchor=(1, 0), pos=(-40, 40), size=(150, 110), pivot=(1, 0))]
    touch["children"] += pedals()
    tilt = {"name": "TiltControls", "active": False, "components": [rect(stretch=True)],
            "children": pedals()}
    ref = lambda path, comp="Text": {"ref": "Canvas/" + path, "component": comp}
    return {"name": "Canvas", "components": [
        {"type": "Canvas"},
        {"type": "RaceHud", "countdownText": ref("CountdownText"),
         "standingsText": ref("RacePanel/Standings"),
         "racePanel": {"ref": "Canvas/RacePanel"},
         "finishedText": ref("RacingPanel/FinishedText"),
         "messageText": ref("MessageText"),
         "lapText": ref("RacePanel/Lap"), "positionText": ref("RacePanel/Position"),
         "lapTimeText": ref("RacePanel/LapTime"), "timerText": ref("RacePanel/TimeLeft"),
         "bestLapText": ref("RacePanel/BestLap"), "bestTimeText": ref("RacePanel/Best"),
         "eliminationText": ref("RacePanel/Elimination"), "scoreText": ref("RacePanel/Score"),
         "failTitleText": ref("KnockedOutPanel/FailTitle"),
         "failReasonText": ref("KnockedOutPanel/FailReason"),
         "resultsText": ref("CompletePanel/Results"),
         "rewardCurrencyText": ref("CompletePanel/RewardCurrency"),
         "rewardVehicleText": ref("CompletePanel/RewardVehicle"),
         "rewardTrackText": ref("CompletePanel/RewardTrack"),
         "fadeImage": ref("Fade", "Image"),
         "startCountdownDelay": 1, "exitScene": "MainMenu",
         "startingGridPanel": {"ref": "Canvas/StartingGridPanel"},
         "racingPanel": {"ref": "Canvas/RacingPanel"}, "pausedPanel": {"ref": "Canvas/PausedPanel"},
         "knockedOutPanel": {"ref": "Canvas/KnockedOutPanel"},
         "completePanel": {"ref": "Canvas/CompletePanel"},
         "replayPanel": {"ref": "Canvas/ReplayPanel"}},
        {"type": "MobileControls", "touchGroup": {"ref": "Canvas/RacingPanel/TouchControls"},
         "tiltGroup": {"ref": "Canvas/RacingPanel/TiltControls"}}],
        "children": [
            {"name": "RacePanel", "components": [rect(stretch=True)], "children": readouts + [standings]},
            label("CountdownText", 120, size=(600, 160)),
            label("MessageText", 36, anchor=(0.5, 1), pos=(0, -150), size=(800, 60)),
            panel("StartingGridPanel", [button("Start", "START", "StartCountdown",
                                               anchor=(0.5, 0), pos=(0, 60), size=(260, 70))]),
            # The finished text belongs to the drive: it goes with the racing panel when the
            # results come up. It shows with a race message ("New best time!") at the finish,
            # so it keeps below the message even on a 21:9 screen.
            panel("RacingPanel", [button("Pause", "II", "PauseResume", anchor=(1, 1), pos=(-24, -20),
                                         size=(70, 56)), touch, tilt,
                                  label("FinishedText", 64, pos=(0, 50), size=(900, 90))]),
            panel("PausedPanel", [shade(), label("Title", 64, text="PAUSED", pos=(0, 140), size=(600, 90)),
                                  button("Resume", "RESUME", "PauseResume", pos=(0, 20), size=(260, 60))]
                  + end_buttons(-70)),
            panel("KnockedOutPanel", [shade(), label("FailTitle", 64, pos=(0, 140), size=(800, 90)),
                                      label("FailReason", 32, pos=(0, 60), size=(800, 60))]
                  + end_buttons(-60)),
            panel("CompletePanel", [shade(), label("Title", 56, text="RACE RESULTS", pos=(0, 240), size=(700, 70)),
                                    label("Results", 26, "UpperCenter", pos=(0, 55), size=(700, 260)),
                                    label("RewardCurrency", 30, pos=(0, -100), size=(700, 40), color="#ffd24a"),
                                    label("RewardVehicle", 30, pos=(0, -140), size=(700, 40), color="#ffd24a"),
                                    label("RewardTrack", 30, pos=(0, -180), size=(700, 40), color="#ffd24a"),
                                    # One row, so the panel fits the height a wide screen leaves.
                                    replay_button("Replay", "REPLAY", "OpenReplay", pos=(-230, -250), size=(200, 56)),
                                    button("Restart", "RESTART", "Restart", pos=(0, -250), size=(200, 56)),
                                    button("Exit", "EXIT", "Exit", pos=(230, -250), size=(200, 56))]),
            panel("ReplayPanel", [label("Title", 40, text="REPLAY", anchor=(0.5, 1), pos=(0, -40), size=(400, 60)),
                                  replay_button("PlayPause", "PLAY / PAUSE", "TogglePause", font=24,
                                                anchor=(0.5, 0), pos=(-230, 50), size=(220, 56)),
                                  replay_button("Speed", "SPEED", "CycleSpeed",
                                                anchor=(0.5, 0), pos=(0, 50), size=(200, 56)),
                                  replay_button("Leave", "RESULTS", "ExitReplay",
                                                anchor=(0.5, 0), pos=(230, 50), size=(220, 56))]),
            {"name": "Fade", "active": False, "components": [rect(stretch=True),
                                                               {"type": "Image", "color": "#000000ff"}]}]}


def speed_traps(path):
    """Two speed traps on the path, an eighth and five eighths of the way round."""
    nodes = [c["transform"]["position"] for c in path["children"]]
    n = len(nodes)
    traps = []
    for k, i in enumerate((n // 8, 5 * n // 8)):
        a, b = nodes[(i - 1) % n], nodes[(i + 1) % n]
        traps.append({"name": "SpeedTrap%d" % (k + 1), "layer": "Trigger",
                      "transform": {"position": r3((nodes[i][0], nodes[i][1] + 2, nodes[i][2])),
                                    "rotation": [0, round(yaw_deg((b[0] - a[0], 0, b[2] - a[2])), 3), 0]},
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [24, 4, 2]},
                                     {"type": "RaceCheckpoint", "kind": "SpeedTrap"}]})
    return {"name": "SpeedTraps", "children": traps}


def with_race_track(objects, checkpoint_time=6):
    """The track objects with their checkpoints timed and speed traps added."""
    out = []
    for o in objects:
        if o["name"] == "Checkpoints":
            o = json.loads(json.dumps(o))
            for c in o["children"]:
                c["components"] = [x for x in c["components"] if x["type"] != "RaceCheckpoint"]
                c["components"].append({"type": "RaceCheckpoint", "kind": "Checkpoint",
                                        "timeToAdd": checkpoint_time})
        out.append(o)
    out.append(speed_traps(next(o for o in objects if o["name"] == "Path")))
    return out


def race_objects(opponents, rewards, race_type="Circuit", extra=None):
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
         "sounds": [{"name": "Checkpoint", "clip": {"asset": "audio/Click"}, "nonPositional": True}],
         "engineSource": {"ref": "RaceAudio/Engine", "component": "AudioSource"},
         "skidSource": {"ref": "RaceAudio/Skid", "component": "AudioSource"}}],
        "children": [{"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": False,
                                                       "loop": True}]},
                     # The player's engine, idling from the grid on; RaceAudio tunes it to the speed.
                     {"name": "Engine", "components": [{"type": "AudioSource", "clip": {"asset": "audio/Engine"},
                                                        "loop": True, "volume": 0.45}]},
                     # Quiet until the player's car slides; RaceAudio raises it with the slip.
                     {"name": "Skid", "components": [{"type": "AudioSource", "clip": {"asset": "audio/Skid"},
                                                      "loop": True, "volume": 0}]}]}
    hud = race_hud()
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
                     cam("CinematicCamera", False, [{"type": "CinematicCamera"}])]}
    race = {"name": "RaceManager", "components": [{
        "type": "RaceManager", "_raceType": race_type, "totalLaps": 3, "totalRacers": 6,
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
        "initialCheckpointTime": 20, "loadRacePreferences": True, **(extra or {})},
        {"type": "ReplayRecorder"}]}
    return [race,
            {"name": "RacePrefsLoader", "components": [{"type": "RacePrefsLoader",
                                                        "resourceFolderPrefix": "vehicles/"}]},
            {"name": "Standings", "components": [{"type": "StandingsBoard"}]},
            audio, sounds, cameras, hud]


# The look of each track: road, ground, trees, sky and sun (scripts/make_scenery.py lays them
# out along the track, so rerun it after this script).
SCENERY = {"DirtCircuit": "DirtCircuitScenery", "SnowCircuit": "SnowScenery", "QuarryLoop": "QuarryScenery",
           "DriftPark": "DriftParkScenery"}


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
write("DirtCircuit", with_race_track(dirt) + race_objects(OPPONENTS, [(1000, "", "SnowCircuit"), (500, "", ""), (250, "", "")]))


def snow_shape(th):
    # A long rounded rectangle with one kink, so the straights let the cars spread out.
    r = 95 + 18 * math.cos(2 * th) - 10 * math.sin(3 * th)
    return r * math.cos(th), r * math.sin(th) * 0.7


write("SnowCircuit",
      with_race_track(track("SnowCircuit", snow_shape, "Snow",
                            lambda x, z: 0.3 + 0.3 * math.sin(x / 31.0) * math.cos(z / 27.0), height_scale=1.0))
      + race_objects(OPPONENTS, [(1200, "Sprinter", ""), (600, "", ""), (300, "", "")]))


def quarry_shape(th):
    r = 80 + 20 * math.sin(3 * th + 0.6) + 8 * math.cos(2 * th)
    return r * math.cos(th) * 0.9, r * math.sin(th)


def quarry_height(x, z):
    # Two broad hills and a dip the loop climbs over; slopes stay under about 10 degrees.
    hill = lambda cx, cz, h, w: h * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * w * w))
    return 1 + hill(70, 20, 9, 35) + hill(-60, -50, 7, 30) - hill(0, 80, 3, 25)


write("QuarryLoop",
      with_race_track(track("QuarryLoop", quarry_shape, "Dirt", quarry_height, height_scale=12.0))
      + race_objects(OPPONENTS, [(1500, "Hauler", ""), (750, "", ""), (350, "", "")]))


def drift_shape(th):
    # A tight wavy loop: four sweeping bends one after another, made for sliding through.
    r = 62 + 16 * math.sin(4 * th)
    return r * math.cos(th), r * math.sin(th) * 0.85


write("DriftPark",
      with_race_track(track("DriftPark", drift_shape, "Snow",
                            lambda x, z: 0.2 + 0.2 * math.sin(x / 23.0) * math.cos(z / 29.0), height_scale=1.0))
      + race_objects(OPPONENTS, [(1500, "", ""), (800, "", ""), (400, "", "")], race_type="Drift",
                     extra={"timeLimit": True, "driftTimeLimit": 60, "totalRacers": 1,
                            "goldDriftPoints": 6000, "silverDriftPoints": 3000, "bronzeDriftPoints": 1000}))

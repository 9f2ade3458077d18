#!/usr/bin/env python3
"""Writes a race scene for every track of assets/content/tracks.json (after make_dirt_circuit.py,
before make_scenery.py; scripts/build_assets runs them in order), and the race templates.

A track whose terrain comes "from" a scene (the test track that scripts/make_dirt_circuit.py lays
out) takes that scene's ground, path, grid and checkpoints; any other is laid out here from its
shape and ground in scripts/tracks/SCENE.py. Each gains everything a race needs: the checkpoint
clock, the speed traps, the road and the rough ground beside it, the scenery, the grid on the
road, the race controller with the track's rewards and race settings, and the HUD."""
import copy
import math
import random

import scenekit as sk
from scenekit import r3, yaw_deg

out = None  # the sk.Output of this run
TRACK_OBJECTS = ("Ground", "Terrain", "Path", "GridSlots", "Checkpoints", "TimeTrialStart")


def track(name, shape, surface, height_at, n=20, res=33, size=360.0, height_scale=1.0):
    """A closed loop of n nodes along shape(theta), on a height field from height_at(x, z)."""
    raw = []
    for z in range(res):
        for x in range(res):
            wx, wz = -size / 2 + x * size / (res - 1), -size / 2 + z * size / (res - 1)
            raw.append(height_at(wx, wz))
    heights = [round(h / height_scale, 4) for h in raw]

    def ground(x, z):
        return sk.bilinear(raw, res, size, x, z)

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
        # A floor under everything, kept below the lowest ground so it never pokes up through a
        # dip in the terrain.
        {"name": "Ground", "layer": "Terrain", "transform": {"position": [0, round(min(0, min(raw)) - 1.5, 3), 0]},
         "components": [{"type": "BoxCollider", "size": [900, 1, 900], "surface": surface}]},
        {"name": "Terrain", "layer": "Terrain", "transform": {"position": [-size / 2, 0, -size / 2]},
         "components": [{"type": "TerrainCollider", "resolution": res,
                         "size": [size, height_scale, size], "surface": surface,
                         "heightsAsset": sk.terrain(out, name, heights)}]},
        {"name": "Path", "components": [{"type": "PathCircuit", "smoothSteps": 8}],
         "children": [{"name": "Node%d" % i, "transform": {"position": r3(p)}}
                      for i, p in enumerate(nodes)]},
        {"name": "GridSlots", "children": slots},
        {"name": "Checkpoints", "children": checkpoints},
        {"name": "TimeTrialStart",
         "transform": {"position": r3((tx, ground(tx, tz) + 0.9, tz)),
                       "rotation": [0, round(yaw_deg(d0), 3), 0]}},
    ]


# The checkpoint and speed-trap gates span the road and the clear ground either side of it
# (make_scenery.py keeps trees and rocks 20 m from the centre line): a car that runs wide out of
# a bend still passes through them, one beyond the clear ground has left the track.
GATE = [40, 4, 2]


def speed_traps(path, at=None):
    """Two speed traps on the path at the nodes `at`, by default an eighth and five eighths of
    the way round."""
    nodes = [c["transform"]["position"] for c in path["children"]]
    n = len(nodes)
    traps = []
    for k, i in enumerate(at or (n // 8, 5 * n // 8)):
        a, b = nodes[(i - 1) % n], nodes[(i + 1) % n]
        traps.append({"name": "SpeedTrap%d" % (k + 1), "layer": "Trigger",
                      "transform": {"position": r3((nodes[i][0], nodes[i][1] + 2, nodes[i][2])),
                                    "rotation": [0, round(yaw_deg((b[0] - a[0], 0, b[2] - a[2])), 3), 0]},
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": GATE},
                                     {"type": "RaceCheckpoint", "kind": "SpeedTrap"}]})
    return {"name": "SpeedTraps", "children": traps}


def with_race_track(objects, checkpoint_time=6, traps=None):
    """The track objects with their checkpoints timed and speed traps added."""
    out = []
    for o in objects:
        if o["name"] == "Checkpoints":
            o = copy.deepcopy(o)
            for c in o["children"]:
                for x in c["components"]:
                    if x["type"] == "BoxCollider":
                        x["size"] = GATE
                c["components"] = [x for x in c["components"] if x["type"] != "RaceCheckpoint"]
                c["components"].append({"type": "RaceCheckpoint", "kind": "Checkpoint",
                                        "timeToAdd": checkpoint_time})
        out.append(o)
    out.append(speed_traps(next(o for o in objects if o["name"] == "Path"), traps))
    return out


def music(name, clip, active=False):
    return sk.Node(name, [sk.comp("AudioSource", clip=sk.asset("audio/" + clip), loop=True,
                                  playOnAwake=True)], active=active)


# The panels RaceHud switches between, one state each, for the layout test to try one at a time
# (the state names are the race states'); the read-outs of RacePanel show under all of them.
SCREEN_STATES = True
HUD_STATES = [("StartingGrid", ["StartingGridPanel"]), ("Racing", ["RacingPanel"]),
              ("Paused", ["PausedPanel"]), ("KnockedOut", ["KnockedOutPanel"]),
              ("Complete", ["CompletePanel"]), ("Replay", ["ReplayPanel"])]

# The HUD's words: the read-outs, messages and results rows, each "{}" standing for the value.
HUD_TEXTS = {
    "lapFormat": "LAP {}", "positionFormat": "{}", "lapTimeFormat": "TIME {}",
    "timeLeftFormat": "Time left {}", "bestLapFormat": "Best lap {}", "bestTimeFormat": "Best {}",
    "eliminationFormat": "Next out {}", "driftFormat": "Drift {}", "driftGainFormat": "  +{}",
    "speedTrapFormat": "Speed {} km/h", "noTimeText": "--:--:--",
    "newBestTimeText": "New best time!", "checkpointTimeFormat": "+{} s", "trapSpeedFormat": "{} km/h",
    "newBestLapFormat": "\n{}",
    "resultsPointsFormat": "{} pts", "resultsSpeedFormat": "{} km/h",
    "resultsTimeFormat": "{}", "resultsGapFormat": "+{}", "resultsOutText": "OUT",
    "resultsPrizeFormat": "{} Cr", "noPrizeText": "-",
    "medalNames": ["Gold", "Silver", "Bronze"], "noMedalText": "No medal"}

# The results table: a row per racer up to the garage's largest field (five opponents and the
# player), columns of place, name, result and prize in reference pixels.
RESULTS_ROWS = 6
RESULTS_COLUMNS = [("Place", 90, "MiddleCenter", "POS"), ("Name", 200, "MiddleLeft", "DRIVER"),
                   ("Result", 150, "MiddleRight", "RESULT"), ("Prize", 320, "MiddleRight", "PRIZE")]


def results_table():
    """The complete panel's table: a header, then one row per racer on a backing that RaceHud
    colours, the player's row in the primary buttons' blue."""
    t = sk.theme()
    ui = sk.ui
    width = sum(w for _, w, _, _ in RESULTS_COLUMNS) + (len(RESULTS_COLUMNS) + 1) * t.space("gap")
    row_height, spacing = 38, 4
    # The place in the display face, as the HUD shows it while racing; the rest in the text face.
    cells = lambda header: [ui.label(n, "fine" if header else ("clock" if n == "Place" else "caption"),
                                     h if header else "", a, color="accentText" if header else None,
                                     where=sk.centered((w, row_height if not header else 28)))
                            for n, w, a, h in RESULTS_COLUMNS]
    rows = [sk.Node("Header", [sk.centered((width, 28)), ui.row_layout(t.space("gap"))], cells(True))]
    rows += [sk.Node("Row%d" % (i + 1), [sk.centered((width, row_height)), t.face("panelSolid", "row"),
                                          ui.row_layout(t.space("gap"))], cells(False), active=False)
             for i in range(RESULTS_ROWS)]
    height = 28 + spacing + RESULTS_ROWS * (row_height + spacing)
    return ui.panel("Results", rows, where=sk.centered((width, height)), active=None).with_component(
        ui.column_layout(spacing, align="Start"))


# The driving controls told on the grid of the player's first race: the keys, a game controller's
# buttons while one is plugged in, or the touch pedals once the screen is touched (control, what
# it does).
CONTROL_KEYS = [("UP / W", "accelerate"), ("DOWN / S", "brake, reverse"), ("LEFT RIGHT / A D", "steer"),
                ("SPACE", "handbrake"), ("N", "nitro"), ("R", "back on the road")]
CONTROL_PAD = [("RT", "accelerate"), ("LT", "brake, reverse"), ("LEFT STICK", "steer"),
               ("A", "handbrake"), ("B", "nitro"), ("START", "pause")]
# The steering pads carry chevrons, not words: their row shows the same two icons (a pair of
# icon names in place of a key's text).
CONTROL_TOUCH = [("GAS", "hold to drive"), ("BRAKE", "slow down, reverse"), (("steerLeft", "steerRight"), "steer")]


def controls_hint():
    """Bottom middle, between the steering pads and the pedals even on a 4:3 screen and under the
    countdown on a 21:9 one; a list like the garage's prizes, the key at the left and what it
    does at the right, on a dark backing that reads over snow. (Pausing has its button on
    screen.)"""
    t = sk.theme()
    ui = sk.ui
    line, width = 26, 380

    def key_cell(key):
        if isinstance(key, str):
            return ui.label("Key", "fine", key, "MiddleLeft", where=sk.stretch())
        # Icons a line high, side by side at the left, as the pads they stand for.
        side = line - 4
        return sk.Node("Key", [sk.stretch()], [
            ui.icon("Icon%d" % (k + 1), icon, sk.rect((0, 0.5), (k * (side + 6), 0), (side, side), (0, 0.5)))
            for k, icon in enumerate(key)])

    def panel(name, rows):
        height = 30 + len(rows) * line + 20
        return sk.Node(name, [sk.pin("bottom", (width, height), (0, 24)), t.face("panel", "panel")], [
            ui.label("Title", "fine", "CONTROLS", "UpperLeft", color="accentText",
                     where=sk.rect((0, 1), (12, -8), (200, 30), (0, 1)))] + [
            sk.Node("Line%d" % (i + 1), [sk.rect((0, 1), (12, -40 - i * line), (width - 24, line), (0, 1))], [
                key_cell(key),
                ui.label("Does", "fine", does, "MiddleRight", where=sk.stretch())])
            for i, (key, does) in enumerate(rows)], active=False)

    hint = sk.Node("ControlsHint", [sk.stretch()], [panel("Keys", CONTROL_KEYS), panel("Pad", CONTROL_PAD),
                                                     panel("Touch", CONTROL_TOUCH)])
    hint.with_component(sk.comp("ControlsHint", keysPanel=hint.child("Keys").ref(), padPanel=hint.child("Pad").ref(),
                                touchPanel=hint.child("Touch").ref(), secondsAfterStart=4))
    return hint


def race_hud():
    """The race HUD on a 1280x720 reference canvas, built from the UI kit: read-outs stacked down
    the left, the minimap in the top-right corner with the pause control beside it and the
    standings under it, the race clock and messages at the top middle, one panel per race state.

    The canvas scales by the geometric mean of the width and height ratios, so a 4:3 screen shows
    about 1108x831 reference pixels and a 21:9 one about 1466x628. Buttons are the theme's
    buttonHeight tall, which is 7 mm on a phone at 4:3; what the shaded panels centre keeps within
    250 of the middle, and centred boxes no wider than 500 clear the side stacks at 4:3."""
    t = sk.theme()
    kit, ui, pin, centered = sk.kit, sk.ui, sk.pin, sk.centered
    edge, top, row = t.space("edge"), t.space("top"), t.space("readoutHeight")
    gap, bh, side = t.space("gap"), t.space("buttonHeight"), t.space("touchTarget")
    # The race keeps clear of the garage's top banner, which stays up over the race.
    hud = sk.template(ui.canvas("Canvas"))
    hud.components[0]["clearOfTopInset"] = True
    replay = sk.Outside("RaceManager")
    button = lambda name, caption, method, where=None, font=None, icon=None: kit.button(
        name, caption, [hud.call("RaceHud", method)], where or centered((280, bh)), font, icon)
    replay_button = lambda name, caption, method, width, font=None, icon=None: kit.button(
        name, caption, [replay.call("ReplayRecorder", method)], centered((width, bh)), font, icon)
    # A button that lies on the scenery itself: a face darker than sand's mid-tones, and an edge.
    hud_edged = lambda b: kit.edged(b, face="hudButton")
    column = lambda name, children, size, offset=(0, 0), spacing=None: ui.panel(
        name, children, where=centered(size, offset), active=None).with_component(
            ui.column_layout(spacing, align="Center", expand_cross=False))

    race_panel = hud.add(ui.panel("RacePanel", active=None))
    names = ["Position", "Lap", "LapTime", "BestLap", "Best", "Score"]
    # The place, big, then the lap and its time a size up from the rest, in the display face a
    # driver reads at a glance.
    sizes = {"Position": ("display", 92), "Lap": ("clock", 48), "LapTime": ("clock", 48)}
    size_of = lambda n: sizes.get(n, (None, row))
    # A column, so a read-out this race hides takes no room and the rest close up under it.
    readouts = race_panel.add(ui.panel(
        "Readouts", [kit.readout(n, size_of(n)[0], where=centered((280, size_of(n)[1])), face="hudBackdrop")
                     for n in names],
        where=pin("top-left", (280, sum(size_of(n)[1] + t.space("readoutGap") for n in names)), (edge, top)),
        active=None).with_component(ui.column_layout(t.space("readoutGap"))))
    read = {n: readouts.child(n) for n in names}
    # The place's box says what its number is, small in the corner the number leaves free.
    read["Position"].override("", addChildren=[ui.label(
        "Caption", "fine", "POS", "UpperRight", color="accentText", where=pin("top-right", (80, 30), (12, 8)))])
    # The race's own clock, big at the top: time left, or the time to the next elimination
    # (never both in one race); narrow enough to clear the read-outs on a 4:3 screen.
    for n in ("TimeLeft", "Elimination"):
        read[n] = race_panel.add(kit.readout(n, "clock", align="MiddleCenter",
                                             where=pin("top", (440, 52), (0, top)), face="hudBackdrop"))
    mapside = t.space("minimap")
    minimap = race_panel.add(ui.panel("Minimap", where=pin("top-right", (mapside, mapside), (edge, top)),
                                      backdrop="hudBackdrop", active=None))
    minimap.with_component(sk.comp(
        "Minimap", pathSource=sk.Outside("Path").ref(), margin=t.space("padding"),
        trackColor=t.color("mapTrack"), trackWidth=6, racerColor=t.color("mapRacer"), racerDotSize=11,
        playerColor=t.color("mapPlayer"), playerDotSize=18, dotRimColor=t.color("mapRim"), dotRim=2,
        startColor=t.color("mapStart"), startDotSize=12))
    # The speed, over the pedals at the right: the bottom middle is the controls hint's, and
    # between the standings and the pedals a 21:9 screen leaves under 100 pixels.
    sw, sh = t.space("speedometerWidth"), t.space("speedometerHeight")
    speedo = race_panel.add(sk.Node("Speedometer", [
        pin("bottom-right", (sw, sh), (edge + 16, 40 + 110 + gap)),
        dict(t.face("hudBackdrop"), **{k: v for k, v in t.data["panelStyles"]["hud"].items() if k != "note"})], [
        ui.label("Speed", "hero", "0", "MiddleRight", color="text",
                 where=sk.rect((0, 1), (10, -2), (130, 52), (0, 1))),
        ui.label("Unit", "fine", "km/h", "LowerLeft", color="text",
                 where=sk.rect((0, 1), (146, -10), (64, 36), (0, 1)))]))
    speedo.with_component(sk.comp(
        "Speedometer", speedText=speedo.child("Speed").ref("Text"), unitText=speedo.child("Unit").ref("Text"),
        kmhText="km/h", mphText="mph", fullScaleKmh=200, barHeight=0.18, barInset=0.07, barWidth=8,
        barColor=t.color("speedBar"), fillColor=t.color("accentText")))
    # The labels with no box of their own sit on a plate fitted to their text, which reads over
    # snow and sky as over dirt. A plate reaches its padding and the text's rim beyond the
    # label's box, so the standings' box is set in by as much to line up with the minimap.
    inset = t.space("backingPadding") + t.data["textOutline"]["width"]
    standings = race_panel.add(kit.backed(kit.label("Standings", "fine", align="UpperRight", where=pin(
        "top-right", (260 - 2 * inset, 170 - 2 * inset), (edge + inset, top + mapside + t.space("rowGap") + inset)))))
    countdown = hud.add(kit.backed(kit.label("CountdownText", "countdown", where=centered((600, 160)))))
    hud.add(controls_hint())
    # Under the clock, between the read-outs and the pause control even on a 4:3 screen.
    # Two lines high, for a new best with its lap time under it; a one-line message keeps to the top.
    message = hud.add(kit.backed(kit.label("MessageText", "message", align="UpperCenter", where=pin("top", (480, 100), (0, 84)))))

    grid_panel = hud.add(ui.panel("StartingGridPanel", [
        button("Start", "START", "StartCountdown", pin("bottom", (300, bh), (0, 60)), icon="play")]))
    # Dark pads with a light edge: the pad shows over snow, the edge over dark ground. Rounded
    # like a thumb pad; the steering pads carry arrows, the pedals their word over a strip in the
    # colour of what they do.
    def pad(name, text, font, spot, size, margin, arrow=None, strip=None):
        p = kit.edged(kit.readout(name, font, text, "MiddleCenter", pin(spot, size, margin), face="hudPad"))
        p.set("", "Image", cornerRadius=t.space("padCorner"))
        extra = []
        if arrow:
            extra.append(ui.icon("Icon", arrow, centered((64, 64))))
        if strip:
            extra.append(sk.Node("Strip", [sk.rect((0.5, 0), (0, 16), (size[0] - 48, 8), (0.5, 0)),
                                           dict(t.face(strip), cornerRadius=4)]))
        if extra:
            p.override("", addChildren=extra)
        return p
    pedals = lambda: [pad("Brake", "BRAKE", "heading", "bottom-right", (150, 110), (210, 40), strip="brakeStrip"),
                      pad("Gas", "GAS", "heading", "bottom-right", (150, 110), (40, 40), strip="gasStrip")]
    touch = ui.panel("TouchControls", [
        pad("SteerLeft", "", "heading", "bottom-left", (110, 110), (40, 40), arrow="steerLeft"),
        pad("SteerRight", "", "heading", "bottom-left", (110, 110), (170, 40), arrow="steerRight")] + pedals(),
        active=None)
    tilt = ui.panel("TiltControls", pedals())
    # The finished text belongs to the drive: it goes with the racing panel when the results
    # come up. It shows with a race message ("New best time!") at the finish, so it keeps below
    # the message even on a 21:9 screen.
    racing = hud.add(ui.panel("RacingPanel", [
        hud_edged(kit.button("Pause", "", [hud.call("RaceHud", "PauseResume")],
                             pin("top-right", (side, side), (edge + mapside + gap, top)), icon="pause")),
        touch, tilt, kit.backed(kit.label("FinishedText", "display", where=centered((900, 90), (0, 50))))]))
    # The shaded panels are columns centred on the screen; their controls stay direct children
    # of the panel, where input scripts and tests click them ("PausedPanel/Restart").
    end_buttons = lambda: [button("Restart", "RESTART", "Restart", icon="restart"),
                           button("Exit", "EXIT", "Exit", icon="exit")]
    # The pause covers the race whole: a see-through shade let "GO!" and the HUD read through it.
    paused = hud.add(ui.panel("PausedPanel", [
        kit.shade(color="panelSolid"), kit.label("Title", "display", "PAUSED", where=centered((440, 90))),
        button("Resume", "RESUME", "PauseResume", icon="resume")] + end_buttons()))
    knocked = hud.add(ui.panel("KnockedOutPanel", [
        kit.shade(), kit.label("FailTitle", "title", where=centered((500, 76))),
        kit.label("FailReason", "lead", where=centered((500, 80)))] + end_buttons()))
    for p in (paused, knocked):
        p.with_component(ui.column_layout(t.space("rowGap"), align="Center", expand_cross=False))
    # A reward line shows once the finish pays it, so the panel keeps the room of those it has.
    reward = lambda name: kit.label(name, "emphasis", color="accentText", where=centered((500, 36)),
                                    active=False)
    complete = hud.add(ui.panel("CompletePanel", [
        kit.shade(), kit.label("Title", "title", "RACE RESULTS", where=centered((500, 64))),
        results_table(),
        reward("RewardCurrency"), reward("RewardVehicle"), reward("RewardTrack"),
        # One row, so the panel fits the height a wide screen leaves.
        ui.panel("Buttons", [replay_button("Replay", "REPLAY", "OpenReplay", 228, icon="replay"),
                             button("Restart", "RESTART", "Restart", centered((228, bh)), icon="restart"),
                             button("Exit", "EXIT", "Exit", centered((228, bh)), icon="exit")],
                 where=centered((708, bh)), active=None).with_component(
                     ui.row_layout(t.space("rowGap"), expand_cross=True))]))
    complete.with_component(ui.column_layout(gap, align="Center", expand_cross=False))
    # A bar along the bottom, so the replay itself stays in view; it lies on the scenery as the
    # pedals do, so its title has a plate and its buttons edges.
    replay_panel = hud.add(ui.panel("ReplayPanel", [
        kit.backed(kit.label("Title", "heading", "REPLAY", where=centered((180, bh)))),
        hud_edged(replay_button("PlayPause", "PLAY / PAUSE", "TogglePause", 240, font="caption")),
        # Wide enough for "SPEED 2×" on one line beside its icon.
        hud_edged(replay_button("Speed", "SPEED", "CycleSpeed", 240, icon="fastForward")),
        hud_edged(replay_button("Leave", "RESULTS", "ExitReplay", 220, icon="back"))], where=pin("bottom", (940, bh), (0, 40))))
    replay_panel.with_component(ui.row_layout(t.space("rowGap")))
    # After the drive the back key takes the way out on show: the replay back to the results, the
    # results and a knock-out out of the race. (While driving it pauses, which PlayerInput reads.)
    hud.with_component(ui.back_key([replay_panel.child("Leave"), complete.child("Buttons/Exit"),
                                    knocked.child("Exit")]))
    fade = hud.add(ui.shade("Fade", "fade"))
    fade.active = False

    text = lambda h: h.ref("Text")
    hud.with_component(sk.comp(
        "RaceHud", countdownText=text(countdown), standingsText=text(standings),
        racePanel=race_panel.ref(), finishedText=text(racing.child("FinishedText")),
        messageText=text(message), lapText=text(read["Lap"]), positionText=text(read["Position"]),
        lapTimeText=text(read["LapTime"]), timerText=text(read["TimeLeft"]),
        bestLapText=text(read["BestLap"]), bestTimeText=text(read["Best"]),
        eliminationText=text(read["Elimination"]), scoreText=text(read["Score"]),
        failTitleText=text(knocked.child("FailTitle")), failReasonText=text(knocked.child("FailReason")),
        resultsRows=[dict(backing=complete.child("Results/Row%d" % (i + 1)).ref("Image"),
                          **{c.lower(): text(complete.child("Results/Row%d/%s" % (i + 1, c)))
                             for c, *_ in RESULTS_COLUMNS}) for i in range(RESULTS_ROWS)],
        resultsRowColor=t.color("panelSolid"), resultsPlayerRowColor=t.color("primaryFace"),
        rewardCurrencyText=text(complete.child("RewardCurrency")),
        rewardVehicleText=text(complete.child("RewardVehicle")),
        rewardTrackText=text(complete.child("RewardTrack")),
        fadeImage=fade.ref("Image"), startCountdownDelay=1, exitScene="MainMenu",
        startingGridPanel=grid_panel.ref(), racingPanel=racing.ref(), pausedPanel=paused.ref(),
        knockedOutPanel=knocked.ref(), completePanel=complete.ref(), replayPanel=replay_panel.ref(),
        **HUD_TEXTS))
    hud.with_component(sk.comp("MobileControls", touchGroup=racing.child("TouchControls").ref(),
                               tiltGroup=racing.child("TiltControls").ref()))
    if SCREEN_STATES:
        hud.with_component(sk.comp("ScreenStates", states=[
            {"name": n, "show": [hud.child(p).path() for p in show]} for n, show in HUD_STATES]))
    return hud


def race_audio():
    """The race's own sounds: countdown beeps, the music it starts, the player's engine and skid."""
    audio = sk.template(sk.Node("RaceAudio", [sk.comp("AudioSource", playOnAwake=False)]))
    music_src = audio.add(sk.Node("Music", [sk.comp("AudioSource", playOnAwake=False, loop=True)]))
    # The player's engine, idling from the grid on; RaceAudio tunes it to the speed.
    engine = audio.add(sk.Node("Engine", [sk.comp("AudioSource", clip=sk.asset("audio/Engine"),
                                                  loop=True, volume=0.45)]))
    # Quiet until the player's car slides; RaceAudio raises it with the slip.
    skid = audio.add(sk.Node("Skid", [sk.comp("AudioSource", clip=sk.asset("audio/Skid"), loop=True,
                                              volume=0)]))
    audio.with_component(sk.comp(
        "RaceAudio", musicStartMode="BeforeCountdown", musicSource=music_src.ref("AudioSource"),
        soundSource=audio.ref("AudioSource"), countdownSound=sk.asset("audio/CountdownBeep"),
        startRaceSound=sk.asset("audio/StartRaceBeep"),
        sounds=[{"name": "Checkpoint", "clip": sk.asset("audio/Click"), "nonPositional": True}],
        engineSource=engine.ref("AudioSource"), skidSource=skid.ref("AudioSource")))
    return audio


def sounds_manager():
    """The game's music and jingles, as the menus have them too."""
    sm = sk.template(sk.Node("SoundsManager"))
    sounds = sm.add(sk.Node("Sounds", [sk.comp("AudioSource", playOnAwake=False)]))
    menu, gameplay, win, fail = (sm.add(music(n, n)) for n in
                                 ("MenuMusic", "GameplayMusic", "WinMusic", "FailMusic"))
    sm.with_component(sk.comp(
        "soundsManager", soundSource=sounds.ref("AudioSource"), mainMenu=menu.ref(),
        mode1=gameplay.ref(), mode2=menu.ref(), Win=win.ref(), Fail=fail.ref(),
        winsound=sk.asset("audio/WinJingle"), failsound=sk.asset("audio/FailJingle"),
        btnClicksound=sk.asset("audio/Click")))
    return sm


def race_cameras():
    """The grid camera, the chase camera behind the player and the replay's trackside camera."""
    cam = lambda name, active, extra=(): sk.Node(name, [sk.comp("Camera", fieldOfView=60)] + list(extra),
                                                tag="MainCamera", active=active)
    rig = sk.template(sk.Node("Cameras"))
    grid = rig.add(cam("GridCamera", False))
    player = rig.add(cam("PlayerCamera", True, [
        sk.comp("ChaseCamera", distance=7, height=2.8, lookAtHeight=1.2, fieldOfView=62),
        sk.comp("AudioListener")]))
    cinematic = rig.add(cam("CinematicCamera", False, [sk.comp("CinematicCamera")]))
    rig.with_component(sk.comp("RaceCameraRig", startingGridCamera=grid.ref(),
                               playerCamera=player.ref(), cinematicCamera=cinematic.ref()), first=True)
    return rig


# The parts every race scene shares, each a template the scene places as it is.
SHARED = {"RaceAudio": race_audio(), "SoundsManager": sounds_manager(), "RaceCameras": race_cameras(),
          "RaceHud": race_hud()}


def shared(name):
    tree = SHARED[name]
    return sk.Instance(tree.name, "templates/race/" + name, source=tree)


def race_objects(opponents, rewards, race_type="Circuit", extra=None):
    hud = shared("RaceHud")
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
        {"type": "ReplayRecorder", "speedCaption": "SPEED",
         "speedLabel": hud.at("ReplayPanel/Speed/Label").ref("Text")}]}
    return [race,
            {"name": "RacePrefsLoader", "components": [{"type": "RacePrefsLoader",
                                                        "resourceFolderPrefix": "vehicles/"}]},
            {"name": "Standings", "components": [{"type": "StandingsBoard"}]},
            shared("RaceAudio"), shared("SoundsManager"), shared("RaceCameras"), hud]


# The road of each track (its record's road surface), laid on its open ground (Dirt or Snow): the
# terrain reports it to the wheels within half a road width of the path, where make_scenery.py
# draws the road ribbon.
ROAD_WIDTH = 14


def with_road(objects, surface):
    out = []
    for o in objects:
        if isinstance(o, dict) and o["name"] == "Terrain":
            o = copy.deepcopy(o)
            c = next(c for c in o["components"] if c["type"] == "TerrainCollider")
            c.update(roadSource={"ref": "Path"}, roadWidth=ROAD_WIDTH, roadSurface=surface)
        out.append(o)
    return out


def with_time_trial_start_on_road(objects, back=40):
    """A time trial starts `back` metres before the line along the road itself, not along the
    start's tangent, which leaves the road (and meets the fences) on a curved run-in."""
    path = next(o for o in objects if isinstance(o, dict) and o["name"] == "Path")
    steps = next(c for c in path["components"] if c["type"] == "PathCircuit").get("smoothSteps", 8)
    p, heading = sk.behind_on_loop(sk.smooth_loop([tuple(c["transform"]["position"]) for c in path["children"]],
                                                  steps), back)
    out = []
    for o in objects:
        if isinstance(o, dict) and o["name"] == "TimeTrialStart":
            # Path nodes float 0.3 m over the ground and a car is placed 0.9 m over it.
            o = dict(o, transform={"position": r3((p[0], p[1] + 0.6, p[2])),
                                   "rotation": [0, round(yaw_deg(heading), 3), 0]})
        out.append(o)
    return out


# Off the road the ground is rough: bumps of up to BUMP metres either way on a grid of about
# four metres, which a car feels through its suspension at speed. They cost time too: a wheel
# thrown off the ground puts no pull down, and at 8 cm that cost a car running wide more than
# the surface's grip and drag did. They fade in from ROUGH_FROM to ROUGH_FULL metres from the
# road's centre line, so the road and its verge stay smooth.
BUMP = 0.06
ROUGH_RES = 97  # 96 cells: each of the 32 cells of the smooth ground split in three
ROUGH_FROM, ROUGH_FULL = ROAD_WIDTH / 2 + 2, ROAD_WIDTH / 2 + 6


def near_road(loop, reach, cell=16.0):
    """A function giving the distance across the ground from (x, z) to the loop, or `reach` when
    it is at least that far."""
    m = len(loop)
    cells = {}
    for i in range(m):
        a, b = loop[i], loop[(i + 1) % m]
        for cx in range(int(math.floor((min(a[0], b[0]) - reach) / cell)), int(math.floor((max(a[0], b[0]) + reach) / cell)) + 1):
            for cz in range(int(math.floor((min(a[2], b[2]) - reach) / cell)), int(math.floor((max(a[2], b[2]) + reach) / cell)) + 1):
                cells.setdefault((cx, cz), []).append(i)

    def distance(x, z):
        best = reach
        for i in cells.get((int(math.floor(x / cell)), int(math.floor(z / cell))), ()):
            a, b = loop[i], loop[(i + 1) % m]
            dx, dz = b[0] - a[0], b[2] - a[2]
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[2]) * dz) / (dx * dx + dz * dz or 1)))
            best = min(best, math.hypot(a[0] + dx * t - x, a[2] + dz * t - z))
        return best
    return distance


def with_rough_ground(name, objects):
    """The scene's terrain resampled three times finer, exactly (the smooth ground is bilinear in
    its cells), with bumps off the road; written as the scene's own heights file."""
    objects = [copy.deepcopy(o) if isinstance(o, dict) and o["name"] == "Terrain" else o for o in objects]
    terrain = next(o for o in objects if isinstance(o, dict) and o["name"] == "Terrain")
    path = next(o for o in objects if isinstance(o, dict) and o["name"] == "Path")
    c = next(c for c in terrain["components"] if c["type"] == "TerrainCollider")
    res, (sx, sy, sz) = c["resolution"], c["size"]
    src = out.read_json(c["heightsAsset"]["asset"] + ".json")["heights"] if "heightsAsset" in c else c["heights"]
    if (ROUGH_RES - 1) % (res - 1):
        raise SystemExit("%s: terrain resolution %d does not divide into %d" % (name, res, ROUGH_RES))
    k = (ROUGH_RES - 1) // (res - 1)
    ox, oz = terrain["transform"]["position"][0], terrain["transform"]["position"][2]
    steps = next(x for x in path["components"] if x["type"] == "PathCircuit").get("smoothSteps", 8)
    distance = near_road(sk.smooth_loop([tuple(n["transform"]["position"]) for n in path["children"]], steps),
                         ROUGH_FULL)
    rng = random.Random(name)
    heights = []
    for j in range(ROUGH_RES):
        for i in range(ROUGH_RES):
            i0, j0 = min(i // k, res - 2), min(j // k, res - 2)
            tx, tz = i / k - i0, j / k - j0
            h = lambda a, b: src[b * res + a]
            base = (h(i0, j0) * (1 - tx) * (1 - tz) + h(i0 + 1, j0) * tx * (1 - tz)
                    + h(i0, j0 + 1) * (1 - tx) * tz + h(i0 + 1, j0 + 1) * tx * tz)
            bump = rng.uniform(-BUMP, BUMP)
            x, z = ox + sx * i / (ROUGH_RES - 1), oz + sz * j / (ROUGH_RES - 1)
            d = distance(x, z)
            w = min(1.0, max(0.0, (d - ROUGH_FROM) / (ROUGH_FULL - ROUGH_FROM)))
            w = w * w * (3 - 2 * w)
            heights.append(round(base + bump * w / sy, 4))
    c.pop("heights", None)
    c.update(resolution=ROUGH_RES, heightsAsset=sk.terrain(out, name, heights))
    # The floor under everything stays below the lowest bump.
    low = terrain["transform"]["position"][1] + min(heights) * sy
    for i, o in enumerate(objects):
        if isinstance(o, dict) and o["name"] == "Ground":
            o = objects[i] = copy.deepcopy(o)
            o["transform"]["position"][1] = round(min(o["transform"]["position"][1], low - 1.5), 3)
    return objects


# The starting grid: two columns GRID_SIDE metres either side of the road's centre, staggered,
# each car GRID_STEP metres behind the one before it, the first GRID_FRONT metres behind the line.
# Laid along the road itself: along the start's tangent a curved run-in puts the back of the
# grid on the verge. The stagger leaves each car a clear run to the first bend.
GRID_FRONT, GRID_STEP, GRID_SIDE = 10, 5.5, 2.8


def terrain_height(objects):
    """A function giving the height of the scene's terrain at (x, z)."""
    terrain = next(o for o in objects if isinstance(o, dict) and o["name"] == "Terrain")
    c = next(c for c in terrain["components"] if c["type"] == "TerrainCollider")
    res, (sx, sy, sz) = c["resolution"], c["size"]
    src = out.read_json(c["heightsAsset"]["asset"] + ".json")["heights"] if "heightsAsset" in c else c["heights"]
    ox, oy, oz = terrain["transform"]["position"]
    return lambda x, z: oy + sy * sk.bilinear(src, res, sx, x - ox - sx / 2, z - oz - sz / 2)


def with_grid_on_road(objects):
    path = next(o for o in objects if isinstance(o, dict) and o["name"] == "Path")
    steps = next(c for c in path["components"] if c["type"] == "PathCircuit").get("smoothSteps", 8)
    loop = sk.smooth_loop([tuple(c["transform"]["position"]) for c in path["children"]], steps)
    ground = terrain_height(objects)
    out = []
    for o in objects:
        if isinstance(o, dict) and o["name"] == "GridSlots":
            slots = []
            for k, slot in enumerate(o["children"]):
                p, heading = sk.behind_on_loop(loop, GRID_FRONT + k * GRID_STEP)
                m = math.hypot(heading[0], heading[2])
                side = -GRID_SIDE if k % 2 == 0 else GRID_SIDE
                x, z = p[0] + heading[2] / m * side, p[2] - heading[0] / m * side
                slots.append(dict(slot, transform={"position": r3((x, ground(x, z) + 0.9, z)),
                                                   "rotation": [0, round(yaw_deg(heading), 3), 0]}))
            o = dict(o, children=slots)
        out.append(o)
    return out


def write(t, objects):
    name = t["scene"]
    objects = with_time_trial_start_on_road(objects)
    objects = with_grid_on_road(objects)
    objects = with_road(objects, t["road"])
    objects = with_rough_ground(name, objects)
    objects = objects + [{"name": "Scenery", "components": [
        {"type": "TemplateInstance", "template": {"template": "templates/" + t["scenery"]["template"]}},
        {"type": "StaticBatch"}]}]
    out.write("scenes/%s.scene.json" % name, sk.Scene(name, objects))


# Each track's checkpoint clock (its record's checkpointClock: seconds on the clock at the start
# and added at each checkpoint, four a lap with the start line among them) is fitted to the
# autopilot's laps at Meduim, so a Meduim driver finishes three laps with a few seconds to spare
# and a driver who loses time does not. Its speedTraps name the path nodes of the two traps where
# the default eighths of the lap would fall somewhere slow.
OPPONENTS = ["RoverAI", "SprinterAI", "HaulerAI", "SprinterAI", "RoverAI"]


def track_objects(t):
    """The track's ground, path, grid and checkpoints: from the scene it is based on, or laid out
    from its own description."""
    terrain = t["terrain"]
    if "from" in terrain:
        return [o for o in out.read_json("scenes/%s.scene.json" % terrain["from"])["objects"]
                if o["name"] in TRACK_OBJECTS]
    d = sk.content.track_description(t["scene"])
    return track(t["scene"], d.shape, terrain["surface"], d.height, n=terrain.get("nodes", 20),
                 res=terrain.get("resolution", 33), height_scale=terrain.get("heightScale", 1.0))


def race_scene(t):
    clock = t["checkpointClock"]
    race = dict(t.get("race", {}))
    race_type = race.pop("_raceType", "Circuit")
    traps = tuple(t["speedTraps"]) if "speedTraps" in t else None
    rewards = [(r["currency"], r["vehicleUnlock"], r["trackUnlock"]) for r in t["rewards"]]
    write(t, with_race_track(track_objects(t), clock["perCheckpoint"], traps)
          + race_objects(OPPONENTS, rewards, race_type=race_type,
                         extra={"initialCheckpointTime": clock["start"], **race}))


def main():
    global out
    out = sk.Output.from_args()
    for name, tree in SHARED.items():
        out.write("templates/race/%s.json" % name, tree)
    for t in sk.content.tracks():
        race_scene(t)


if __name__ == "__main__":
    main()

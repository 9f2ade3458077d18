#!/usr/bin/env python3
"""Writes the garage, scenes/MainMenu.scene.json: a lit showroom with a turntable and the
garage's vehicles on it, and the menu's panels at the sides, from the UI kit and the theme.
Reads the vehicle templates back (after make_vehicle_visuals) for the showroom models, so the
car on the turntable is the car the race spawns. Scripts and tests click the menu by path
("Canvas/MainPanel/Garage"), so the names here are fixed."""
import scenekit as sk

ui = sk.ui
out = None  # the sk.Output of this run
t = sk.theme()
pin, centered, stretch = sk.pin, sk.centered, sk.stretch
edge, gap = t.space("edge"), t.space("rowGap")
# 7 mm on a phone held sideways is 78 px of 720; the canvas shrinks to 0.87 on a 4:3 screen.
TAP = 92
# The top advertising banner's band (AdService's house banner is 90 deep) and a gap.
BANNER = 102
# How far below the middle the settings rows sit: clear of the logo above, the links below.
SETTINGS_DROP = -45
# The width of a heading set beside its grid's top row rather than above it.
CAPTION_BESIDE = 90

# The garage's vehicles in showroom order, from assets/content/cars.json: name (also its
# ownership key), template, price, and whether it is owned from the start. Prices rise with the
# mean of the four bars.
VEHICLES = [(c["name"], c["template"], c["price"], c["owned"]) for c in sk.content.cars()]

# Each vehicle's bars (0..1) come from how it drives: bench_vehicle_stats measures every car on
# a flat dirt road and writes them with the raw figures; a test keeps the file true to the cars.
STAT_KEYS = ("speed", "acceleration", "handling", "braking")
STATS_FILE = "resources/vehicles/stats.json"


def measured_stats():
    """Each template's bars from the stats file; a vehicle it lacks stops the build, since an
    empty bar in the showroom would say the car does nothing."""
    table = out.source_json(STATS_FILE)
    missing = [tmpl for _, tmpl, *_ in VEHICLES if tmpl not in table]
    if missing:
        raise SystemExit("%s has no figures for %s: run build/bench/bench_vehicle_stats --write"
                         % (STATS_FILE, ", ".join(missing)))
    return {tmpl: [table[tmpl][k] for k in STAT_KEYS] for _, tmpl, *_ in VEHICLES}



# The tracks, from assets/content/tracks.json: display name (ownership key), length label, race
# scene, race type, difficulty, laps, opponents, price, whether it is owned from the start, and
# its picture.
TRACKS = [(t["name"], t["length"], t["scene"], t["garage"]["raceType"], t["garage"]["aiDifficulty"],
           t["garage"]["laps"], t["garage"]["opponents"], t["price"], t["owned"], t["picture"])
          for t in sk.content.tracks()]
# Each track's prizes by finishing position, the records its race scene pays by.
TRACK_REWARDS = [[{"currency": r["currency"], "vehicleUnlock": r["vehicleUnlock"], "trackUnlock": r["trackUnlock"]}
                  for r in t["rewards"]] for t in sk.content.tracks()]
# The prize list's words: a place per racer of the garage's largest field, the medals of a race
# that pays by medal (then none), an amount, and a place that pays nothing.
PRIZE_WORDS = {"prizePlaceNames": ["1st", "2nd", "3rd", "4th", "5th", "6th"],
               "prizeMedalNames": ["Gold", "Silver", "Bronze", "No medal"],
               "prizeFormat": "{} Cr", "noPrizeText": "-"}

# The paint finishes: ID (passed by the finish buttons, part of the ownership keys), name,
# price and the texture, or None for each vehicle's factory paint: flat colours, a two-tone split
# low on the body (v runs up it), twin racing bands over bonnet and roof (u runs across it) and
# checks. The computer drivers' paints are theirs alone and never on offer.
PAINTS = [
    (0, "Stock", 0, None),
    (1, "Red", 400, {"kind": "solid", "colors": ["#c0182aff"]}),
    (2, "Ice", 400, {"kind": "solid", "colors": ["#e4eef8ff"]}),
    (3, "Night", 600, {"kind": "solid", "colors": ["#1a1f2eff"]}),
    (4, "Wasp", 900, {"kind": "racing", "border": 0.08, "colors": ["#f0c020ff", "#202020ff"]}),
    (5, "Ocean", 900, {"kind": "twoTone", "border": 0.35, "colors": ["#0c3c80ff", "#40a0e0ff", "#f0f0f0ff"]}),
    (6, "Dune", 1200, {"kind": "twoTone", "border": 0.35, "colors": ["#7a5a30ff", "#d8bc84ff", "#f0e8d0ff"]}),
    (7, "Forest", 1200, {"kind": "twoTone", "border": 0.35, "colors": ["#1a2c14ff", "#4a6a2eff", "#c8c090ff"]}),
    (8, "Checks", 1500, {"kind": "checks", "count": 8, "colors": ["#f0f0f0ff", "#202020ff"]}),
    (9, "Rust", 800, {"kind": "racing", "border": 0.1, "colors": ["#a8461cff", "#f0e0c8ff"]}),
]
RIMS = [
    (0, "Silver", 0, None),
    (1, "Gold", 500, {"kind": "solid", "colors": ["#d4a82aff"]}),
    (2, "Black", 300, {"kind": "solid", "colors": ["#202020ff"]}),
    (3, "Red", 400, {"kind": "solid", "colors": ["#c01820ff"]}),
    (4, "Chrome", 700, {"kind": "stripes", "count": 8, "colors": ["#e0e4e8ff", "#8a9098ff"]}),
]
# The graphics levels in the renderer's order (QualitySettings::names; a test keeps them equal).
QUALITY_LEVELS = ["Very Low", "Low", "Medium", "High", "Very High", "Ultra"]
DEFAULT_QUALITY = 3
# The settings' choices in the order the garage stores them by: the speed unit, the frame cap
# (30, 60, the display's own) and the race camera.
SPEED_UNITS = ["km/h", "mph"]
FRAME_CAPS = ["30", "60", "Display"]
CAMERA_VIEWS = ["Chase near", "Chase far", "Bumper"]
# The driving actions the settings rebind, by the names the bindings use.
DRIVE_ACTIONS = [("SteerLeft", "Steer left"), ("SteerRight", "Steer right"), ("Throttle", "Throttle"),
                 ("Brake", "Brake"), ("Handbrake", "Handbrake"), ("Nitro", "Nitro"), ("Respawn", "Respawn"),
                 ("Pause", "Pause"), ("Camera", "Camera")]
# The switched interstitial on the settings control.
SETTINGS_AD_KEY = "grivato_int_ad_settings"


def finish_textures():
    """Writes each finish's texture; returns per finish list the texture of every vehicle."""
    def entries(prefix, finishes, factory):
        table = []
        for _, name, _, tex in finishes:
            if tex:
                out.write("textures/%s%s.json" % (prefix, name), dict(tex, size=64))
            table.append([factory(tmpl) if tex is None else "textures/%s%s" % (prefix, name)
                          for _, tmpl, *_ in VEHICLES])
        return table
    return (entries("Finish", PAINTS, lambda tmpl: "textures/Paint" + tmpl),
            entries("Rim", RIMS, lambda tmpl: "textures/RimSilver"))


def part(name, mesh, mat, pos, scale, **extra):
    return sk.Node(name, [sk.comp("MeshFilter", mesh=mesh),
                          sk.comp("MeshRenderer", materials=[sk.asset("materials/" + mat)], **extra)],
                   position=pos, scale=scale)


def showroom_model(name, template):
    """The template's look, standing on the turntable, with one collider the press ray hits."""
    d = out.read_json("resources/vehicles/%s.json" % template)
    visual = next(c for c in d.get("children", []) if c.get("name") == "Visual")
    # A car on a turntable is switched off: no exhaust smoke, nothing for wheels to mark.
    visual = dict(visual, children=[c for c in visual["children"] if c.get("name") != "Effects"])
    # Its tyres on the turntable's top.
    node = sk.Node(name, [sk.comp("BoxCollider", size=[2.2, 1.8, 4.6], center=[0, 0.5, 0])],
                   position=[0, round(sk.TURNTABLE_TOP - sk.wheel_ground(d), 3), 0], rotation=[0, 210, 0])
    node.add(sk.from_json(visual))
    return node


# How the garage's camera frames the car on each panel (GarageCamera): the angle round the car,
# how much of the screen it fills and where, clear of the panel's own widgets.
GARAGE_VIEWS = [
    # The logo at the top left and the buttons along the bottom: the car big, a little right.
    {"state": "Main", "yaw": -28, "pitch": 13, "fill": 0.66, "screenX": 0.1, "screenY": 0.04},
    # The name and bars at the left, the arrows and actions below.
    {"state": "VehicleSelect", "yaw": -32, "pitch": 11, "fill": 0.58, "screenX": 0.05, "screenY": 0.1},
    # The race settings fill the left, the track's card the right: the car stands back between
    # them, above the arrows.
    {"state": "TrackSelect", "yaw": -20, "pitch": 14, "fill": 0.33, "screenX": 0.2, "screenY": 0.06},
    # The swatches fill the bottom: the car above them, seen from the side the finishes show best.
    {"state": "Customize", "yaw": 35, "pitch": 14, "fill": 0.5, "screenX": 0.05, "screenY": 0.16},
    # The settings cover the middle: the car turns away behind them, further off.
    {"state": "Settings", "yaw": 70, "pitch": 20, "fill": 0.42, "screenX": 0.0, "screenY": 0.12},
]
# Where the two standing lamps stand, aimed at the turntable.
LAMPS = [(-6.0, 5.0), (6.5, 4.0)]


def showroom(scene):
    # The room's and the turntable's colours are in their models' vertex colours; the glow
    # (the wall stripe, the ceiling panels, the lamps, the turntable's rim) is unlit.
    out.write("materials/GarageRoom.json", {"shader": "Standard", "color": "#ffffffff"})
    out.write("materials/GarageGlow.json", {"shader": "Unlit", "color": "#ffffffff"})
    out.write("materials/GarageDeck.json", {"shader": "Standard", "color": "#ffffffff",
                                            "floats": {"_Glossiness": 0.35}})
    # A polished tiled floor: it mirrors the room's light softly round the car's shadow.
    out.write("textures/GarageTiles.json", {"kind": "checks", "count": 2, "size": 64,
                                            "colors": ["#2c3038ff", "#32363fff"]})
    out.write("materials/GarageTiledFloor.json", {
        "shader": "Standard", "color": "#ffffffff", "mainTexture": {"asset": "textures/GarageTiles"},
        "mainTextureScale": 8, "floats": {"_Glossiness": 0.5, "_ClearCoat": 0.4}})
    out.write("materials/GarageSky.json", {"shader": "Skybox/Procedural", "colors": {
        "_SkyTint": "#30405aff", "_HorizonColor": "#9aa4b0ff", "_GroundColor": "#2a2a2aff"},
        "floats": {"_Rotation": 0, "_Cloudiness": 0.1}})
    sk.showroom_lighting(scene, [0, 2.6, -8.5], [12, 0, 0])
    room = scene.add(sk.Node("Showroom"))
    for piece in sk.garage_room(LAMPS):
        room.add(piece)
    cars = room.add(sk.Node("Cars"))
    # The camera stays a metre inside the hall's walls (scripts/models/garage_room.py), however far
    # a view would put it.
    scene.find("MainCamera").with_component(sk.comp("GarageCamera", cars=cars.ref(), views=GARAGE_VIEWS,
                                                   moveTime=0.6, roomMin=[-15, 0.5, -23], roomMax=[15, 8, 13]))
    return [cars.add(showroom_model(n, tmpl)) for n, tmpl, *_ in VEHICLES]


def button(name, caption, calls, where, face="buttonFace", font="body", icon=None):
    return ui.text_button(name, caption, calls, where, font, face=face, icon_name=icon)


def sized(node, sub, size):
    """Makes a kit widget's control big enough for a fingertip."""
    (node.child(sub) if sub else node).components[0]["sizeDelta"] = list(size)
    return node


def main():
    global out
    out = sk.Output.from_args()
    scene = sk.Scene("MainMenu")
    # The services the garage calls on; copies from the start-up scenes make these remove
    # themselves.
    scene.add(sk.Node("Ads", [sk.comp("AdService")]))
    events = scene.add(sk.Node("Events", [sk.comp("events_manager")]))
    scene.add(sk.Instance("SoundsManager", "templates/race/SoundsManager"))
    click = scene.add(sk.Node("RaceAudio", [sk.comp("AudioSource", playOnAwake=False)]))
    click.with_component(sk.comp("RaceAudio", musicStartMode="Immediately",
                                 soundSource=click.ref("AudioSource"),
                                 sounds=[{"name": "Button", "clip": sk.asset("audio/Click"),
                                          "nonPositional": True}]))
    models = showroom(scene)
    menu = scene.add(sk.Node("Menu"))
    call = lambda method, arg=None: menu.call("MenuManager", method, arg)

    canvas = scene.add(ui.canvas("Canvas", rect_transform=True))
    states = lambda name: canvas.call("ScreenStates", "ShowState", name)
    settings_page = lambda name: {"target": "Canvas/SettingsPanel", "component": "ScreenStates",
                                  "method": "ShowState", "arg": name}

    # Always on top, under the advertising banner's band: the screen's title, the settings
    # switch and the balance.
    top = canvas.add(sk.Node("TopBar", [stretch()]))
    title = top.add(ui.label("Title", "heading", "", "MiddleLeft", where=pin("top-left", (440, 64), (edge, BANNER))))
    top.add(button("Settings", "SETTINGS", [call("showInterstitialAdWithRCExit", SETTINGS_AD_KEY), call("Settings")],
                   pin("top-right", (230, TAP), (edge, BANNER)), icon="settings"))
    currency = top.add(ui.label("Currency", "heading", "0", "MiddleRight", color="accentText",
                                backdrop="readoutBackdrop",
                                where=pin("top-right", (280, 56), (edge, BANNER + TAP + gap))))
    # The balance is coins: the coin stands at the left of its strip.
    currency.add(ui.icon("Coin", "coin", pin("left", (40, 40), (12, 0)), "accentText"))

    # The title keeps the text of the screen last shown when the menu comes back to its main panel,
    # and the menu's root group is left up or down by the road back. So the logo rides on the main
    # panel, which shows exactly on the main screen, on a solid block over the title's place: one
    # title reads on every screen.
    main_menu = canvas.add(ui.panel("MainMenu", active=True))
    brand = sk.Node("Brand", [pin("top-left", (540, 210), (edge, BANNER)), t.face("panelSolid", "panel")], [
        ui.label("Logo", "display", "GRITLINE", color="accentText", where=pin("top-left", (520, 90), (10, 50))),
        ui.label("Tagline", "small", "off-road racing", "MiddleLeft", where=pin("top-left", (400, 40), (18, 140)))])
    main_panel = canvas.add(ui.panel("MainPanel", [
        brand,
        sk.Node("Buttons", [pin("bottom", (4 * 240 + 3 * gap, TAP), (0, edge)), ui.row_layout(gap)], [
            button("Garage", "GARAGE", [call("VehicleSelect")], centered((240, TAP)), "primaryFace", icon="garage"),
            button("Race", "RACE", [call("TrackSelect")], centered((240, TAP)), icon="race"),
            button("Career", "CAREER", [states("Career")], centered((240, TAP)), icon="career"),
            button("Exit", "EXIT", [states("Exit")], centered((240, TAP)), icon="exit")])], active=True))

    # The showroom: name and stats at the left, price and actions at the bottom.
    bars = []
    stats = sk.Node("VehicleStats", [pin("top-left", (440, 4 * 44), (edge, BANNER + 130)), ui.column_layout(0)])
    for n, caption in (("Speed", "SPEED"), ("Acceleration", "ACCELERATION"),
                       ("Handling", "HANDLING"), ("Braking", "BRAKING")):
        row = stats.add(sk.Node(n, [centered((440, 44))], [
            ui.label("Label", "fine", caption, "MiddleLeft", where=sk.rect((0, 0.5), (0, 0), (240, 40), (0, 0.5))),
            ui.stat_bar("Bar", 0, sk.rect((1, 0.5), (0, 0), (190, 18), (1, 0.5)))]))
        bars.append(row.child("Bar/Fill"))
    # Rewarded unlock: relays a watched video to CarReward only while the showroom shows it.
    video = sk.Node("Video", [pin("bottom-right", (300, TAP), (edge, edge + 2 * (TAP + gap)))])
    video.with_component(sk.comp("RewaredAdsEvents", onRewarded=[call("CarReward")]))
    # The showroom's price strip is only a backdrop: the price and lock on it are one widget the
    # showroom, the track panel and the paint shop's cart all write, so it lives outside the panels.
    price_spot = pin("bottom", (300, 60), (0, edge + TAP + gap))
    price_bar = sk.Node("PriceBar", [price_spot, t.face("readoutBackdrop")])
    item_price = sk.Node("ItemPrice", [price_spot], [
        # The coin before a price: an icon the menu shows with the price and hides with it.
        sk.Node("Lock", [pin("left", (40, 40), (12, 0)), {"type": "Image", "icon": t.icon("coin"),
                                                          "color": t.color("accentText")}]),
        ui.label("Price", "heading", "", color="accentText", where=pin("right", (230, 56), (12, 0)))])
    actions = sk.Node("Carspanel", [pin("bottom", (4 * 220 + 3 * gap, TAP), (0, edge)), ui.row_layout(gap)], [
        button("Back", "BACK", [call("back_From_Vehicle"), call("Back")], centered((220, TAP)), icon="back"),
        button("Customize", "PAINT", [call("Customize")], centered((220, TAP)), icon="paint"),
        button("Career", "CAREER", [call("VehicleSelect_to_LevelSelect")], centered((220, TAP)), icon="career"),
        sk.Node("Choice", [centered((220, TAP))], [
            button("Select", "SELECT", [call("ChooseVehicle")], stretch(), "primaryFace"),
            button("Buy", "BUY", [call("Buy")], stretch(), "rewardFace", icon="buy")])], active=False)
    actions.child("Choice/Buy").active = False
    vehicle_panel = canvas.add(ui.panel("VehicleSelectPanel", [
        ui.label("VehicleName", "hero", "", "MiddleLeft", where=pin("top-left", (420, 70), (edge, BANNER + 64))),
        stats, price_bar, video, actions]))
    # The reward selector 3 only refreshes the balance: the car itself comes through the relay.
    watch = video.add(button("Watch", "WATCH AD: FREE", [video.call("RewaredAdsEvents", "ShowRewardedAd")],
                             stretch(), "rewardFace", "small"))
    watch.child("Label").component("Text")["color"] = t.color("textOnLight")
    watch.with_component(sk.comp("IdSetter", ID=3))

    # The track at the right, its race settings at the left, both clear of the arrows' row.
    info = sk.Node("Info", [pin("top-right", (360, 2 * 46 + 8), (edge, BANNER + TAP + gap + 56 + gap + 70 + gap)),
                            t.face("panel", "panel"), ui.column_layout(0, 4)])
    track_labels = {}
    for key, caption in (("Length", "Length"), ("Best", "Best lap")):
        row = info.add(sk.Node(key, [centered((350, 46))], [
            ui.label("Label", "caption", caption, "MiddleLeft", where=sk.rect((0, 0.5), (8, 0), (150, 40), (0, 0.5))),
            ui.label("Value", "caption", "", "MiddleRight", where=sk.rect((1, 0.5), (-8, 0), (190, 40), (1, 0.5)))]))
        track_labels[key] = row.child("Value")
    # The race settings of the track on show, each between its - and + buttons. The garage's logo
    # stays up behind this state, so the settings sit on a solid backing that hides it.
    adjust = sk.Node("Adjust", [pin("top-left", (2 * 360 + 3 * gap, 2 * TAP + 3 * gap), (edge, BANNER + 68)),
                                t.face("panelSolid", "panel"), ui.grid_layout((360, TAP), gap, padding=gap, columns=2)])
    for key, caption, method in (("Type", "Race", "AdjustRaceType"), ("Laps", "Laps", "AdjustLaps"),
                                 ("Opponents", "Opponents", "AdjustAiCount"),
                                 ("Difficulty", "Difficulty", "AdjustAiDifficulty")):
        row = adjust.add(sk.Node(key, [centered((360, TAP)), t.face("panel", "cover")], [
            button("Minus", "-", [call(method, -1)], pin("left", (TAP, TAP), (0, 0)), font="heading"),
            ui.label("Label", "fine", caption, where=pin("top", (176, 36), (0, 4))),
            ui.label("Value", "fine", "", color="accentText", where=pin("bottom", (176, 40), (0, 8))),
            button("Plus", "+", [call(method, 1)], pin("right", (TAP, TAP), (0, 0)), font="heading")]))
        # For the keys and a pad the row is one control whose value left and right change.
        row.with_component(sk.comp("CounterRow", minus=row.child("Minus").placed_ref("Button"),
                                   plus=row.child("Plus").placed_ref("Button")))
        track_labels[key] = row.child("Value")
    # What each place of the race pays, under the race settings at the left, narrow enough to
    # clear the browsing arrows and the BACK button on every screen shape: a line per place, so
    # the list grows with the opponents the player adds.
    line, lines = 26, len(PRIZE_WORDS["prizePlaceNames"])
    prizes = sk.Node("Prizes", [pin("top-left", (356, 30 + lines * line + 24), (edge, BANNER + 68 + 2 * TAP + 4 * gap)),
                                t.face("panelSolid", "panel")], [
        ui.label("Title", "fine", "PRIZES", "UpperLeft", color="accentText",
                 where=sk.rect((0, 1), (12, -8), (200, 30), (0, 1)))] + [
        sk.Node("Place%d" % (i + 1), [sk.rect((0, 1), (12, -40 - i * line), (332, line), (0, 1))], [
            # The place at the left and its prize at the right of one line, as a price list.
            ui.label("Place", "fine", "", "MiddleLeft", where=sk.stretch()),
            ui.label("Amount", "fine", "", "MiddleRight", where=sk.stretch())])
        for i in range(lines)])
    track_panel = canvas.add(ui.panel("TrackSelectPanel", [
        sk.Node("Picture", [pin("top-right", (300, 150), (edge, BANNER + TAP + gap + 56 + gap + 70 + gap + 100 + gap)),
                            t.face("text")]),  # white: the track's picture shows as rendered
        ui.label("TrackName", "hero", "", "MiddleRight", where=pin("top-right", (600, 70), (edge, BANNER + TAP + gap + 56 + gap))),
        info, adjust, prizes,
        sk.Node("Actions", [pin("bottom", (2 * 260 + gap, TAP), (0, edge)), ui.row_layout(gap)], [
            button("Back", "BACK", [call("Inter_Ad"), call("Back")], centered((260, TAP)), icon="back"),
            sk.Node("Choice", [centered((260, TAP))], [
                button("Race", "RACE", [call("Play")], stretch(), "primaryFace", icon="play"),
                button("Buy", "BUY TRACK", [call("Buy")], stretch(), "rewardFace", icon="buy")])])]))
    track_panel.child("Actions/Choice/Buy").active = False
    # Over the showroom's strip and the track panel, under the paint shop and every dialog.
    canvas.add(item_price)

    paint_textures, rim_textures = finish_textures()
    cell = (110, TAP)

    def chosen_frame():
        """A bright frame round the swatch of the finish the car wears; the menu shows it."""
        thick = 6
        edges = [sk.stretch_band(side, thick) for side in ("top", "bottom")] + [
            {"type": "RectTransform", "anchorMin": [x, 0], "anchorMax": [x, 1], "pivot": [x, 0.5],
             "sizeDelta": [thick, 0]} for x in (0, 1)]
        return sk.Node("Chosen", [stretch()], [sk.Node("Edge%d" % i, [e, t.face("accentText")])
                                               for i, e in enumerate(edges)], active=False)

    def swatches(name, caption, finishes, textures, method, columns, where, beside=False):
        """A grid of finish buttons under its caption, or with the caption beside its top row."""
        rows = (len(finishes) + columns - 1) // columns
        grid = sk.Node("Grid", [pin("bottom-right" if beside else "bottom",
                                    (columns * cell[0] + (columns - 1) * gap, rows * TAP + (rows - 1) * gap), (0, 0)),
                                ui.grid_layout(cell, gap, columns=columns)])
        for (fid, fname, _, _), tex in zip(finishes, textures):
            grid.add(sk.Node(fname, [centered(cell), t.face("lightFace"), sk.comp("Button", onClick=[call(method, fid)])], [
                sk.Node("Swatch", [sk.rect((0.5, 0.5), (0, 0), (cell[0] - 12, TAP - 12)),
                                   {"type": "Image", "sprite": sk.asset(tex[0])}]),
                # Across the whole cell: a name as long as "Chrome" needs it at every shape.
                ui.label("Name", "fine", fname, backdrop="readoutBackdrop", where=pin("top", (cell[0], 30), (0, 4))),
                ui.label("Price", "fine", "", backdrop="readoutBackdrop", where=pin("bottom", (cell[0], 30), (0, 4))),
                chosen_frame()]))
        if beside:
            return sk.Node(name, [where], [ui.label("Caption", "body", caption, "MiddleRight",
                                                    where=pin("top-left", (CAPTION_BESIDE, 40), (0, 0))), grid])
        return sk.Node(name, [where], [ui.label("Caption", "body", caption, where=pin("top", (300, 40), (0, 0))), grid])

    def grid_size(n, columns, beside=False):
        rows = (n + columns - 1) // columns
        w, h = columns * cell[0] + (columns - 1) * gap, rows * TAP + (rows - 1) * gap
        return (w + gap + CAPTION_BESIDE, h) if beside else (w, 40 + gap + h)

    # The paints go four across, with their heading beside the top row, so on the widest screens
    # (628 reference pixels tall) they stay below the balance; the rims take the bottom left, and
    # the paint shop's BACK and APPLY or BUY sit at the top, between the title and SETTINGS,
    # where the grids leave no room at the bottom of a 4:3 screen.
    paints = swatches("Paints", "Paint", PAINTS, paint_textures, "SelectColor", 4,
                      pin("bottom-right", grid_size(len(PAINTS), 4, True), (edge, edge)), True)
    rims_node = swatches("Rims", "Rims", RIMS, rim_textures, "SelectRim", 3,
                         pin("bottom-left", grid_size(len(RIMS), 3), (edge, edge)))
    customize_panel = canvas.add(ui.panel("CustomizePanel", [
        sk.Node("Colors", [stretch()], [paints, rims_node]),
        sk.Node("Actions", [pin("top", (2 * 200 + gap, TAP), (0, BANNER)), ui.row_layout(gap)], [
            button("Back", "BACK", [call("Back")], centered((200, TAP)), icon="back"),
            sk.Node("Choice", [centered((200, TAP))], [
                button("Apply", "APPLY", [call("ApplyCustomizationChanges")], stretch(), "primaryFace"),
                button("Buy", "BUY", [call("Buy")], stretch(), "rewardFace", icon="buy")])])]))

    def setting(row, control, size):
        sized(row, "", (500, TAP))
        row.child("Label").components[0]["sizeDelta"] = [220, TAP]
        return sized(row, control, size)

    left = sk.Node("Left", [pin("left", (500, 3 * TAP + 2 * gap), (edge, SETTINGS_DROP)), ui.column_layout(gap)], [
        setting(ui.slider_row("Volume", "Volume", 1.0), "Slider", (250, TAP)),
        setting(ui.dropdown_row("Graphics", "Graphics", QUALITY_LEVELS, DEFAULT_QUALITY), "Dropdown", (250, TAP)),
        setting(ui.input_field_row("Name", "Name", "", 16, placeholder="Your name"), "Input", (250, TAP))])
    right = sk.Node("Right", [pin("right", (500, 3 * TAP + 2 * gap), (edge, SETTINGS_DROP)), ui.column_layout(gap)], [
        setting(ui.toggle_row("Touch", "Touch steer", on_change=[call("ToggleTouchControl")]), "Toggle", (TAP, TAP)),
        setting(ui.toggle_row("Tilt", "Tilt steer", on_change=[call("ToggleTiltControl")]), "Toggle", (TAP, TAP)),
        setting(ui.toggle_row("AutoAccel", "Auto throttle"), "Toggle", (TAP, TAP))])
    customize_panel.child("Actions/Choice/Apply").active = False
    customize_panel.child("Actions/Choice/Buy").active = False
    links = sk.Node("Links", [pin("bottom", (5 * 210 + 4 * gap, TAP), (0, edge)), ui.row_layout(gap)], [
        button(n, caption, [call(m)], centered((210, TAP)), font="small")
        for n, caption, m in (("MoreGames", "MORE GAMES", "MoreGame"), ("Privacy", "PRIVACY", "PrivacyPolicy"),
                              ("Rate", "RATE US", "RateUS"), ("Share", "SHARE", "Share"), ("Store", "STORE", "Store"))])
    # The settings sit on a solid card across the screen, just below the logo, which stays up
    # behind this state when it was showing.
    card = sk.Node("Card", [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                             "pivot": [0.5, 0.5], "anchoredPosition": [0, SETTINGS_DROP],
                             "sizeDelta": [-edge, 3 * TAP + 2 * gap + 3 * gap]}, t.face("panelSolid", "panel")])
    # Its shade covers the SETTINGS switch, so the panel has its own close control beside it;
    # like the switch, it goes back to the screen the settings were opened from.
    close = button("Close", "CLOSE", [call("Settings")], pin("top-right", (200, TAP), (edge + 230 + gap, BANNER)),
                   "primaryFace", icon="close")
    # A tap on the shade around the card closes the panel as CLOSE does. The tap area stops at
    # the banner's band, which is the banner's own.
    around = sk.Node("Shade", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                "pivot": [0.5, 0], "sizeDelta": [0, -BANNER]},
                               sk.comp("Button", onClick=[call("Settings")])])
    # Two more pages beside the rows above: sound and screen, and the driving controls. Tabs in
    # the band above the card pick the page; the page's rows sit where the first page's do.
    column = lambda side, name: sk.Node(name, [pin(side, (500, 3 * TAP + 2 * gap), (edge, SETTINGS_DROP)),
                                               ui.column_layout(gap)], active=False)
    sound_left = column("left", "SoundLeft")
    for row in (setting(ui.slider_row("Music", "Music", 1.0), "Slider", (250, TAP)),
                setting(ui.slider_row("Effects", "Effects", 1.0), "Slider", (250, TAP)),
                setting(ui.dropdown_row("Units", "Speed in", SPEED_UNITS, 0), "Dropdown", (250, TAP))):
        sound_left.add(row)
    sound_right = column("right", "SoundRight")
    for row in (setting(ui.dropdown_row("FrameCap", "Frame cap", FRAME_CAPS, len(FRAME_CAPS) - 1), "Dropdown",
                        (250, TAP)),
                setting(ui.toggle_row("VSync", "VSync", True), "Toggle", (TAP, TAP)),
                setting(ui.toggle_row("FullScreen", "Full screen"), "Toggle", (TAP, TAP))):
        sound_right.add(row)
    # The driving controls: the race camera, then each action's key and pad button, in a list
    # that scrolls inside the card, and the line that says why a key was refused, where the
    # links sit on the other pages.
    message = ui.label("Message", "caption", "", where=pin("bottom", (1100, 60), (0, edge)), color="accentText")

    def binding(action, caption):
        row = sk.Node(action, [centered((1100, TAP))],
                      [ui.label("Label", "body", caption, "MiddleLeft", where=pin("left", (400, TAP), (16, 0)))])
        for name, x, pad in (("Key", 16 + 260 + gap, False), ("Pad", 16, True)):
            b = button(name, "", [], pin("right", (260, TAP), (x, 0)), font="small")
            b.components.append(sk.comp("KeyBindButton", action=action, pad=pad,
                                        label=b.child("Label").placed_ref("Text"),
                                        message=message.placed_ref("Text")))
            row.add(b)
        return row
    view = setting(ui.dropdown_row("View", "Race camera", CAMERA_VIEWS, 0), "Dropdown", (260 * 2 + gap, TAP))
    view.components[0]["sizeDelta"] = [1100, TAP]
    bindings = ui.scroll_list("Bindings", [view] + [binding(a, c) for a, c in DRIVE_ACTIONS],
                              where={"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
                                     "pivot": [0.5, 0.5], "anchoredPosition": [0, SETTINGS_DROP],
                                     "sizeDelta": [-2 * edge, 3 * TAP + 4 * gap]})
    controls = sk.Node("Controls", [stretch()], [bindings, message], active=False)
    # One button in the band beside the title moves on to the next page, round to the first;
    # each page shows the one that names the page after it.
    page_buttons = [button(n, caption, [settings_page(page)], pin("top-left", (300, TAP), (edge + 300, BANNER)),
                           font="small")
                    for n, caption, page in (("ToSoundScreen", "SOUND & SCREEN >", "SoundScreen"),
                                             ("ToControls", "CONTROLS >", "Controls"),
                                             ("ToGeneral", "GENERAL >", "General"))]
    for b in page_buttons[1:]:
        b.active = False
    settings_panel = canvas.add(ui.panel("SettingsPanel", [around, card, left, right, links, close,
                                                           sound_left, sound_right, controls, *page_buttons],
                                         backdrop="shade"))
    page_paths = lambda *nodes: [n.path().removeprefix("Canvas/SettingsPanel/") for n in nodes]
    settings_panel.with_component(sk.comp("ScreenStates", states=[
        {"name": "General", "show": page_paths(left, right, links, page_buttons[0])},
        {"name": "SoundScreen", "show": page_paths(sound_left, sound_right, links, page_buttons[1])},
        {"name": "Controls", "show": page_paths(controls, page_buttons[2])}]))

    def loading_panel(name, caption):
        return ui.panel(name, [ui.label("Label", "hero", caption, where=centered((600, 80), (0, 40))),
                               ui.progress_bar("Bar", 0.0, "", centered((600, 40), (0, -40)))],
                        backdrop="notice")

    loading_panel_node = canvas.add(loading_panel("LoadingPanel", "LOADING"))
    # The race's loading bar: Play tells it the track's scene before it shows it.
    race_bar = sk.kit.loading_bar("Bar", TRACKS[0][2], centered((600, 40), (0, -40)), 0.5)
    loading_right = canvas.add(ui.panel("LoadingRightSide", [
        ui.label("Label", "hero", "GET READY", where=centered((600, 80), (0, 40)))], backdrop="notice"))
    loading_right.children.append(race_bar)
    race_bar.parent = loading_right
    loading = canvas.add(loading_panel("Loading", "LOADING CAREER"))
    # The main panel's way into the career: the terrain choice, through the kit's timed bar.
    career = canvas.add(ui.panel("CareerPanel", [
        ui.label("Label", "hero", "CAREER", where=centered((600, 80), (0, 40)))], backdrop="notice"))
    career_bar = sk.kit.loading_bar("Bar", "ModeSelection", centered((600, 40), (0, -40)))
    career.children.append(career_bar)
    career_bar.parent = career

    # Either side of the price, above the action row, where a thumb rests.
    arrows = [canvas.add(button(n, "", [call(m)], pin("bottom", (TAP, TAP), (x, edge + TAP + gap)), icon=g))
              for n, g, m, x in (("PrevArrow", "steerLeft", "PreviousArrow", -208),
                                 ("NextArrow", "steerRight", "NextArrow", 208))]
    for a in arrows:
        a.active = False

    prompt_src = sk.from_json(out.read_json("templates/ui/PromptDialog.json"))

    def dialog(name, title_text, body, accept_calls=None, cancel_calls=None):
        d = sk.Instance(name, "templates/ui/PromptDialog", source=prompt_src, active=False)
        d.set("Box/Title", "Text", text=title_text).set("Box/Text", "Text", text=body)
        for b, x, calls in (("Accept", 150, accept_calls), ("Cancel", -150, cancel_calls)):
            d.set("Box/" + b, "RectTransform", sizeDelta=[260, TAP], anchoredPosition=[x, edge])
            if calls is not None:
                d.set("Box/" + b, "Button", onClick=calls)
        canvas.children.append(d)
        d.parent = canvas
        return d

    prompt = dialog("PromptPanel", "CONFIRM ACTION", "")
    exit_panel = dialog("ExitPanel", "EXIT", "Leave the garage and quit?", [call("ExitGame")], [states("Main")])

    # Every state of the garage, for tools and the layout test; the menu itself shows its
    # panels through MenuManager.UpdateUI.
    shown = lambda *nodes: [n.path().removeprefix("Canvas/") for n in nodes]
    canvas.with_component(sk.comp("ScreenStates", states=[
        {"name": "Main", "show": shown(top, main_menu, main_panel, item_price)},
        {"name": "VehicleSelect", "show": shown(top, vehicle_panel, stats, actions, item_price, *arrows)},
        {"name": "TrackSelect", "show": shown(top, track_panel, item_price, *arrows)},
        {"name": "Customize", "show": shown(top, customize_panel, stats, item_price)},
        # With a finish in the cart: its BUY (or APPLY, in the same place) shows too.
        {"name": "CustomizeCart", "show": shown(top, customize_panel, stats, item_price,
                                                customize_panel.child("Actions/Choice/Buy"))},
        {"name": "Settings", "show": shown(top, settings_panel)},
        {"name": "Loading", "show": shown(loading_panel_node)},
        {"name": "LoadingRightSide", "show": shown(loading_right)},
        {"name": "CareerLoading", "show": shown(loading)},
        {"name": "Career", "show": shown(career)},
        {"name": "Prompt", "show": shown(top, prompt)},
        {"name": "Exit", "show": shown(main_menu, exit_panel, item_price)},
    ]))
    scene.add(sk.Node("Rewards", [sk.comp("RewardManager", _ID=3, coinText=currency.ref("Text"))]))

    text = lambda node, sub="": (node.child(sub) if sub else node).ref("Text")

    measured = measured_stats()

    def finish_list(finishes, node, textures):
        return [{"name": fname, "ID": fid, "price": price, "priceText": node.child("Grid/%s/Price" % fname).ref("Text"),
                 "chosenMark": node.child("Grid/%s/Chosen" % fname).ref(),
                 "visualUpgrade": [{"vehicle_name": v[0], "texture": sk.asset(tex)} for v, tex in zip(VEHICLES, row)]}
                for (fid, fname, price, _), row in zip(finishes, textures)]
    menu.with_component(sk.comp(
        "MenuManager",
        menuVehicles=[{"name": n, "resourceName": tmpl, "vehicle": m.ref(), "price": p, "unlocked": u,
                       "vehicleBody": sk.asset("materials/Paint" + tmpl), "VehicleRims": sk.asset("materials/Rim" + tmpl),
                       **dict(zip(STAT_KEYS, measured[tmpl]))}
                      for (n, tmpl, p, u), m in zip(VEHICLES, models)],
        # Pictures from scripts/render_track_pictures: each track as its race shows it.
        menuTracks=[{"name": n, "trackLength": ln, "sceneName": sc, "image": sk.asset(pic),
                     "raceType": rt, "aiDifficulty": ad, "laps": laps, "aiCount": ai, "price": p, "unlocked": u,
                     "raceRewards": rewards}
                    for (n, ln, sc, rt, ad, laps, ai, p, u, pic), rewards in zip(TRACKS, TRACK_REWARDS)],
        bodyColors=finish_list(PAINTS, paints, paint_textures),
        rims=finish_list(RIMS, rims_node, rim_textures),
        MainMenu=main_menu.ref(), mainPanel=main_panel.ref(), vehicleSelectPanel=vehicle_panel.ref(),
        trackSelectPanel=track_panel.ref(), customizePanel=customize_panel.ref(),
        vehicleStats=stats.ref(), settingsPanel=settings_panel.ref(), promptPanel=prompt.ref(),
        loadingPanel=loading_panel_node.ref(), loading=loading.ref(), loadingRightSide=loading_right.ref(),
        playerCurrency=currency.ref("Text"), menuState=title.ref("Text"),
        vehicleName=text(vehicle_panel, "VehicleName"),
        selectVehicleButton=actions.child("Choice/Select").ref("Button"),
        buyVehicleButton=actions.child("Choice/Buy").ref("Button"),
        customizeButton=actions.child("Customize").ref("Button"),
        speed=bars[0].ref("Image"), accel=bars[1].ref("Image"), handling=bars[2].ref("Image"),
        braking=bars[3].ref("Image"),
        trackImage=track_panel.child("Picture").ref("Image"), trackName=text(track_panel, "TrackName"),
        raceType=text(track_labels["Type"]), lapCount=text(track_labels["Laps"]),
        aiCount=text(track_labels["Opponents"]), aiDifficulty=text(track_labels["Difficulty"]),
        bestTime=text(track_labels["Best"]), trackLength=text(track_labels["Length"]),
        trackPrizePlaces=[text(track_panel, "Prizes/Place%d/Place" % (i + 1)) for i in range(len(PRIZE_WORDS["prizePlaceNames"]))],
        trackPrizes=[text(track_panel, "Prizes/Place%d/Amount" % (i + 1)) for i in range(len(PRIZE_WORDS["prizePlaceNames"]))],
        **PRIZE_WORDS,
        raceButton=track_panel.child("Actions/Choice/Race").ref("Button"),
        buyTrackButton=track_panel.child("Actions/Choice/Buy").ref("Button"),
        apply=customize_panel.child("Actions/Choice/Apply").ref("Button"),
        buy=customize_panel.child("Actions/Choice/Buy").ref("Button"),
        colorsPanel=customize_panel.child("Colors").ref(),
        playerName=left.child("Name/Input").ref("InputField"),
        masterVolume=left.child("Volume/Slider").ref("Slider"),
        graphicLevel=left.child("Graphics/Dropdown").ref("Dropdown"),
        mobileTouchSteer=right.child("Touch/Toggle").ref("Toggle"),
        mobileTiltSteer=right.child("Tilt/Toggle").ref("Toggle"),
        mobileAutoAcceleration=right.child("AutoAccel/Toggle").ref("Toggle"),
        musicVolume=sound_left.child("Music/Slider").ref("Slider"),
        effectsVolume=sound_left.child("Effects/Slider").ref("Slider"),
        speedUnit=sound_left.child("Units/Dropdown").ref("Dropdown"),
        frameCap=sound_right.child("FrameCap/Dropdown").ref("Dropdown"),
        vsync=sound_right.child("VSync/Toggle").ref("Toggle"),
        fullScreen=sound_right.child("FullScreen/Toggle").ref("Toggle"),
        cameraView=bindings.child("Content/View/Dropdown").ref("Dropdown"),
        loadingBar=race_bar.at("Fill").ref("Image"),
        promptTitle=prompt.at("Box/Title").ref("Text"), promptText=prompt.at("Box/Text").ref("Text"),
        accept=prompt.at("Box/Accept").ref("Button"), cancel=prompt.at("Box/Cancel").ref("Button"),
        itemPrice=item_price.child("Price").ref("Text"), locked=item_price.child("Lock").ref("Image"),
        nextArrow=arrows[1].ref("Button"), prevArrow=arrows[0].ref("Button"),
        ExitPanel=exit_panel.ref(), Carspanel=actions.ref(), video=video.ref(),
        Cars=[m.ref() for m in models], PriceBar=price_bar.ref()))
    out.write("scenes/MainMenu.scene.json", scene, compact=True)


if __name__ == "__main__":
    main()

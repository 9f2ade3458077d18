#!/usr/bin/env python3
"""Writes the career's screens from the UI kit: the terrain choice "ModeSelection", the
challenge screen "challengeModeSelection" with the career garage on a panel of its own, and the
level grid "LevelSelection". (Runs after make_scenery: the mode cards and the career cars wear
the textures of the race scenery's ground and of the vehicles' paints.)

Every screen lays out on the 1280x720 reference canvas, which a 4:3 screen shows as about
1108x831 and a 21:9 one as about 1466x628: a top bar (back, title, balance), the screen's
content within 1060 by 330 of the middle, and the primary control at the bottom right."""
import scenekit as sk

out = None  # the sk.Output of this run
t = sk.theme()
kit, ui, pin, centered = sk.kit, sk.ui, sk.pin, sk.centered
edge, top, gap = t.space("edge"), t.space("top"), t.space("rowGap")
bh, side = t.space("buttonHeight"), t.space("touchTarget")

# The career's cars, as the career garage sells them: the cars whose record has a career entry
# (caption, price, the three stat bars).
CARS = [(c["career"]["caption"], c["template"], c["career"]["price"], tuple(c["career"]["stats"]))
        for c in sk.content.cars() if "career" in c]
# Each career car's livery (a texture description), in the order of CARS: the career's cars are
# its own, so none wears the paint of the garage car it is built on.
LIVERIES = [c["career"]["livery"] for c in sk.content.cars() if "career" in c]
CHALLENGES = ["ROOKIE", "PRO", "LEGEND"]
LEVELS = len(sk.content.levels())


def texture_from(material, name):
    """A sprite texture with the look of a material's main texture, so a card shows the ground
    or the paint it stands for."""
    texture = out.read_json("materials/%s.json" % material)["mainTexture"]
    if "asset" in texture:  # the material names a texture file rather than holding one
        return sk.asset(texture["asset"])
    out.write("textures/%s.json" % name, texture)
    return sk.asset("textures/" + name)


def shared_services():
    """The objects every screen brings for the player who starts there; the ones that survive
    scene loads keep the first copy."""
    sounds = sk.Instance("SoundsManager", "templates/race/SoundsManager",
                         source=sk.from_json(out.read_json("templates/race/SoundsManager.json")))
    return [sk.Node("Ads", [sk.comp("AdService")]), sk.Node("Events", [sk.comp("events_manager")]), sounds]


def top_bar(title, back_click):
    return [kit.button("Back", "BACK", back_click, pin("top-left", (200, bh), (edge, top)), icon="back"),
            kit.label("Title", "heading", title, where=pin("top", (560, bh), (0, top)))]


def balance(name="Balance", caption="0"):
    """The player's coins, a coin icon at the left of the count."""
    r = kit.readout(name, "lead", caption, "MiddleCenter", pin("top-right", (240, 60), (edge, top + 16)))
    return r.override("", addChildren=[ui.icon("Coin", "coin", pin("left", (36, 36), (14, 0)), "accentText")])


def next_button(caption, on_click, name="Next", icon="forward"):
    """The way on, bottom right; its arrow points on after the caption (PLAY's triangle before)."""
    return kit.button(name, caption, on_click, pin("bottom-right", (260, bh), (edge, edge)), "lead", icon,
                      icon_after=icon == "forward")


def loading_overlay(name, caption="LOADING", scene_name=None):
    """The overlay a screen shows while the next scene loads: a dimmed screen and the kit's timed
    loading bar. The screen's own load moves on, unless scene_name gives the bar the move."""
    bar = kit.loading_bar("LoadingBar", scene_name, centered((600, 40), (0, -60)))
    return ui.panel(name, [kit.instance("Panel", "Backdrop"),
                           kit.label("Caption", "hero", caption, where=centered((600, 80), (0, 40))), bar])


def choice_card(name, caption, on_click, size, offset, sprite=None, font="hero", text_color=None):
    """A kit button as a large card; its Frame child is the highlight of the choice."""
    card = kit.button(name, caption, on_click, centered(size, offset), font)
    if text_color:
        card.set("Label", "Text", color=t.color(text_color))
    if sprite:
        card.set("", "Image", sprite=sprite, color=t.color("text"))
    frame = ui.label("Frame", "lead", "SELECTED", color="textOnLight", backdrop="barFill",
                     where=sk.stretch_band("bottom", 52), active=False)
    card.override("", addChildren=[frame])
    return card


def frame_of(card):
    # The frame is a child the card adds to the kit button, so the kit's tree has no such path.
    return {"ref": card.path() + "/Frame"}


def canvas_with(children, states, back, blockers):
    # Drawn by the camera until a load hands over (the screens then draw it as an overlay).
    canvas = ui.canvas("Canvas", children, rect_transform=True, clear_of_banner=True)
    canvas.component("Canvas")["renderMode"] = "ScreenSpaceCamera"
    canvas.with_component(sk.comp("ScreenStates", states=[
        {"name": n, "show": list(show)} for n, show in states]))
    # The back key is the BACK of the panel on show, and waits while a load runs.
    canvas.with_component(ui.back_key([canvas.child(b) for b in back], [canvas.child(b) for b in blockers]))
    return canvas


def write(scene):
    out.write("scenes/%s.scene.json" % scene.name, scene)


# The terrain choice. Dirt is choice 0, snow choice 1, as "Mode" stores them.
def mode_selection():
    scene = sk.Scene("ModeSelection", shared_services())
    call = lambda method, arg=None: {"target": "ModeSelection", "component": "ModeSelection",
                                     "method": method, **({"arg": arg} if arg is not None else {})}
    content = ui.panel("Content", [kit.instance("Panel", "Backdrop")] + top_bar(
        "CHOOSE YOUR TERRAIN", [call("Back_to_MainMenu")]) + [
        balance(),
        choice_card("Dirt", "DIRT", [call("ModeClick", 0)], (420, 300), (-230, 0),
                    texture_from("DirtCircuitGround", "CareerDirt")),
        choice_card("Snow", "SNOW", [call("ModeClick", 1)], (420, 300), (230, 0),
                    texture_from("SnowGround", "CareerSnow"), text_color="textOnLight"),
        next_button("NEXT", [call("playNext")])], active=None)
    canvas = canvas_with([content, loading_overlay("Loading"), loading_overlay("LoadingRightSide", "GARAGE", "MainMenu")],
                         [("Choose", ["Content"]), ("Loading", ["Content", "Loading"]),
                          ("BackToGarage", ["Content", "LoadingRightSide"])],
                         ["Content/Back"], ["Loading", "LoadingRightSide"])
    scene.add(sk.Node("ModeSelection", [sk.comp(
        "ModeSelection", loading=canvas.child("Loading").ref(),
        loadingrightSide=canvas.child("LoadingRightSide").ref(),
        text=content.child("Balance").ref("Text"),
        frames=[frame_of(content.child(c)) for c in ("Dirt", "Snow")])]))
    scene.add(canvas)
    write(scene)


def spec_card(i, name, resource, price, stats):
    rows = [kit.label("Name", "heading", name, where=centered((360, 60))),
            kit.label("Price", "lead", "%d COINS" % price, color="accentText", where=centered((360, 44)))]
    for caption, amount in zip(("SPEED", "GRIP", "POWER"), stats):
        rows.append(kit.label(caption, "caption", caption, align="MiddleLeft", where=centered((300, 30))))
        bar = kit.instance("StatBar", caption + "Bar", centered((300, 18)))
        bar.set("Fill", "Image", fillAmount=amount)
        rows.append(bar)
    card = ui.panel("Spec%d" % (i + 1), rows, where=centered((400, 340), (215, 0)), backdrop="panel",
                    active=i == 0)
    return card.with_component(ui.column_layout(t.space("gap"), t.space("padding"), align="Center",
                                                expand_cross=False))


def replaced(o, old, new):
    """A copy of a JSON tree with every value equal to old put as new."""
    if o == old:
        return new
    if isinstance(o, dict):
        return {k: replaced(v, old, new) for k, v in o.items()}
    if isinstance(o, list):
        return [replaced(v, old, new) for v in o]
    return o


def career_model(i, resource):
    """Car i as the career shows it: the body of its garage car, dressed in the career's livery,
    standing on the turntable of the career garage (world space; its card's transform is the
    identity, so the model stands where it says)."""
    d = out.read_json("resources/vehicles/%s.json" % resource)
    visual = next(c for c in d.get("children", []) if c.get("name") == "Visual")
    # A car on a turntable is switched off: no exhaust smoke, as in the garage.
    visual = dict(visual, children=[c for c in visual["children"] if c.get("name") != "Effects"])
    out.write("textures/CareerLivery%d.json" % (i + 1), dict(LIVERIES[i], size=64))
    out.write("materials/CareerLivery%d.json" % (i + 1), {
        "shader": "Standard", "color": "#ffffffff", "mainTexture": {"asset": "textures/CareerLivery%d" % (i + 1)}})
    dressed = replaced(visual, {"asset": "materials/Paint" + resource},
                       {"asset": "materials/CareerLivery%d" % (i + 1)})
    # Its tyres on the turntable's top, as the garage stands its cars.
    spot = [SHOWROOM_SPOT[0], round(sk.TURNTABLE_TOP - sk.wheel_ground(d), 3), SHOWROOM_SPOT[2]]
    return sk.Node("Model", position=spot, rotation=[0, 215, 0], children=[sk.from_json(dressed)])


def car_card(i, resource, car_call, reward_call):
    """A car on show: the model on the turntable, its buy and watch-a-video buttons at the bottom
    left, across from PLAY (each car has its own, so only the car on show offers them)."""
    buy = kit.button("Buy", "BUY", [car_call("WarMachine_%d" % (i + 1))], pin("bottom-left", (220, bh), (edge, edge)),
                     icon="buy")
    video = kit.button("WatchVideo", "VIDEO +500", reward_call,
                       pin("bottom-left", (220, bh), (edge + 220 + gap, edge)), "caption")
    return ui.panel("Car%d" % (i + 1), [career_model(i, resource), buy, video], active=i == 0)


# Where the career garage's turntable stands on its floor: its camera sees it left of the
# middle, beside the car's card.
SHOWROOM_SPOT = [-2.4, 0, 0]
# The garage's standing lamps, round the career's turntable.
LAMPS = [(-6.0, 5.0), (6.5, 4.0)]


def career_showroom(scene):
    """The room behind the car panel: the garage's room, its turntable under the career's car.
    The room rides on the car panel (world space, as the models do), so the challenge screen
    before it never shows it through its backdrop."""
    sk.showroom_lighting(scene, [0, 2.2, -8], [5, 0, 0])
    return sk.Node("Showroom", children=sk.garage_room(LAMPS, tuple(SHOWROOM_SPOT)))


# The challenge screen, with the career garage as its second panel: a challenge, then a car,
# then the level grid.
def challenge_selection():
    scene = sk.Scene("challengeModeSelection", shared_services())
    call = lambda method, arg=None: {"target": "ModeSelection", "component": "ModeSelection",
                                     "method": method, **({"arg": arg} if arg is not None else {})}
    car_call = lambda method: {"target": "CarSelection", "component": "CarSelection", "method": method}
    state = lambda name: {"target": "Canvas", "component": "ScreenStates", "method": "ShowState", "arg": name}
    w, spacing = 320, 24
    cards = [choice_card(c, c, [call("ModeClickChallenge", i)], (w, 260), ((i - 1) * (w + spacing), 0), font="headline")
             for i, c in enumerate(CHALLENGES)]
    content = ui.panel("Content", [kit.instance("Panel", "Backdrop")] + top_bar(
        "CHOOSE A CHALLENGE", [call("Back_to_Modes")]) + [balance()] + cards + [
        next_button("NEXT", [state("Cars")])], active=None)

    reward = [{"target": "Canvas/CarPanel", "component": "RewaredAdsEvents", "method": "ShowRewardedAd"}]
    cars = [car_card(i, r, car_call, reward) for i, (_, r, _, _) in enumerate(CARS)]
    specs = [spec_card(i, n, r, p, s) for i, (n, r, p, s) in enumerate(CARS)]
    hint = kit.label("VideoHint", "caption", "Coins come from the level grid's bonus",
                     color="accentText", where=centered((700, 36), (0, -200)), active=False)
    arrows = [kit.button("Left", "", [car_call("Lefti")], pin("left", (side, side), (edge, 0)), icon="steerLeft"),
              kit.button("Right", "", [car_call("Righti")], pin("right", (side, side), (edge, 0)), icon="steerRight")]
    # No backdrop: the career garage's room shows behind the cars.
    car_panel = ui.panel("CarPanel", [career_showroom(scene)] + top_bar(
        "CHOOSE YOUR CAR", [state("Challenge")]) + cars + specs + [hint] + arrows + [
        next_button("PLAY", [car_call("SelectCar")], "Play", "play")])
    car_panel.with_component(sk.comp("RewaredAdsEvents", onRewarded=[
        {"target": "CarSelection", "component": "RewardManager", "method": "OnEndRewardedAds"}]))
    canvas = canvas_with([content, car_panel, loading_overlay("Loading")],
                         [("Challenge", ["Content"]), ("Cars", ["CarPanel"]),
                          ("Loading", ["CarPanel", "Loading"])],
                         ["CarPanel/Back", "Content/Back"], ["Loading"])
    scene.add(sk.Node("ModeSelection", [sk.comp(
        "ModeSelection", loading=canvas.child("Loading").ref(), text=content.child("Balance").ref("Text"),
        frames=[frame_of(c) for c in cards])]))
    p = lambda path: canvas.child("CarPanel/" + path).ref()
    scene.add(sk.Node("CarSelection", [sk.comp(
        "CarSelection", loading=canvas.child("Loading").ref(), Playbtn=p("Play"),
        Cars=[p("Car%d" % (i + 1)) for i in range(3)], Specification=[p("Spec%d" % (i + 1)) for i in range(3)],
        Left=p("Left"), Right=p("Right"), video=p("VideoHint"),
        play1=p("Car1/Buy"), play2=p("Car2/Buy"), play3=p("Car3/Buy"),
        WatchVideo1=p("Car1/WatchVideo"), WatchVideo2=p("Car2/WatchVideo"), WatchVideo3=p("Car3/WatchVideo")),
        # A video watched to the end pays 500 into the wallet.
        sk.comp("RewardManager", _ID=0)]))
    scene.add(canvas)
    write(scene)


# The level grid: sixteen levels, opened one by one by progress.
def level_selection():
    scene = sk.Scene("LevelSelection", shared_services())
    call = lambda method, arg=None: {"target": "LevelManager", "component": "LevelManager",
                                     "method": method, **({"arg": arg} if arg is not None else {})}
    cells = []
    for i in range(LEVELS):
        cell = kit.instance("LevelGridCell", "Level%d" % (i + 1))
        cell.set("", "Button", onClick=[call("LoadCurrentActivity", i)])
        cell.set("Number", "Text", text=str(i + 1))
        cells.append(cell)
    grid = ui.panel("Grid", cells, where=centered((1050, 260), (0, -6)), active=None)
    grid.with_component(ui.grid_layout((116, 116), gap, columns=8))
    chosen = [kit.readout("Car" + name.title(), "body", "CAR: " + name, "MiddleCenter",
                          pin("top", (320, 44), (0, top + bh + gap)), active=False) for name, _, _, _ in CARS]
    bottom = lambda name, caption, clicks, spot: kit.button(name, caption, clicks, pin(spot, (280, bh), (edge, edge)))
    content = ui.panel("Content", [kit.instance("Panel", "Backdrop")] + top_bar(
        "CHOOSE A LEVEL", [call("Back_Level_to_MainMenu")]) + [balance("Coins")] + chosen + [grid,
        bottom("UnlockAll", "UNLOCK ALL", [call("OnIAP_Levels_Unlock")], "bottom-left"),
        # The coin bonus comes with an interstitial.
        bottom("Bonus", "BONUS +300", [call("add"), call("InterAd_level")], "bottom-right")], active=None)
    canvas = canvas_with([content, loading_overlay("Loading")],
                         [("Levels", ["Content"]), ("Loading", ["Content", "Loading"])],
                         ["Content/Back"], ["Loading"])
    scene.add(sk.Node("LevelManager", [sk.comp(
        "LevelManager", mode1LevelButtons=[c.ref("Button") for c in cells], PlayableLevels=LEVELS,
        Locked=True, loading=canvas.child("Loading").ref(), text=content.child("Coins").ref("Text")),
        sk.comp("PlayerPositionSet", chr=[c.ref() for c in chosen])]))
    scene.add(canvas)
    write(scene)


def main():
    global out
    out = sk.Output.from_args()
    mode_selection()
    challenge_selection()
    level_selection()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the start-up chain: SplashScreen (the consent gate, then a loading bar on to
AdsInitialization), AdsInitialization (asks for an app-open advertisement, then the intro),
IntroCutScene (a camera flight over the first track with cars racing, the title effects and a
skip button; it ends at build number 4) and LoadingScreen (build 4: the progress screen that
loads build 3, "MainMenu"). Runs after make_scenery.py: the intro reads the ground, path, grid and
scenery of the first track of assets/content/tracks.json (the garage's free one) back from its
race scene."""
import scenekit as sk

ui = sk.ui
out = None  # the sk.Output of this run
t = sk.theme()

PRIVACY_URL = "https://gritline.app/privacy"
INTRO = "IntroCutScene"
MENU_BUILD_NUMBER = 3
ADS_CAPTION = "Getting the track ready"


def loading_bar(name, scene_name, fill_speed, where):
    """The kit's timed loading bar, set to load scene_name when it is full."""
    return sk.kit.loading_bar(name, scene_name, where, fill_speed)


def screen_states(canvas, states):
    """The screen's states; each shows objects by their paths under the canvas."""
    for _, show in states:
        for p in show:
            canvas.child(p)  # raises when the canvas has no such object
    canvas.with_component(sk.comp("ScreenStates", states=[
        {"name": n, "show": list(show)} for n, show in states]))


def game_title(where):
    return ui.label("Title", "display", "GRITLINE", color="accentText", where=where)


def waiting_panel(name, caption, extra_labels=(), active=None):
    """The look of a hand-over screen: the title and a caption on the plain backdrop."""
    return ui.panel(name, [game_title(sk.centered((800, 90), (0, 90))),
                           ui.label("Caption", "lead", caption, where=sk.centered((800, 50), (0, 0)))]
                    + list(extra_labels), backdrop="panel", active=active)


def plain_screen(name, caption, extra_objects=(), extra_labels=(), quits=False):
    """A title, a caption and whatever else a hand-over screen shows while it waits."""
    scene = sk.Scene(name)
    canvas = ui.canvas("Canvas", rect_transform=True, clear_of_banner=True)
    panel = canvas.add(waiting_panel("Panel", caption, extra_labels))
    screen_states(canvas, [(name, ["Panel"])])
    # A screen that only waits to move on: before the garage the back key leaves the game, and a
    # loading screen keeps on loading.
    if quits:
        canvas.with_component(ui.back_key([], quit_otherwise=True))
    for o in extra_objects:
        scene.add(o)
    scene.add(canvas)
    return scene, panel


def main():
    global out
    out = sk.Output.from_args()
    # SplashScreen: the privacy terms until the player agrees (the agree button comes up after
    # 7 seconds), the loading bar on to AdsInitialization on every launch after.
    splash = sk.Scene("SplashScreen")
    splash.add(sk.Node("Logs", [sk.comp("DisableLogs", disable=False)]))
    splash.add(sk.Node("Ads", [sk.comp("AdService")]))
    canvas = splash.add(ui.canvas("Canvas", rect_transform=True, clear_of_banner=True))
    canvas.add(ui.panel("Background", backdrop="panel", active=None))
    privacy = canvas.add(ui.panel("PrivacyPanel", [
        game_title(sk.pin("top", (800, 90), (0, 60))),
        ui.label("Terms", "body",
                 "Gritline keeps your progress on this device and shows ads that may use your "
                 "data. Read how in our privacy policy, then agree to play.",
                 where=sk.centered((900, 160), (0, 40))),
        ui.text_button("PrivacyLink", "PRIVACY POLICY", where=sk.centered((340, 96), (-190, -120)),
                       font="body"),
        ui.text_button("AgreeBtn", "AGREE", where=sk.centered((340, 96), (190, -120)),
                       font="lead", face="primaryFace"),
        # Not agreeing is leaving: the way out a player sees, which the back key takes too.
        ui.text_button("Exit", "EXIT", where=sk.pin("bottom-left", (220, 96), (40, 40)), font="body")]))
    link = privacy.child("PrivacyLink")
    link.with_component(sk.comp("OpenLink", url=PRIVACY_URL))
    link.component("Button")["onClick"] = [link.call("OpenLink", "Open")]
    agree = privacy.child("AgreeBtn")
    agree.active = False
    # Before the garage the back key leaves the game, as the garage's own main panel does.
    canvas.with_component(ui.back_key([privacy.child("Exit")], quit_otherwise=True))
    privacy.child("Exit").component("Button")["onClick"] = [canvas.call("BackKeyControl", "Quit")]
    loading = canvas.add(ui.panel("LoadingPanel", [
        game_title(sk.centered((800, 90), (0, 90))),
        ui.label("Tip", "body", "Off-road racing on dirt and snow", where=sk.centered((800, 50), (0, 10)))]))
    bar = loading_bar("LoadingBar", "AdsInitialization", 0.5, sk.centered((600, 40), (0, -80)))
    loading.add(bar)
    gate = splash.add(sk.Node("Splash", [sk.comp("splashScreen", PrivacyPanel=privacy.ref(),
                                                 LoadingPanel=loading.ref(), AgreeBtn=agree.ref())]))
    agree.component("Button")["onClick"] = [gate.call("splashScreen", "Agree")]
    screen_states(canvas, [("Privacy", ["PrivacyPanel", "PrivacyPanel/AgreeBtn"]),
                           ("Loading", ["LoadingPanel"])])
    out.write("scenes/SplashScreen.scene.json", splash)

    ads, _ = plain_screen("AdsInitialization", ADS_CAPTION,
                          [sk.Node("Startup", [sk.comp("StartGameWithGDPR", nextSceneName=INTRO)])], quits=True)
    out.write("scenes/AdsInitialization.scene.json", ads)

    progress, panel = plain_screen("LoadingScreen", "Loading", extra_labels=[
        ui.label("Progress", "heading", "0%", where=sk.centered((300, 60), (0, -80)))])
    progress.add(sk.Node("Loader", [sk.comp("LoadingScript", sceneNumber=MENU_BUILD_NUMBER,
                                            loadingText=panel.child("Progress").ref("Text"))]))
    out.write("scenes/LoadingScreen.scene.json", progress)

    # The intro: the first track's ground, path and scenery, four computer cars racing from the
    # grid, a rig flying behind the leader with the shaking camera under it, and the title effects.
    dirt = {o["name"]: o for o in out.read_json("scenes/%s.scene.json" % sk.content.tracks()[0]["scene"])["objects"]}
    intro = sk.Scene(INTRO)
    track = {name: intro.add(dirt[name]) for name in ("Ground", "Terrain", "Path", "Scenery")}
    slots = [s["transform"] for s in dirt["GridSlots"]["children"]]
    cars = []
    for i, (car, slot) in enumerate(zip(["SprinterAI", "RoverAI", "HaulerAI", "RoverAI"], slots)):
        inst = sk.Instance("Car%d" % (i + 1), "resources/vehicles/" + car,
                           position=slot["position"], rotation=slot["rotation"])
        cars.append(intro.add(inst))
    canvas = ui.canvas("Canvas", rect_transform=True, clear_of_banner=True)
    title = canvas.add(ui.label("Title", "countdown", "GRITLINE", color="accentText",
                                where=sk.centered((1000, 160)), active=False))
    skip = canvas.add(ui.text_button("SkipBtn", "SKIP", where=sk.pin("bottom-right", (220, 96), (40, 40)),
                                     font="lead"))
    skip.active = False
    # The opening cover stays up for the intro's first 3 seconds while the flight settles; it
    # carries on the look of the screen before, so the hand-over never shows a black screen.
    fade = canvas.add(waiting_panel("FadeScreen", ADS_CAPTION))
    fade2 = canvas.add(ui.shade("FadeScreen2", "fade"))
    fade2.active = False
    screen_states(canvas, [("Flight", ["SkipBtn"]), ("Title", ["Title", "SkipBtn"])])
    # The back key skips, once SKIP shows.
    canvas.with_component(ui.back_key([skip]))
    rig = intro.add(sk.Node("CameraRig", [sk.comp("CameraFlight", path=track["Path"].ref("PathCircuit"), target=cars[0].ref(), behind=18, height=8, sideSwing=12, swingPeriod=24)]))
    camera = rig.add(sk.Node("Camera", [
        sk.comp("Camera", fieldOfView=55), sk.comp("AudioListener"),
        sk.comp("CameraShake", FadeScreen=fade.ref(), FadeScreen2=fade2.ref(), Title=title.ref(),
                shakeDuration=6, shakeAmount=0.12, decreaseFactor=1, skyboxRotate=1.5)],
        tag="MainCamera"))
    cut = intro.add(sk.Node("CutScene", [sk.comp("NextScene", SkipBtn=skip.ref())]))
    skip.component("Button")["onClick"] = [cut.call("NextScene", "CutSceneEndBtn")]
    intro.add(canvas)
    out.write("scenes/%s.scene.json" % INTRO, intro)


if __name__ == "__main__":
    main()

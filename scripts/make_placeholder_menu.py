#!/usr/bin/env python3
"""Writes a stand-in "MainMenu" (build 3) until the garage is built: the title and a PLAY
button that shows a loading panel whose bar loads the dirt circuit. The garage's own generator
replaces this file and this scene."""
import scenekit as sk

ui = sk.ui
out = sk.Output.from_args()

scene = sk.Scene("MainMenu")
canvas = scene.add(ui.canvas("Canvas", rect_transform=True))
canvas.add(ui.panel("Background", backdrop="panel", active=None))
menu = canvas.add(ui.panel("MenuPanel", [
    ui.label("Title", "display", "GRITLINE", color="accentText", where=sk.centered((800, 90), (0, 120))),
    ui.text_button("Play", "PLAY", [canvas.call("ScreenStates", "ShowState", "Loading")],
                   sk.centered((340, 100), (0, -40)), "lead", face="primaryFace")], active=True))
tree = sk.template(sk.from_json(out.read_json("templates/ui/LoadingBar.json")))
bar = sk.Instance("LoadingBar", "templates/ui/LoadingBar", source=tree)
bar.set("", "RectTransform", anchoredPosition=[0, -80])
bar.set("", "LoadingFillAmount", fillSpeed=1.0, onSceneAfterfillAmount=True, sceneName="DirtCircuit")
canvas.add(ui.panel("LoadingPanel", [
    ui.label("Caption", "heading", "Loading the dirt circuit", where=sk.centered((800, 60), (0, 40))), bar]))
canvas.with_component(sk.comp("ScreenStates", states=[{"name": "Menu", "show": ["MenuPanel"]},
                                                      {"name": "Loading", "show": ["LoadingPanel"]}]))
out.write("scenes/MainMenu.scene.json", scene)

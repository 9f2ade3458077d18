#!/usr/bin/env python3
"""Writes the UI kit: one template per widget kind under assets/templates/ui/, each built by
scenekit's widget helpers from the theme, for screens to instance and override. (First of the
generators scripts/build_assets runs: it reads only the theme.)

The scroll list's Content stacks its rows with ColumnLayout, a component the engine learns with
the layout work; no scene instances the kit's ScrollList before then."""
import scenekit as sk

ui = sk.ui
out = sk.Output.from_args()

KIT = {
    "Panel": lambda: ui.panel("Panel", backdrop="panel", active=None),
    "TextButton": lambda: ui.text_button("TextButton", "BUTTON"),
    "IconButton": lambda: ui.icon_button("IconButton", "X"),
    "StatBar": lambda: ui.stat_bar("StatBar", 0.5),
    "ProgressBar": lambda: ui.progress_bar("ProgressBar", 0.0, "0%"),
    "PromptDialog": lambda: ui.prompt_dialog("PromptDialog", "TITLE", "Text", active=None),
    "ToggleRow": lambda: ui.toggle_row("ToggleRow", "Toggle"),
    "SliderRow": lambda: ui.slider_row("SliderRow", "Slider"),
    "DropdownRow": lambda: ui.dropdown_row("DropdownRow", "Choice", ["One", "Two"]),
    "InputFieldRow": lambda: ui.input_field_row("InputFieldRow", "Name"),
    "ListRow": lambda: ui.list_row("ListRow", "Item", "Value"),
    "ScrollList": lambda: ui.scroll_list("ScrollList"),
    "LevelGridCell": lambda: ui.level_grid_cell("LevelGridCell", 1, 0),
}

for name, build in KIT.items():
    out.write("templates/ui/%s.json" % name, sk.template(build()))


def loading_bar():
    """The timed loading bar every screen that moves on by itself shows: a progress bar whose
    LoadingFillAmount fills it and counts "Loading N%". An instance sets sceneName (and
    onSceneAfterfillAmount, fillSpeed and the advertisement flags) for its own screen."""
    bar = sk.template(ui.progress_bar("LoadingBar", 0.0, "Loading 0%"))
    bar.with_component(sk.comp("LoadingFillAmount", fillSpeed=1.0,
                               loadImg=bar.child("Fill").ref("Image"),
                               loadpercentage=bar.child("Label").ref("Text"),
                               rcAds=False, isShowInterstitial=False,
                               onSceneAfterfillAmount=False, sceneName=""))
    return bar


out.write("templates/ui/LoadingBar.json", loading_bar())

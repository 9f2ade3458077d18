#!/usr/bin/env python3
"""Writes the UI kit: one template per widget kind under assets/templates/ui/, each built by
scenekit's widget helpers from the theme (scenekit/kit.py lists them), for screens to instance
and override. (First of the generators scripts/build_assets runs: it reads only the theme.)"""
import scenekit as sk

out = sk.Output.from_args()

ui = sk.ui

for name in sk.kit.KIT:
    out.write("templates/ui/%s.json" % name, sk.template(sk.kit.tree(name)))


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

"""Gritline's scene builder: every checked-in scene and template is written through it.

    import scenekit as sk
    out = sk.Output.from_args()                 # assets/, or --out DIR / $GRITLINE_ASSETS_OUT
    hud = sk.template(sk.ui.canvas("Canvas"))   # a template file's root
    lap = hud.add(sk.ui.label("Lap", "body", where=sk.pin("top-left", (280, 40), (24, 20))))
    hud.with_component(sk.comp("RaceHud", lapText=lap.ref("Text")))   # "Lap", never retyped
    out.write("templates/race/RaceHud.json", hud)
"""
from . import content, kit, splat, ui
from .placing import Placer, variant_of
from .stage import TURNTABLE_TOP, garage_room, showroom_lighting, wheel_ground
from .anchors import centered, pin, rect, stretch, stretch_band
from .geometry import behind_on_loop, bilinear, r3, smooth_loop, yaw_deg
from .node import Handle, Instance, Node, Outside, Scene, asset, comp, from_json, template, template_ref
from .output import Output, dumps
from .theme import Theme, theme


def terrain(out, name, heights):
    """Writes a height list as assets/terrain/NAME.json; returns the TerrainCollider's heightsAsset."""
    out.write("terrain/%s.json" % name, {"heights": list(heights)}, compact=True)
    return asset("terrain/" + name)

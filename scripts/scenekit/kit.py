"""The UI kit: one template per widget kind under templates/ui/, and instances of them.

scripts/make_ui_kit.py writes KIT's trees; a screen places a kit widget as an instance with
overrides (`kit.button("Start", "START", on_click, where)`), so the kit's look is one edit and
the screen says only what differs. The instance carries the kit's tree as its source, so every
path it hands out and every field it overrides is checked to exist."""
from . import ui
from .node import Instance, Node, comp, template
from .theme import theme

KIT = {
    "Panel": lambda: ui.panel("Panel", backdrop="panel", active=None),
    "TextButton": lambda: ui.text_button("TextButton", "BUTTON"),
    "IconButton": lambda: ui.icon_button("IconButton", "X"),
    "Label": lambda: ui.label("Label"),
    # A read-out over a light see-through face, text from the left.
    "Readout": lambda: ui.label("Readout", "body", align="MiddleLeft", backdrop="readoutBackdrop"),
    # No RectTransform: it covers whatever holds it, and a row or column leaves it be.
    "Shade": lambda: Node("Shade", [theme().face("shade")]),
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



def _loading_bar():
    """The timed loading bar every screen that moves on by itself shows: a progress bar whose
    LoadingFillAmount fills it and counts "Loading N%"."""
    bar = template(ui.progress_bar("LoadingBar", 0.0, "Loading 0%"))
    bar.with_component(comp("LoadingFillAmount", fillSpeed=1.0,
                            loadImg=bar.child("Fill").ref("Image"),
                            loadpercentage=bar.child("Label").ref("Text"),
                            rcAds=False, isShowInterstitial=False,
                            onSceneAfterfillAmount=False, sceneName=""))
    return bar


KIT["LoadingBar"] = _loading_bar

_trees = {}


def tree(kind):
    """The kit widget's own tree, as its template file holds it."""
    if kind not in _trees:
        _trees[kind] = KIT[kind]()
    return _trees[kind]


def instance(kind, name, where=None, active=None):
    """An instance of a kit widget; where (a RectTransform record) places it."""
    inst = Instance(name, "templates/ui/" + kind, source=tree(kind), active=active)
    if where is not None:
        inst.set("", "RectTransform", **{k: v for k, v in where.items() if k != "type"})
    return inst


def _text(inst, sub, text=None, font=None, align=None, color=None):
    t = theme()
    fields = {}
    if text is not None:
        fields["text"] = text
    if font is not None:
        fields["fontSize"] = t.font(font)
        # The kit's labels draw in the text face; only a display size says otherwise.
        if t.font_face(font, text or "") != "Text":
            fields["font"] = t.font_face(font, text or "")
    if align is not None:
        fields["alignment"] = align
    if color is not None:
        fields["color"] = t.color(color)
    if fields:
        inst.set(sub, "Text", **fields)
    return inst


def button(name, caption, on_click=(), where=None, font=None, icon=None, icon_after=False):
    """A kit TextButton with its caption and listeners; icon: a theme icon at the caption's left
    (icon_after: its right), or, with no caption, alone in the middle."""
    inst = instance("TextButton", name, where)
    inst.set("", "Button", onClick=list(on_click))
    if icon:
        t = theme()
        height = (where or {}).get("sizeDelta", [0, t.space("buttonHeight")])[1] or t.space("buttonHeight")
        if caption:
            icon_rect, label_rect = ui.icon_layout(height, after=icon_after)
            inst.set("Label", "RectTransform", **{k: v for k, v in label_rect.items() if k != "type"})
        else:
            side = int(height * 0.55)
            icon_rect = ui.centered((side, side))
        inst.override("", addChildren=[ui.icon("Icon", icon, icon_rect)])
    return _text(inst, "Label", caption, font)


def label(name, font=None, text=None, align=None, color=None, where=None, active=None):
    return _text(instance("Label", name, where, active), "", text, font, align, color)


def readout(name, font=None, text=None, align=None, where=None, face=None, active=None):
    inst = _text(instance("Readout", name, where, active), "", text, font, align)
    if face is not None:
        inst.set("", "Image", color=theme().color(face))
        if face == "hudBackdrop":
            inst.set("", "Image", **{k: v for k, v in theme().data["panelStyles"]["hud"].items()
                                     if k != "note"})
    return inst


def edged(inst, sub="", face=None):
    """A light edge round a control that lies over the scenery: on snow its dark face frames it,
    on dark dirt the edge does. face: a darker face than the menus' buttons, for sand's mid-tones.
    It casts no shadow: a shadow on snow would grey the ground the edge is told against."""
    t = theme()
    fields = dict(borderColor=t.color("hudEdge"), borderWidth=t.space("hudEdge"), shadowOffset=0)
    if face:
        fields["color"] = t.color(face)
    inst.set(sub, "Image", **fields)
    return inst


def backed(inst, sub="", color="hudBackdrop"):
    """A dark plate fitted under a label's text, for a label with no box of its own over the
    scenery: it grows and shrinks with the text."""
    t = theme()
    inst.set(sub, "Text", backingColor=t.color(color), backingPadding=t.space("backingPadding"))
    return inst


def shade(name="Shade", color=None):
    inst = instance("Shade", name)
    if color is not None:
        inst.set("", "Image", color=theme().color(color))
    return inst


def scroll_list(name, rows=(), where=None):
    """A kit ScrollList holding rows (Nodes or instances) in its Content."""
    inst = instance("ScrollList", name, where)
    if rows:
        inst.override("Content", addChildren=list(rows))
    return inst


def loading_bar(name, scene_name=None, where=None, fill_speed=None):
    """The kit's timed loading bar; with scene_name it loads that scene once full."""
    bar = instance("LoadingBar", name, where)
    fields = {}
    if scene_name:
        fields.update(onSceneAfterfillAmount=True, sceneName=scene_name)
    if fill_speed is not None:
        fields["fillSpeed"] = fill_speed
    if fields:
        bar.set("", "LoadingFillAmount", **fields)
    return bar

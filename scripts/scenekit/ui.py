"""Widgets built from the theme. Each returns the widget's Node (a handle: `w.ref("Text")`,
`w.child("Label")`); colours and font sizes are theme names, never literal values."""
from .anchors import centered, pin, rect, stretch
from .node import Node, comp
from .theme import theme

MIDDLE = "MiddleCenter"


# Colours of text drawn light on the scene or on dark faces: those get the theme's outline.
LIGHT_TEXT = (None, "text", "accentText")


def _text(t, text, font, align, color):
    c = {"type": "Text", "text": text, "fontSize": t.font(font), "alignment": align}
    if t.font_face(font, text) != "Text":
        c["font"] = t.font_face(font, text)
    if color:
        c["color"] = t.color(color)
    if color in LIGHT_TEXT:
        outline = t.data.get("textOutline")
        if outline:
            c["outlineColor"] = outline["color"]
            c["outlineWidth"] = outline["width"]
    return c


def label(name, font="body", text="", align=MIDDLE, color=None, backdrop=None, where=None,
          active=None):
    """A text box; backdrop (a colour name) draws a plain face under the text."""
    t = theme()
    comps = [where or stretch()]
    if backdrop:
        comps.append(t.face(backdrop, "hud" if backdrop == "hudBackdrop" else None))
    comps.append(_text(t, text, font, align, color))
    return Node(name, comps, active=active)


def panel(name, children=(), where=None, backdrop=None, active=False, transition=None):
    """A screen-sized (by default) group that one state of a screen shows; hidden to start.
    A panel hidden to start eases in when shown (transition=False: it cuts in)."""
    t = theme()
    comps = [where or stretch()]
    if backdrop:
        comps.append(t.face(backdrop, "hud" if backdrop == "hudBackdrop" else "panel"))
    if transition is None:
        transition = active is False
    if transition:
        comps.append(panel_transition())
    return Node(name, comps, children, active=active)


def panel_transition():
    """How a panel comes in: a short fade as it rises into place (theme's transition)."""
    tr = theme().data["transition"]
    return comp("PanelTransition", duration=tr["duration"], rise=tr["rise"])


def icon(name, which, where=None, color="text", active=None):
    """A picture from the icon face (theme "icons"), fitted to its rect: an Image, so code that
    shows and hides an image shows and hides it."""
    t = theme()
    return Node(name, [where or stretch(), {"type": "Image", "icon": t.icon(which), "color": t.color(color)}],
                active=active)


def icon_layout(height, icon_side=None, after=False):
    """Where a button's icon and caption go when it has both: the icon at the left (after: at the
    right, for a way onward), the caption centred in the rest."""
    t = theme()
    side = icon_side or min(40, int(height * 0.45))
    pad, gap = t.space("padding"), t.space("gap")
    lead = pad + side + gap
    spot = (1, 0.5) if after else (0, 0.5)
    icon_rect = rect(spot, (-pad if after else pad, 0), (side, side), pivot=spot)
    label_rect = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0 if after else 1, 0.5],
                  "anchoredPosition": [gap // 2 if after else -gap // 2, 0], "sizeDelta": [-lead - gap // 2, 0]}
    return icon_rect, label_rect


def shade(name="Shade", color="shade"):
    """A see-through cover that dims what lies under a panel."""
    return Node(name, [stretch(), theme().face(color)])


def text_button(name, caption, on_click=(), where=None, font="body", face="buttonFace",
                text_color=None, icon_name=None):
    """icon_name: an icon of the theme at the caption's left."""
    t = theme()
    where = where or centered((260, t.space("buttonHeight")))
    node = Node(name, [where, t.face(face, "button"), comp("Button", onClick=list(on_click))])
    if icon_name and not caption:
        side = int((where["sizeDelta"][1] or t.space("buttonHeight")) * 0.55)
        node.add(icon("Icon", icon_name, centered((side, side)), text_color or "text"))
    elif icon_name:
        height = where["sizeDelta"][1] or t.space("buttonHeight")
        icon_rect, label_rect = icon_layout(height)
        node.add(icon("Icon", icon_name, icon_rect, text_color or "text"))
        node.add(label("Label", font, caption, color=text_color, where=label_rect))
    else:
        node.add(label("Label", font, caption, color=text_color))
    return node


def icon_button(name, glyph="", sprite=None, on_click=(), where=None, font="message",
                face="lightFace", glyph_color="textOnLight", icon_name=None):
    """A square button showing an icon of the theme, a sprite, or a glyph ("X", "II")."""
    t = theme()
    side = t.space("touchTarget")
    node = Node(name, [where or centered((side, side)), t.face(face, "button"),
                       comp("Button", onClick=list(on_click))])
    if icon_name:
        node.add(icon("Icon", icon_name, centered((side * 0.55, side * 0.55)), glyph_color))
    elif sprite:
        node.add(Node("Icon", [stretch(), {"type": "Image", "sprite": {"asset": sprite},
                                            "color": t.color("text")}]))
    else:
        node.add(label("Label", font, glyph, color=glyph_color))
    return node


def stat_bar(name, amount=0.5, where=None, fill="barFill", back="barBack"):
    """A bar (a car's speed, grip...) whose Fill image's fillAmount is the value in 0..1."""
    t = theme()
    return Node(name, [where or centered((240, 18)), t.face(back)],
                [Node("Fill", [stretch(), dict(t.face(fill), fillMethod="Horizontal",
                                               fillAmount=amount)])])


def progress_bar(name, amount=0.0, caption="", where=None, fill="progressFill"):
    """A stat bar with a label over it ("Loading 40%")."""
    bar = stat_bar(name, amount, where or centered((600, 40)), fill)
    bar.add(label("Label", "caption", caption))
    return bar


def _row(name, caption, control, where, height=None):
    """A row: the caption on the left half, the control on the right."""
    t = theme()
    h = height or t.space("rowHeight")
    control.components[0] = rect((1, 0.5), (-t.space("padding"), 0), control.components[0]["sizeDelta"])
    return Node(name, [where or centered((640, h))],
                [label("Label", "body", caption, "MiddleLeft",
                       where=rect((0, 0.5), (t.space("padding"), 0), (300, h))), control])


def toggle_row(name, caption, is_on=False, on_change=(), where=None):
    t = theme()
    side = t.space("touchTarget")
    # The renderer draws the box and its check from the toggle's live value; a check child of
    # its own would keep showing the value the scene started with.
    control = Node("Toggle", [centered((side, side)),
                              comp("Toggle", isOn=is_on, onValueChanged=list(on_change))])
    return _row(name, caption, control, where)


def slider_row(name, caption, value=0.5, low=0.0, high=1.0, whole=False, on_change=(), where=None):
    # As with the toggle, the track, fill and knob come from the slider's live value.
    control = Node("Slider", [centered((280, 44)),
                              comp("Slider", minValue=low, maxValue=high, wholeNumbers=whole,
                                   value=value, onValueChanged=list(on_change))])
    return _row(name, caption, control, where)


def dropdown_row(name, caption, options=(), value=0, on_change=(), where=None):
    t = theme()
    # The renderer draws the chosen option on the control itself; a label of its own would
    # show it twice.
    control = Node("Dropdown", [centered((280, 56)), t.face("buttonFace", "button"),
                                comp("Dropdown", options=list(options), value=value,
                                     onValueChanged=list(on_change))])
    return _row(name, caption, control, where)


def input_field_row(name, caption, text="", limit=0, on_end_edit=(), where=None, placeholder=""):
    t = theme()
    # The renderer draws the live text (or the placeholder) on the field itself.
    control = Node("Input", [centered((280, 56)), t.face("fieldFace"),
                             comp("InputField", text=text, characterLimit=limit, placeholder=placeholder,
                                  onEndEdit=list(on_end_edit))])
    return _row(name, caption, control, where)


def list_row(name, caption="", value="", on_click=(), where=None):
    """One pressable line of a list: a caption on the left, a value on the right."""
    t = theme()
    h = t.space("rowHeight")
    pad = t.space("padding")
    return Node(name, [where or centered((600, h)), t.face("buttonFace", "button"),
                       comp("Button", onClick=list(on_click))],
                [label("Label", "body", caption, "MiddleLeft",
                       where=rect((0, 0.5), (pad, 0), (380, h), pivot=(0, 0.5))),
                 label("Value", "body", value, "MiddleRight",
                       where=rect((1, 0.5), (-pad, 0), (180, h), pivot=(1, 0.5)))])


def column_layout(spacing=None, padding=0, align="Start", expand_cross=True, expand_main=False):
    t = theme()
    return comp("ColumnLayout", spacing=t.space("gap") if spacing is None else spacing,
                padding=padding, childAlignment=align, expandCross=expand_cross,
                expandMain=expand_main)


def row_layout(spacing=None, padding=0, align="Center", expand_cross=True, expand_main=False):
    t = theme()
    return comp("RowLayout", spacing=t.space("gap") if spacing is None else spacing,
                padding=padding, childAlignment=align, expandCross=expand_cross,
                expandMain=expand_main)


def grid_layout(cell=(160, 160), spacing=None, padding=0, columns=0, align="Center"):
    t = theme()
    gap = t.space("gap") if spacing is None else spacing
    return comp("GridLayout", cellSize=list(cell), spacing=[gap, gap], padding=padding,
                columns=columns, childAlignment=align)


def scroll_list(name, rows=(), where=None):
    """A framed list that scrolls: its Content stacks the rows top to bottom (ColumnLayout),
    and the frame (ScrollRect) shows them only inside itself and scrolls them when dragged or
    wheeled, a row's height a wheel notch."""
    t = theme()
    content = Node("Content", [stretch(), column_layout(t.space("gap"), t.space("gap"))],
                   list(rows))
    return Node(name, [where or centered((640, 420)), t.face("panel", "panel"),
                       comp("ScrollRect", content=content.placed_ref(),
                            scrollSensitivity=t.space("rowHeight"))],
                [content])


def level_grid_cell(name, number=1, stars=0, locked=False, on_click=(), where=None):
    """A level of a career grid. The grid addresses its markers by child index, so their order
    is fixed: 0 the number, 1 the lock (a shade over the cell with a padlock) holding 0 the "next"
    tag of the level after the last one opened, 2 the open marker, then up to three stars."""
    t = theme()
    band = lambda edge, h: {"type": "RectTransform", "anchorMin": [0, 0 if edge == "bottom" else 1],
                            "anchorMax": [1, 0 if edge == "bottom" else 1],
                            "pivot": [0.5, 0 if edge == "bottom" else 1], "sizeDelta": [0, h]}
    # The lock and open markers are a padlock badge in the top right corner, shut and white or
    # open and green. The level after the last one opened is still locked:
    # its tag across the bottom (a padlock with a clock, and the word) says it opens next, in the
    # dark of a notice rather than on a button's bright face, under the lock's shade.
    badge = lambda: pin("top-right", (28, 28), (6, 6))
    nxt = Node("Next", [band("bottom", 36), t.face("notice", "cover")], [
        icon("Icon", "next", rect((0, 0.5), (10, 0), (24, 24), pivot=(0, 0.5)), "accentText"),
        label("Label", "fine", "NEXT", "MiddleLeft", color="accentText",
              where=rect((0, 0.5), (38, 0), (74, 32), pivot=(0, 0.5)))], active=False)
    lock = Node("Lock", [stretch(), t.face("shade", "cover")], [nxt, icon("Icon", "lock", badge())],
                active=locked)
    opened = Node("Open", [badge(), {"type": "Image", "icon": t.icon("open"), "color": t.color("openMarker")}],
                  active=False)
    return Node(name, [where or centered((160, 160)),
                       t.face("lockedFace" if locked else "buttonFace", "button"),
                       comp("Button", interactable=not locked, onClick=list(on_click))],
                # The number keeps above the next tag.
                [label("Number", "title", str(number), where=rect((0.5, 0.5), (0, 12), (100, 60))), lock, opened,
                 label("Stars", "small", "*" * stars, color="accentText", where=band("top", 30))])


def prompt_dialog(name, title="", text="", accept="OK", cancel="CANCEL", on_accept=(),
                  on_cancel=(), active=False):
    """A question over a dimmed screen: title, text, and accept and cancel buttons."""
    t = theme()
    h = t.space("buttonHeight")
    # An opaque box: what lies under the shade must not read through the question.
    box = Node("Box", [centered((720, 360)), t.face("panelSolid", "panel")],
               [label("Title", "heading", title, where=pin("top", (660, 60), (0, t.space("padding")))),
                label("Text", "body", text, where=centered((660, 140), (0, 10))),
                text_button("Accept", accept, on_accept,
                            pin("bottom", (240, h), (150, t.space("edge")))),
                text_button("Cancel", cancel, on_cancel,
                            pin("bottom", (240, h), (-150, t.space("edge"))))])
    return Node(name, [stretch()], [shade(), box], active=active)


def back_key(controls, blockers=(), quit_otherwise=False):
    """The device back key presses the first of these buttons that is on show (a screen's back or
    close control), never while one of the blockers (a loading overlay) shows."""
    c = comp("BackKeyControl", controls=[b.ref("Button") for b in controls],
             blockers=[b.ref() for b in blockers])
    if quit_otherwise:
        c["quitOtherwise"] = True
    return c


def canvas(name="Canvas", children=(), sorting_order=None, rect_transform=False, extra=(),
           clear_of_banner=False):
    """clear_of_banner: the canvas lays out below the top advertising banner while it shows, which
    the garage leaves up over every screen after it."""
    c = comp("Canvas")
    if sorting_order is not None:
        c["sortingOrder"] = sorting_order
    if clear_of_banner:
        c["clearOfTopInset"] = True
    comps = [c] + ([stretch()] if rect_transform else []) + list(extra)
    return Node(name, comps, children)

"""RectTransform records: pinned to an edge or corner with a margin, centred, or stretched."""

# Where a widget can be pinned: the anchor (and pivot) in 0..1 of its parent.
SPOTS = {
    "top-left": (0, 1), "top": (0.5, 1), "top-right": (1, 1),
    "left": (0, 0.5), "center": (0.5, 0.5), "right": (1, 0.5),
    "bottom-left": (0, 0), "bottom": (0.5, 0), "bottom-right": (1, 0),
}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def pin(spot, size, margin=(0, 0)):
    """Pinned at a spot of the parent; margin pushes inward from the edges it touches (and is
    a plain offset along an axis where the spot is centred)."""
    ax, ay = SPOTS[spot]
    mx, my = margin
    x = -mx if ax == 1 else mx
    y = -my if ay == 1 else my
    return rect((ax, ay), (x, y), size)


def centered(size, offset=(0, 0)):
    return rect((0.5, 0.5), offset, size)


def stretch():
    """Fills the parent."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def stretch_band(edge, thickness):
    """A band across the parent along one edge ("top", "bottom"), thickness pixels deep."""
    y = 1 if edge == "top" else 0
    return {"type": "RectTransform", "anchorMin": [0, y], "anchorMax": [1, y], "pivot": [0.5, y],
            "sizeDelta": [0, thickness]}

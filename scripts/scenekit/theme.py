"""The theme: named colours, font sizes and spacing for every screen (assets/templates/ui/theme.json)."""
from .output import SOURCE_ASSETS
import json

THEME_FILE = "templates/ui/theme.json"


class Theme:
    def __init__(self, data):
        self.data = data

    @classmethod
    def load(cls, path=None):
        return cls(json.loads((path or SOURCE_ASSETS / THEME_FILE).read_text()))

    def _get(self, group, name):
        try:
            return self.data[group][name]
        except KeyError:
            raise KeyError("theme has no %s \"%s\" (%s)" % (group, name, THEME_FILE)) from None

    def color(self, name):
        return self._get("colors", name)

    def font(self, name):
        return self._get("fontSizes", name)

    def space(self, name):
        return self._get("spacing", name)

    def face(self, color_name, style=None):
        """An Image record for a panel or button face, with the theme's corner sprite if any;
        style names one of the theme's panelStyles (rounded corners, gradient, shadow)."""
        img = {"type": "Image"}
        sprite = self.data.get("corners", {}).get("sprite")
        if sprite:
            img["sprite"] = {"asset": sprite}
        img["color"] = self.color(color_name)
        if style:
            img.update({k: v for k, v in self._get("panelStyles", style).items() if k != "note"})
        return img

    def icon(self, name):
        """The icon face's glyph of a named icon, as the text an Image's icon field holds."""
        return chr(int(self._get("icons", name), 16))

    def font_face(self, size_name, text=""):
        """The face a text of this size draws in: titles and big numbers in the display face.
        Signs alone ("<", "+") stay in the text face, whose signs are drawn at full size; the
        display face's are small beside its capitals."""
        if text and not any(ch.isalnum() for ch in text):
            return "Text"
        return "Display" if size_name in self.data["font"]["displaySizes"] else "Text"

    @property
    def reference_resolution(self):
        return list(self.data["referenceResolution"])


_default = None


def theme():
    """The game's theme, read once."""
    global _default
    if _default is None:
        _default = Theme.load()
    return _default

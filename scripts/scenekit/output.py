"""Where generated assets go, and how they are written so a rerun makes the same bytes."""
import json
import math
import os
import pathlib
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent.parent
SOURCE_ASSETS = REPO / "assets"
ENV = "GRITLINE_ASSETS_OUT"

# Floats keep six decimals: enough for positions and heights, and the same on every libm.
DECIMALS = 6


def _tidy(v):
    if isinstance(v, float):
        if not math.isfinite(v):
            raise ValueError("a non-finite number cannot go into an asset file")
        r = round(v, DECIMALS)
        return 0.0 if r == 0 else r
    if isinstance(v, dict):
        return {k: _tidy(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [_tidy(x) for x in v]
    if hasattr(v, "to_json"):
        return _tidy(v.to_json())
    return v


def dumps(data, compact=False):
    """The text form of a generated file: one-space indent, keys in the order built; compact
    (no spaces, one line) for the bulky ones that nobody reads by eye (heights, scenery
    layouts, the level scene)."""
    if compact:
        return json.dumps(_tidy(data), separators=(",", ":"), ensure_ascii=False) + "\n"
    return json.dumps(_tidy(data), indent=1, ensure_ascii=False) + "\n"


class Output:
    """An asset folder to write into (the repository's assets/ unless told otherwise) that also
    answers reads of files generated earlier in the same run, so generators chain through it."""

    def __init__(self, root=None):
        self.root = pathlib.Path(root or os.environ.get(ENV) or SOURCE_ASSETS).resolve()
        self.written = []

    @classmethod
    def from_args(cls, argv=None):
        argv = sys.argv[1:] if argv is None else argv
        if len(argv) >= 2 and argv[0] == "--out":
            return cls(argv[1])
        if argv:
            raise SystemExit("usage: %s [--out ASSET_DIR]" % sys.argv[0])
        return cls()

    def path(self, rel):
        return self.root / rel

    def write(self, rel, data, compact=False):
        """Writes JSON data (dicts, lists, or anything with to_json) at rel under the root."""
        self.write_text(rel, dumps(data, compact))

    def write_text(self, rel, text):
        p = self.path(rel)
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
        self.written.append(rel)

    def write_bytes(self, rel, data):
        p = self.path(rel)
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(data)
        self.written.append(rel)

    def read_json(self, rel):
        """A file an earlier generator wrote under the same root (so a run into an empty folder
        cannot quietly read the checked-in copy instead)."""
        return json.loads(self.path(rel).read_text())

    def source_json(self, rel):
        """A hand-written input that no generator makes (the theme)."""
        return json.loads((SOURCE_ASSETS / rel).read_text())

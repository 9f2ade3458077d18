"""The content manifests under assets/content/: one named record per track, car and career level.
Every generator takes its list from here, so a new track or car is one record (and, for a track,
its shape and ground in scripts/tracks/SCENE.py), never an edit to a generator."""
import json
import pathlib
import runpy
import types

from .output import SOURCE_ASSETS

TRACK_DESCRIPTIONS = pathlib.Path(__file__).resolve().parent.parent / "tracks"


# What every record of a list must have; the rest is optional (a track's speedTraps and race
# settings, a car's aiTwin and career entry, a track terrain's nodes and resolution).
REQUIRED = {
    "tracks": ["name", "scene", "length", "price", "owned", "picture", "terrain", "road", "scenery",
               "checkpointClock", "rewards", "garage"],
    "cars": ["name", "template", "price", "owned", "tuning", "collider", "visuals"],
    "levels": ["name", "difficulty", "course", "props", "objective", "limits"],
}


def _records(kind):
    path = SOURCE_ASSETS / "content" / ("%s.json" % kind)
    try:
        records = json.loads(path.read_text())[kind]
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise SystemExit("%s: cannot read the %s list: %s" % (path, kind, e))
    if not isinstance(records, list):
        raise SystemExit("%s: $.%s: expected a list of records" % (path, kind))
    for i, r in enumerate(records):
        missing = [k for k in REQUIRED[kind] if not isinstance(r, dict) or k not in r]
        if missing:
            raise SystemExit("%s: $.%s[%d] (%s): missing %s" % (
                path, kind, i, r.get("name", "?") if isinstance(r, dict) else r, ", ".join(missing)))
    return records


def tracks():
    return _records("tracks")


def cars():
    return _records("cars")


def levels():
    return _records("levels")


def track(scene):
    found = [t for t in tracks() if t["scene"] == scene]
    if not found:
        raise SystemExit("assets/content/tracks.json has no track with the scene %s" % scene)
    return found[0]


def track_description(scene):
    """The module holding a track's shape(theta) -> (x, z) and height(x, z) -> metres."""
    path = TRACK_DESCRIPTIONS / ("%s.py" % scene)
    if not path.exists():
        raise SystemExit("%s: the track %s is listed in assets/content/tracks.json but has no shape "
                         "and ground description" % (path, scene))
    module = types.SimpleNamespace(**runpy.run_path(str(path), run_name="track_" + scene))
    for fn in ("shape", "height"):
        if not callable(getattr(module, fn, None)):
            raise SystemExit("%s: a track description needs a %s() function" % (path, fn))
    return module

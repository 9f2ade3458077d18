"""Repeated props written once as a template and placed as instances of it.

A generator lays its props out in full, as before; a Placer turns each into an instance of its
kind's template that carries only what differs from the template (the placement, and the
transforms of parts that are sized per prop). The first prop of a kind becomes the template.
Every instance is expanded back here the way the engine expands it and must give the prop it
replaces exactly, so placing never changes what a scene holds."""
import copy


def _merge_transform(obj, keys):
    t = obj.setdefault("transform", {})
    t.update(copy.deepcopy(keys))


def _find(root, path):
    cur = root
    for part in [p for p in path.split("/") if p]:
        cur = next(c for c in cur.get("children", []) if c["name"] == part)
    return cur


def expand(instance, template):
    """What the engine makes of an instance of `template` (transform and override keys only)."""
    obj = copy.deepcopy(template)
    obj["name"] = instance["name"]
    if "transform" in instance:
        _merge_transform(obj, instance["transform"])
    for o in instance.get("overrides", []):
        _merge_transform(_find(obj, o["path"]), o["transform"])
    return obj


def _same_but_transform(a, b):
    strip = lambda o: {k: v for k, v in o.items() if k not in ("transform", "children", "name")}
    return strip(a) == strip(b)


class Placer:
    """Writes one template per kind of prop under `folder` and hands out instances of it."""

    def __init__(self, out, folder):
        self.out, self.folder = out, folder
        self.templates = {}

    def place(self, obj, kind):
        rel = "%s/%s" % (self.folder, kind)
        tmpl = self.templates.get(kind)
        if tmpl is None:
            tmpl = copy.deepcopy(obj)
            tmpl["name"] = kind.rsplit("/", 1)[-1]
            tmpl.pop("transform", None)
            self.templates[kind] = tmpl
            self.out.write(rel + ".json", tmpl)
        inst = {"name": obj["name"], "template": rel}
        if "transform" in obj:
            inst["transform"] = copy.deepcopy(obj["transform"])
        overrides = []
        self._overrides(obj, tmpl, "", overrides)
        if overrides:
            inst["overrides"] = overrides
        if expand(inst, tmpl) != obj:
            raise ValueError("%s does not place as an instance of %s" % (obj["name"], rel))
        return inst

    def _overrides(self, obj, tmpl, path, overrides):
        if not _same_but_transform(obj, tmpl):
            raise ValueError("%s differs from the %s template in more than its transform"
                             % (obj["name"], tmpl["name"]))
        kids, tkids = obj.get("children", []), tmpl.get("children", [])
        if [k["name"] for k in kids] != [k["name"] for k in tkids]:
            raise ValueError("%s has other parts than the %s template" % (obj["name"], tmpl["name"]))
        for k, t in zip(kids, tkids):
            sub = path + ("/" if path else "") + k["name"]
            mine, theirs = k.get("transform", {}), t.get("transform", {})
            if set(theirs) - set(mine):
                raise ValueError("%s/%s leaves out a transform key its template sets" % (obj["name"], sub))
            diff = {key: v for key, v in mine.items() if theirs.get(key) != v}
            if diff:
                overrides.append({"path": sub, "transform": diff})
            self._overrides(k, t, sub, overrides)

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


# What an object reads as when a key is left out: a variant may leave out what its base sets to
# these and say the same thing.
_DEFAULTS = {"tag": "Untagged", "enabled": True}


def _normal(o):
    """An object with the keys that only restate a default left out, for comparing."""
    if isinstance(o, dict):
        return {k: _normal(v) for k, v in o.items() if not (k in _DEFAULTS and v == _DEFAULTS[k])}
    if isinstance(o, list):
        return [_normal(v) for v in o]
    return o


def expand_variant(instance, base):
    """What the engine makes of an instance with field, tag and component-removal overrides."""
    obj = copy.deepcopy(base)
    obj["name"] = instance["name"]
    for k in ("tag", "layer", "active"):
        if k in instance:
            obj[k] = instance[k]
    for o in instance.get("overrides", []):
        node = _find(obj, o["path"])
        for gone in o.get("removeComponents", []):
            comps = node["components"]
            comps.pop(next(i for i, c in enumerate(comps) if c["type"] == gone))
        if "component" in o:
            same = [c for c in node["components"] if c["type"] == o["component"]]
            same[o.get("index", 0)].update(copy.deepcopy(o["fields"]))
    return obj


def variant_of(obj, base, base_rel):
    """`obj` written as an instance of the template `base` (at base_rel): its tag, the
    components it lacks and the fields it sets otherwise. Both must have the same parts."""
    inst = {"name": obj["name"], "template": base_rel}
    if obj.get("tag", "Untagged") != base.get("tag", "Untagged"):
        inst["tag"] = obj.get("tag", "Untagged")
    overrides = []
    _variant_node(obj, base, "", overrides)
    if overrides:
        inst["overrides"] = overrides
    if _normal(expand_variant(inst, base)) != _normal(obj):
        raise ValueError("%s does not write as a variant of %s" % (obj["name"], base_rel))
    return inst


def _variant_node(obj, base, path, overrides):
    mine, theirs = list(obj.get("components", [])), list(base.get("components", []))
    kept, removed = [], []
    for c in theirs:
        if mine[len(kept):] and mine[len(kept)]["type"] == c["type"]:
            kept.append(c)
        else:
            removed.append(c["type"])
    if len(kept) != len(mine):
        raise ValueError("%s: the variant has components its template lacks" % (path or obj["name"]))
    if removed:
        overrides.append({"path": path, "removeComponents": removed})
    seen = {}
    for c, t in zip(mine, kept):
        index = seen.get(c["type"], 0)
        seen[c["type"]] = index + 1
        fields = {k: v for k, v in c.items() if k != "type" and t.get(k) != v}
        for k in t:
            if k not in c and k in _DEFAULTS:
                fields[k] = _DEFAULTS[k]
        if fields:
            o = {"path": path, "component": c["type"]}
            if index:
                o["index"] = index
            o["fields"] = fields
            overrides.append(o)
    kids, tkids = obj.get("children", []), base.get("children", [])
    if [k["name"] for k in kids] != [k["name"] for k in tkids]:
        raise ValueError("%s: the variant has other parts than its template" % (path or obj["name"]))
    for k, t in zip(kids, tkids):
        if {x: y for x, y in k.items() if x not in ("components", "children")} != \
                {x: y for x, y in t.items() if x not in ("components", "children")}:
            raise ValueError("%s/%s differs from its template beyond its components" % (path, k["name"]))
        _variant_node(k, t, path + ("/" if path else "") + k["name"], overrides)

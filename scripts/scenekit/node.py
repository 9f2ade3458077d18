"""Objects, components and references, as handles that know where they sit.

A handle's path is written in the frame of the file that holds it: in a scene, from the scene's
top objects ("Canvas/RacePanel/Lap"); in a template, from the template's root without the
root's own name ("RacePanel/Lap"). Ask a handle for its reference (`lap.ref("Text")`) instead of
typing its path again, so a rename or a move cannot leave a stale path behind."""


def comp(type_name, **fields):
    """A component record: {"type": type_name, fields...}. Python keywords can't hold every
    field name, so pass those as a dict through `fields` keys with **{"_raceType": ...}."""
    c = {"type": type_name}
    c.update(fields)
    return c


def asset(path):
    return {"asset": path}


def template_ref(path):
    return {"template": path}


class Handle:
    """Anything a reference can point at."""

    def path(self):
        raise NotImplementedError

    def ref(self, component=None):
        r = {"ref": self.path()}
        if component:
            r["component"] = component
        return r

    def placed_ref(self, component=None):
        """A reference written from where this handle sits when the file is written, for a
        widget whose parts refer to each other before the widget is placed in a screen."""
        return _PlacedRef(self, component)

    def call(self, component, method, arg=None):
        """A listener entry calling method on this object's component (for onClick lists)."""
        c = {"target": self.path(), "component": component, "method": method}
        if arg is not None:
            c["arg"] = arg
        return c


class _PlacedRef:
    def __init__(self, handle, component):
        self.handle, self.component = handle, component

    def to_json(self):
        return self.handle.ref(self.component)


class Outside(Handle):
    """An object of the scene a template lands in, seen from inside the template ("/Name")."""

    def __init__(self, scene_path):
        self.scene_path = scene_path

    def path(self):
        return "/" + self.scene_path


class Node(Handle):
    """An object: name, optional tag/layer/active, transform, components and children."""

    def __init__(self, name, components=(), children=(), tag=None, layer=None, active=None,
                 position=None, rotation=None, scale=None, transform=None):
        self.name = name
        self.tag, self.layer, self.active = tag, layer, active
        self.transform = dict(transform or {})
        for k, v in (("position", position), ("rotation", rotation), ("scale", scale)):
            if v is not None:
                self.transform[k] = list(v)
        self.components = [dict(c) for c in components]
        self.children = []
        self.parent = None
        self.template_root = False  # set by Template: the root of a template file's frame
        for ch in children:
            self.add(ch)

    # Building
    def add(self, *children):
        """Adds children (Nodes, Instances or plain dicts); returns the last one added."""
        last = None
        for ch in children:
            if isinstance(ch, dict):
                ch = from_json(ch)
            if ch.parent is not None:
                raise ValueError("%s already has a parent" % ch.name)
            ch.parent = self
            self.children.append(ch)
            last = ch
        return last

    def with_component(self, c, first=False):
        if first:
            self.components.insert(0, dict(c))
        else:
            self.components.append(dict(c))
        return self

    def component(self, type_name, index=0):
        """The component record of that type (the index-th one), for edits after building."""
        found = [c for c in self.components if c["type"] == type_name]
        if index >= len(found):
            raise KeyError("%s has no %s #%d" % (self.path() or self.name, type_name, index))
        return found[index]

    # Where it sits
    def child(self, path):
        """The descendant at a relative path ("A/B"), by name, first match, as the engine finds."""
        cur = self
        parts = [p for p in path.split("/") if p]
        for i, part in enumerate(parts):
            if isinstance(cur, Instance):
                # Inside a nested instance: a handle on the path, checked against its template.
                return cur.at("/".join(parts[i:]))
            nxt = next((c for c in cur.children if c.name == part), None)
            if nxt is None:
                raise KeyError("%s has no child \"%s\"" % (cur.path() or cur.name, part))
            cur = nxt
        return cur

    def path(self):
        parts = []
        n = self
        while n is not None:
            if n.template_root:
                break
            parts.append(n.name)
            n = n.parent
        return "/".join(reversed(parts))

    # Writing
    def to_json(self):
        o = {"name": self.name}
        if self.tag is not None:
            o["tag"] = self.tag
        if self.layer is not None:
            o["layer"] = self.layer
        if self.active is not None:
            o["active"] = self.active
        if self.transform:
            o["transform"] = dict(self.transform)
        if self.components:
            o["components"] = [dict(c) for c in self.components]
        if self.children:
            o["children"] = [c.to_json() for c in self.children]
        return o


class _InsideInstance(Handle):
    """A path inside a template instance, checked against the template's tree when known."""

    def __init__(self, instance, sub):
        self.instance, self.sub = instance, sub

    def path(self):
        return self.instance.path() + ("/" + self.sub if self.sub else "")

    def node(self):
        return self.instance.source.child(self.sub) if self.instance.source else None


class Instance(Node):
    """An object written as a template instance: {"name", "template", overrides...}. With
    `source` (the template's own Node tree) the paths it hands out are checked to exist."""

    def __init__(self, name, template, source=None, tag=None, layer=None, active=None,
                 position=None, rotation=None, scale=None):
        super().__init__(name, tag=tag, layer=layer, active=active, position=position,
                         rotation=rotation, scale=scale)
        self.template = template
        self.source = source
        self.overrides = []

    def at(self, sub=""):
        """A handle on the object at sub inside the instance (for refs from the scene)."""
        h = _InsideInstance(self, sub)
        if self.source is not None and sub:
            self.source.child(sub)  # raises when the template has no such object
        return h

    def set(self, sub, component, index=0, **fields):
        """Overrides fields of a component inside the instance."""
        if self.source is not None:
            self.source.child(sub).component(component, index)
        o = {"path": sub, "component": component}
        if index:
            o["index"] = index
        o["fields"] = fields
        self.overrides.append(o)
        return self

    def override(self, sub, **what):
        """Any other override: active=, transform=, addChildren=[...], addComponents=[...]."""
        o = {"path": sub}
        for k, v in what.items():
            if k == "addChildren":
                v = [c.to_json() if hasattr(c, "to_json") else c for c in v]
            o[k] = v
        self.overrides.append(o)
        return self

    def add(self, *children):
        raise TypeError("an instance takes children through override(path, addChildren=[...])")

    def to_json(self):
        o = {"name": self.name, "template": self.template}
        for k in ("tag", "layer", "active"):
            if getattr(self, k) is not None:
                o[k] = getattr(self, k)
        if self.transform:
            o["transform"] = dict(self.transform)
        if self.overrides:
            o["overrides"] = [dict(x) for x in self.overrides]
        return o


def template(root):
    """Marks root as a template file's root: paths below it are written from it."""
    root.template_root = True
    return root


def from_json(o):
    """A Node tree from a plain object record (as read back from a generated file)."""
    if "template" in o and "components" not in o:
        inst = Instance(o["name"], o["template"], tag=o.get("tag"), layer=o.get("layer"),
                        active=o.get("active"))
        inst.transform = dict(o.get("transform", {}))
        inst.overrides = list(o.get("overrides", []))
        return inst
    n = Node(o["name"], components=o.get("components", ()), tag=o.get("tag"),
             layer=o.get("layer"), active=o.get("active"), transform=o.get("transform"))
    for ch in o.get("children", ()):
        n.add(from_json(ch))
    return n


class Scene:
    """A scene file: its name and top objects; find() hands out handles by scene path."""

    def __init__(self, name, objects=()):
        self.name = name
        self.objects = []
        self.add(*objects)

    def add(self, *objects):
        last = None
        for o in objects:
            if isinstance(o, dict):
                o = from_json(o)
            self.objects.append(o)
            last = o
        return last

    def find(self, path):
        head, _, rest = path.partition("/")
        top = next((o for o in self.objects if o.name == head), None)
        if top is None:
            raise KeyError("scene %s has no object \"%s\"" % (self.name, head))
        if isinstance(top, Instance):
            return top.at(rest)
        return top.child(rest)

    def to_json(self):
        return {"name": self.name, "objects": [o.to_json() for o in self.objects]}

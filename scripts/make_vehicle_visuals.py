#!/usr/bin/env python3
"""Adds the low-poly look to the vehicle templates: a "Visual" child with body, cabin, roll bar,
wheels and lights built from the renderer's shapes. Runs after make_dirt_circuit.py (which
writes the vehicle templates); it only replaces the "Visual" child and leaves every other part
as it is."""
import scenekit as sk

# Each car's paint and body style are its record's visuals (assets/content/cars.json); the
# computer drivers' cars wear their own paints (aiPaint), so none looks like the player's.


def paints():
    """Every template's factory paint: the player's cars and their computer twins."""
    table = {}
    for car in sk.content.cars():
        table[car["template"]] = car["visuals"]["paint"]
        if car.get("aiTwin"):
            table[car["template"] + "AI"] = car["visuals"]["aiPaint"]
    return table


def body_styles():
    """The body style of every template the cars are written as, by template name."""
    styles = {}
    for car in sk.content.cars():
        styles[car["template"]] = car["visuals"]["body"]
        if car.get("aiTwin"):
            styles[car["template"] + "AI"] = car["visuals"]["body"]
    return styles


# Finishes: paint under a clear coat, bare metal rims, dark glass that mirrors the sky (the
# cabin is its windows), matte rubber and chassis.
GLASS = {"_Glossiness": 0.92}
# Rims are part metal: a bare metal mirrors only, and in the dark garage turned black.
RIM = {"_Metallic": 0.6, "_Glossiness": 0.6}
PAINT = {"_Glossiness": 0.3, "_ClearCoat": 1.0}

MATERIALS = {
    "VehicleCabin": {"shader": "Standard", "color": "#28323cff", "floats": GLASS},
    "VehicleChassis": {"shader": "Standard", "color": "#3a3a3aff"},
    "VehicleTyre": {"shader": "Standard", "color": "#ffffffff",
                    "mainTexture": {"kind": "checks", "count": 16, "size": 32,
                                    "colors": ["#1c1c1cff", "#2a2a2aff"]}},
    # The computer drivers' rims; each player vehicle has its own (Rim + name), which the garage
    # refinishes.
    "VehicleRim": {"shader": "Standard", "color": "#b4b4b4ff", "floats": RIM},
    "VehicleHeadlight": {"shader": "Unlit", "color": "#fff4c0ff"},
    "VehicleTaillight": {"shader": "Unlit", "color": "#e01010ff"},
}


def part(name, mesh, mat, pos, scale, rot=None):
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t,
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "materials": [{"asset": "materials/" + mat}]}]}


# The factory rim finish every player vehicle starts with; the garage offers it among the rims.
RIM_TEXTURE = "textures/RimSilver"


def wheel(name, x, y, z, radius, width, rim):
    # The cylinder stands on y; turned onto x it rolls along z.
    return {"name": name, "transform": {"position": [x, y, z]}, "children": [
        part("Tyre", "wheel", "VehicleTyre", [0, 0, 0], [radius * 2, width, radius * 2], [0, 0, 90]),
        part("Rim", "wheel", rim, [0, 0, 0], [radius * 1.1, width * 1.04, radius * 1.1], [0, 0, 90]),
        part("Hub", "cylinder", "VehicleChassis", [0, 0, 0], [radius * 0.4, width * 1.1, radius * 0.4], [0, 0, 90]),
    ]}


def nitro(z):
    """Two exhausts under the rear bumper that flame while the nitro burns (the drive controller's
    nitroGroup); the emitters blow along their -Z, out of the back."""
    flame = {"type": "ParticleEmitter", "lifetime": 0.22, "startSpeed": 5, "startSize": 0.4,
             "color": "#3c8cff99", "maxParticles": 32}
    return {"name": "Nitro", "children": [
        {"name": "FlameL", "transform": {"position": [-0.5, 0.05, z]}, "components": [dict(flame)]},
        {"name": "FlameR", "transform": {"position": [0.5, 0.05, z]}, "components": [dict(flame)]}]}


def contact_shadow(ground_y, width, length, z=0.0):
    """The soft shade under the body, so the car sits on the ground with or without the sun's
    shadow map. It lies 30 cm above the visual tyres' lowest point, where the road's surface
    meets them: the road is drawn a hand above the collider and the tyres sink into it."""
    return {"name": "ContactShadow", "transform": {"position": [0, ground_y + 0.3, z]},
            "components": [{"type": "ContactShadow", "width": width, "length": length}]}


def effects(z, x=-0.5):
    """What the wheels throw up and leave (fed by the car's WheelEffects at each wheel) and the
    exhaust's smoke, beside the left nitro pipe. Dust hangs and spreads; spray is heavier and
    falls back; smoke rises."""
    dust = {"type": "ParticleEmitter", "lifetime": 1.4, "startSpeed": 1.6, "startSize": 0.9,
            "sizeGrowth": 2.2, "color": "#d6c29e70", "additive": False, "gravity": 0.5,
            "drag": 1.6, "spread": 40, "fadeIn": 0.12, "maxParticles": 96}
    spray = {"type": "ParticleEmitter", "lifetime": 0.9, "startSpeed": 2.4, "startSize": 0.5,
             "sizeGrowth": 1.6, "color": "#f8fbffc0", "additive": False, "gravity": 5,
             "drag": 1.2, "spread": 30, "fadeIn": 0.08, "maxParticles": 80}
    smoke = {"type": "ParticleEmitter", "lifetime": 0.6, "startSpeed": 1.2, "startSize": 0.18,
             "sizeGrowth": 2.5, "color": "#9a9a9a38", "additive": False, "emissionRate": 14,
             "gravity": -0.8, "drag": 2, "spread": 20, "fadeIn": 0.1, "maxParticles": 16}
    return {"name": "Effects", "components": [{"type": "TyreMarks", "maxQuads": 256}], "children": [
        {"name": "Dust", "components": [dust]},
        {"name": "Spray", "components": [spray]},
        {"name": "Exhaust", "transform": {"position": [x, 0.05, z]}, "components": [smoke]}]}


WHEEL_EFFECTS = {"type": "WheelEffects", "dust": {"ref": "Visual/Effects/Dust"},
                 "spray": {"ref": "Visual/Effects/Spray"}, "exhaust": {"ref": "Visual/Effects/Exhaust"},
                 "tyreMarks": {"ref": "Visual/Effects"}}


def visual(kids):
    # The parts never move against one another (the wheels do not turn on screen), so the batch
    # draws the whole model as one mesh per material.
    return {"name": "Visual", "components": [{"type": "MovingBatch"}], "children": kids}


def car(style, paint, rim, vc):
    """An off-road car, a truck with a short bed ("truck") or a pickup with a long open bed."""
    half = vc.get("halfTrack", 0.85)
    front, rear = vc.get("frontAxle", 1.3), vc.get("rearAxle", -1.3)
    r = vc.get("wheelRadius", 0.38)
    wy = vc.get("wheelHeight", 0.0) - vc.get("suspensionRest", 0.45) * 0.8
    big = style == "truck"
    length = 4.3 if big else 4.5 if style == "pickup" else 3.9
    cabin_h = 0.75 if big else 0.6
    kids = [
        part("Chassis", "box", "VehicleChassis", [0, 0.0, 0], [1.5, 0.3, length - 0.2]),
        part("Body", "box", paint, [0, 0.3, -0.1], [1.8, 0.5, length]),
        part("Hood", "wedge", paint, [0, 0.6, length / 2 - 0.75], [1.7, 0.18, 1.4]),
        part("Cabin", "bevel", "VehicleCabin", [0, 0.55 + cabin_h / 2, -0.4], [1.55, cabin_h, 1.9]),
        part("Roof", "box", paint, [0, 0.58 + cabin_h, -0.5], [1.6, 0.08, 0.95]),
        part("RollBar", "box", "VehicleChassis", [0, 1.2 + cabin_h - 0.6, -1.45], [1.6, 0.08, 0.08]),
        part("Bumper", "bevel", "VehicleChassis", [0, 0.1, length / 2 + 0.05], [1.9, 0.26, 0.3]),
        part("BullBar", "box", "VehicleChassis", [0, 0.5, length / 2 + 0.12], [1.1, 0.06, 0.06]),
        part("RearBumper", "bevel", "VehicleChassis", [0, 0.1, -length / 2 - 0.1], [1.9, 0.26, 0.3], [0, 180, 0]),
        part("HeadlightL", "box", "VehicleHeadlight", [-0.6, 0.42, length / 2 - 0.08], [0.3, 0.14, 0.05]),
        part("HeadlightR", "box", "VehicleHeadlight", [0.6, 0.42, length / 2 - 0.08], [0.3, 0.14, 0.05]),
        part("TaillightL", "box", "VehicleTaillight", [-0.7, 0.42, -length / 2 - 0.12], [0.25, 0.12, 0.05]),
        part("TaillightR", "box", "VehicleTaillight", [0.7, 0.42, -length / 2 - 0.12], [0.25, 0.12, 0.05]),
    ]
    if big:
        kids.append(part("Bed", "box", paint, [0, 0.75, -1.5], [1.8, 0.4, 1.2]))
    if style == "pickup":
        # A short cabin over the front axle and an open bed behind it with its tailgate.
        kids = [k for k in kids if k["name"] not in ("Cabin", "Roof", "RollBar")]
        kids += [
            part("Cabin", "bevel", "VehicleCabin", [0, 0.55 + cabin_h / 2, 0.2], [1.55, cabin_h, 1.3]),
            part("Roof", "box", paint, [0, 0.58 + cabin_h, 0.15], [1.6, 0.08, 0.7]),
            part("BedSideL", "box", paint, [-0.85, 0.72, -1.3], [0.1, 0.35, 1.9]),
            part("BedSideR", "box", paint, [0.85, 0.72, -1.3], [0.1, 0.35, 1.9]),
            part("Tailgate", "box", paint, [0, 0.72, -length / 2 + 0.05], [1.8, 0.35, 0.1]),
            part("RollBar", "box", "VehicleChassis", [0, 0.62 + cabin_h, -0.55], [1.6, 0.08, 0.08]),
            part("RollBarL", "box", "VehicleChassis", [-0.75, 0.6 + cabin_h / 2, -0.55], [0.08, cabin_h, 0.08]),
            part("RollBarR", "box", "VehicleChassis", [0.75, 0.6 + cabin_h / 2, -0.55], [0.08, cabin_h, 0.08]),
        ]
    kids.append(nitro(-length / 2 - 0.2))
    kids.append(effects(-length / 2 - 0.2))
    w = 0.42 if big else 0.36
    for n, x, z in (("WheelFL", -half - 0.05, front), ("WheelFR", half + 0.05, front),
                    ("WheelRL", -half - 0.05, rear), ("WheelRR", half + 0.05, rear)):
        kids.append(wheel(n, x, wy, z, r, w, rim))
        # Flared arches over the tyres, in the body's paint.
        kids.append(part("Arch" + n[5:], "arch", paint, [x, max(wy, 0.05), z], [w + 0.12, r * 2.6, r * 2.6]))
    kids.append(contact_shadow(wy - r, 2 * half + 1.5, length + 1.6))
    kids += [part("LightBar", "box", "VehicleChassis", [0, 0.66 + cabin_h, 0.35 if style == "pickup" else 0.0],
                  [1.2, 0.08, 0.1]),
             part("SpotL", "cylinder", "VehicleHeadlight", [-0.3, 0.72 + cabin_h, 0.38 if style == "pickup" else 0.03],
                  [0.16, 0.06, 0.16], [90, 0, 0]),
             part("SpotR", "cylinder", "VehicleHeadlight", [0.3, 0.72 + cabin_h, 0.38 if style == "pickup" else 0.03],
                  [0.16, 0.06, 0.16], [90, 0, 0])]
    return visual(kids)


def buggy(paint, rim):
    kids = [
        part("Body", "box", paint, [0, 0.35, 0], [1.5, 0.45, 3.3]),
        part("Nose", "wedge", paint, [0, 0.6, 1.45], [1.2, 0.3, 1.0]),
        part("Seat", "box", "VehicleCabin", [0, 0.7, -0.3], [0.9, 0.35, 0.9]),
        part("RollBar", "box", "VehicleChassis", [0, 1.2, -0.8], [1.4, 0.08, 0.08]),
        part("RollBarL", "box", "VehicleChassis", [-0.68, 0.9, -0.8], [0.08, 0.65, 0.08]),
        part("RollBarR", "box", "VehicleChassis", [0.68, 0.9, -0.8], [0.08, 0.65, 0.08]),
        part("HeadlightL", "box", "VehicleHeadlight", [-0.45, 0.5, 1.96], [0.25, 0.12, 0.05]),
        part("HeadlightR", "box", "VehicleHeadlight", [0.45, 0.5, 1.96], [0.25, 0.12, 0.05]),
        part("TaillightL", "box", "VehicleTaillight", [-0.55, 0.4, -1.67], [0.2, 0.1, 0.05]),
        part("TaillightR", "box", "VehicleTaillight", [0.55, 0.4, -1.67], [0.2, 0.1, 0.05]),
    ]
    for n, x, z in (("WheelFL", -0.95, 1.2), ("WheelFR", 0.95, 1.2),
                    ("WheelRL", -0.95, -1.2), ("WheelRR", 0.95, -1.2)):
        kids.append(wheel(n, x, -0.2, z, 0.42, 0.4, rim))
    kids.append(contact_shadow(-0.2 - 0.42, 3.2, 4.8))
    kids.append(effects(-1.75))
    return visual(kids)


def bike(paint, rim):
    kids = [
        part("Frame", "box", paint, [0, 0.5, 0], [0.35, 0.4, 1.5]),
        part("Tank", "box", paint, [0, 0.8, 0.25], [0.4, 0.25, 0.6]),
        part("Seat", "box", "VehicleCabin", [0, 0.8, -0.4], [0.32, 0.12, 0.7]),
        part("Fork", "box", "VehicleChassis", [0, 0.4, 0.85], [0.12, 0.8, 0.12], [-20, 0, 0]),
        part("Bars", "box", "VehicleChassis", [0, 0.95, 0.7], [0.8, 0.06, 0.06]),
        part("Headlight", "box", "VehicleHeadlight", [0, 0.75, 0.98], [0.2, 0.15, 0.05]),
        part("Taillight", "box", "VehicleTaillight", [0, 0.7, -0.8], [0.15, 0.08, 0.05]),
        wheel("WheelF", 0, 0.0, 1.0, 0.42, 0.18, rim),
        wheel("WheelR", 0, 0.0, -0.9, 0.42, 0.22, rim),
        contact_shadow(-0.42, 1.2, 3.2, 0.05),
        effects(-0.9, 0.15),
    ]
    return visual(kids)


def main():
    out = sk.Output.from_args()
    for name, m in MATERIALS.items():
        out.write("materials/%s.json" % name, m)
    # Paints and rims name their texture assets, so the garage can put a finish on them and
    # put the factory one back.
    paint_of = paints()
    for name, tex in paint_of.items():
        out.write("textures/Paint%s.json" % name, dict(tex, size=64))
        out.write("materials/Paint%s.json" % name, {"shader": "Standard", "color": "#ffffffff",
                                                     "mainTexture": {"asset": "textures/Paint" + name},
                                                     "floats": PAINT})
    out.write(RIM_TEXTURE + ".json", {"kind": "solid", "size": 8, "colors": ["#b4b4b4ff"]})
    for car_record in sk.content.cars():
        out.write("materials/Rim%s.json" % car_record["template"], {"shader": "Standard", "color": "#ffffffff",
                                                                    "mainTexture": {"asset": RIM_TEXTURE},
                                                                    "floats": RIM})
    styles = body_styles()
    dressed = {}
    ai_stem = lambda stem: stem not in {c["template"] for c in sk.content.cars()}
    for stem in sorted(styles):
        rel = "resources/vehicles/%s.json" % stem
        d = out.read_json(rel)
        ai = ai_stem(stem)
        paint = "Paint" + stem
        rim = "VehicleRim" if ai else "Rim" + stem
        comps = {c["type"]: c for c in d["components"]}
        if "VehicleController" in comps:
            vis = car(styles[stem], paint, rim, comps["VehicleController"])
            comps["VehicleController"]["nitroGroup"] = {"ref": "Visual/Nitro"}
        elif "BikeDrive" in comps:
            vis = bike(paint, rim)
        else:
            vis = buggy(paint, rim)
        d["components"] = [c for c in d["components"] if c["type"] != "WheelEffects"]
        d["components"].append(dict(WHEEL_EFFECTS))
        kids = [c for c in d.get("children", []) if c.get("name") != "Visual"]
        d["children"] = kids + [vis]
        dressed[stem] = d
    # A computer driver's car is the player's car of its template, placed with what differs: no
    # player input or tag, its own driver settings and paint.
    for stem, d in dressed.items():
        base = stem.removesuffix("AI")
        if ai_stem(stem):
            d = sk.variant_of(d, dressed[base], "resources/vehicles/" + base)
        out.write("resources/vehicles/%s.json" % stem, d)


if __name__ == "__main__":
    main()

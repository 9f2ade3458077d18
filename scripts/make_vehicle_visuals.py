#!/usr/bin/env python3
"""Dresses the vehicle templates: a "Visual" child with the car's model (models/NAME, made by
scripts/models/NAME.py in Blender: the body and its wheels, each with a lighter mesh beyond
LOD_DISTANCE), its exhausts, effects and contact shadow, and the WheelVisuals that keeps the
wheel models on the controller's suspension. Runs after make_dirt_circuit.py (which writes the
vehicle templates); it only replaces the "Visual" child and WheelVisuals and leaves every other
part as it is."""
import scenekit as sk

# Each car's model, wheels and paint are its record's visuals (assets/content/cars.json); the
# computer drivers' cars wear their own paints (aiPaint), so none looks like the player's.


def paints():
    """Every template's factory paint: the player's cars and their computer twins."""
    table = {}
    for car in sk.content.cars():
        table[car["template"]] = car["visuals"]["paint"]
        if car.get("aiTwin"):
            table[car["template"] + "AI"] = car["visuals"]["aiPaint"]
    return table


# Finishes: paint under a clear coat, part-metal rims (bare metal mirrors only, and in the dark
# garage turned black), dark glass that mirrors the sky, matte rubber. Trim and lights are white:
# their colours (black plastic, steel, a rider's suit; white, red and amber lamps) are the
# model's vertex colours, so each is one draw for the whole car. Lamps are unlit: they glow.
GLASS = {"_Glossiness": 0.92}
RIM = {"_Metallic": 0.6, "_Glossiness": 0.6}
PAINT = {"_Glossiness": 0.3, "_ClearCoat": 1.0}

MATERIALS = {
    "VehicleCabin": {"shader": "Standard", "color": "#2a3a4aff", "floats": GLASS},
    "VehicleTrim": {"shader": "Standard", "color": "#ffffffff", "floats": {"_Glossiness": 0.25}},
    "VehicleTyre": {"shader": "Standard", "color": "#ffffffff"},
    # The computer drivers' rims; each player vehicle has its own (Rim + name), which the garage
    # refinishes.
    "VehicleRim": {"shader": "Standard", "color": "#b4b4b4ff", "floats": RIM},
    "VehicleLights": {"shader": "Unlit", "color": "#ffffffff"},
}

# Metres from the camera past which a car is drawn with its lighter meshes: a car there is a
# few dozen pixels long on a phone.
LOD_DISTANCE = 60
GRAVITY = 9.81


def model_materials(out, model, part):
    """The model's material names in the order the engine meets them in node `part` (the node,
    then its children depth first, each mesh's primitives in order): the order of the renderer's
    slots. The modelling writes one child per material, in whatever order the export lists them."""
    gltf = out.read_json("models/%s.gltf" % model)
    nodes, names = gltf["nodes"], []

    def visit(i):
        n = nodes[i]
        for prim in gltf["meshes"][n["mesh"]]["primitives"] if "mesh" in n else []:
            name = gltf["materials"][prim["material"]]["name"]
            if name not in names:
                names.append(name)
        for c in n.get("children", []):
            visit(c)
    found = [i for i, n in enumerate(nodes) if n.get("name") == part]
    if not found:
        raise SystemExit("models/%s.gltf has no node %s" % (model, part))
    visit(found[0])
    return names


def model_part(out, name, model, part, looks, pos=(0, 0, 0), shadows=True):
    """A part of the car's model with the game's material for each of the model's: `looks` maps
    the model's material names (Paint, Glass, ...) to material assets. The far mesh must meet the
    same materials in the same order, or its slots would be the wrong ones."""
    order = model_materials(out, model, part)
    if model_materials(out, model, part + "Lod") != order:
        raise SystemExit("models/%s.gltf: %sLod meets other materials than %s" % (model, part, part))
    return {"name": name, "transform": {"position": list(pos)},
            "components": [{"type": "MeshFilter", "mesh": "box", "model": {"asset": "models/" + model},
                            "part": part, "lodPart": part + "Lod", "lodDistance": LOD_DISTANCE},
                           {"type": "MeshRenderer", "materials": [{"asset": "materials/" + looks[m]} for m in order],
                            **({} if shadows else {"castShadows": False})}]}


# The factory rim finish every player vehicle starts with; the garage offers it among the rims.
RIM_TEXTURE = "textures/RimSilver"


def rest_ground(comps):
    """Where the ground meets the wheels of a car standing still, m in its own space: the raycast
    car's suspension sinks by its share of the weight (each wheel's spring pushes stiffness x
    compression x mass), the arcade drive's one spring by g / spring."""
    if "VehicleController" in comps:
        vc = comps["VehicleController"]
        sag = GRAVITY / (4 * vc.get("suspensionStiffness", 30.0))
        return vc.get("wheelHeight", 0.0) - (vc.get("suspensionRest", 0.45) - sag) - vc.get("wheelRadius", 0.38)
    drive = comps.get("CarDrive") or comps.get("BikeDrive")
    return -(drive.get("rideHeight", 0.6) - GRAVITY / drive.get("spring", 60.0))


def wheel_layout(comps, wheel):
    """The wheel objects' names and rest positions, in the controller's order."""
    x, front, rear = wheel["x"], wheel["front"], wheel["rear"]
    y = rest_ground(comps) + wheel["radius"]
    if "VehicleController" in comps:
        vc = comps["VehicleController"]
        # The models' wheels stand over the physics ones, or the car would seem to slide on them.
        if (vc.get("frontAxle", 1.3), vc.get("rearAxle", -1.3)) != (front, rear):
            raise SystemExit("cars.json: the wheels of a raycast car stand on its axles (%s, %s)"
                             % (vc.get("frontAxle", 1.3), vc.get("rearAxle", -1.3)))
    if "BikeDrive" in comps:
        return [("WheelF", (0, y, front)), ("WheelR", (0, y, rear))]
    return [("WheelFL", (-x, y, front)), ("WheelFR", (x, y, front)),
            ("WheelRL", (-x, y, rear)), ("WheelRR", (x, y, rear))]


def nitro(exhaust):
    """The exhaust and its twin across the car, which flame while the nitro burns (the drive
    controller's nitroGroup); the emitters blow along their -Z, out of the back."""
    x, y, z = exhaust
    flame = {"type": "ParticleEmitter", "lifetime": 0.22, "startSpeed": 5, "startSize": 0.4,
             "color": "#3c8cff99", "maxParticles": 32}
    return {"name": "Nitro", "children": [
        {"name": "FlameL", "transform": {"position": [-abs(x), y, z]}, "components": [dict(flame)]},
        {"name": "FlameR", "transform": {"position": [abs(x), y, z]}, "components": [dict(flame)]}]}


def effects(exhaust):
    """What the wheels throw up and leave (fed by the car's WheelEffects at each wheel) and the
    exhaust's smoke, at the end of the model's pipe. Dust hangs and spreads; spray is heavier and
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
        {"name": "Exhaust", "transform": {"position": list(exhaust)}, "components": [smoke]}]}


WHEEL_EFFECTS = {"type": "WheelEffects", "dust": {"ref": "Visual/Effects/Dust"},
                 "spray": {"ref": "Visual/Effects/Spray"}, "exhaust": {"ref": "Visual/Effects/Exhaust"},
                 "tyreMarks": {"ref": "Visual/Effects"}}


def visual(out, car, paint, rim, comps):
    v = car["visuals"]
    model, wheel = v["model"], v["wheel"]
    wheels = wheel_layout(comps, wheel)
    ground = rest_ground(comps)
    looks = {"Paint": paint, "Glass": "VehicleCabin", "Trim": "VehicleTrim", "Lights": "VehicleLights",
             "Tyre": "VehicleTyre", "Rim": rim}
    kids = [model_part(out, "Body", model, "Body", looks)]
    # The wheels cast no shadow of their own: under the body's and beside the contact shadow it
    # would not be seen, and it would double the draws of the shadow pass.
    kids += [model_part(out, n, model, "Wheel", looks, pos, shadows=False) for n, pos in wheels]
    zs = [p[2] for _, p in wheels]
    bike = "BikeDrive" in comps
    if "VehicleController" in comps:
        kids.append(nitro(v["exhaust"]))
    kids.append(effects(v["exhaust"]))
    # The soft shade under the body, so the car sits on the ground with or without the sun's
    # shadow map: a hand above where the tyres touch, over the road drawn a hand above the
    # collider.
    width = 1.2 if bike else 2 * wheel["x"] + wheel["width"] + 0.6
    kids.append({"name": "ContactShadow", "transform": {"position": [0, round(ground + 0.12, 3), (max(zs) + min(zs)) / 2]},
                 "components": [{"type": "ContactShadow", "width": width, "length": max(zs) - min(zs) + 2 * wheel["radius"] + 1.4}]})
    # The parts move apart (the wheels on their suspension) and each has several materials, so
    # nothing is batched: the body is one draw per material.
    follow = {"type": "WheelVisuals", "wheels": [{"ref": "Visual/" + n} for n, _ in wheels],
              "wheelRadius": wheel["radius"], "steeredWheels": 1 if bike else 2}
    return {"name": "Visual", "children": kids}, follow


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
    record = {}
    for car_record in sk.content.cars():
        record[car_record["template"]] = car_record
        if car_record.get("aiTwin"):
            record[car_record["template"] + "AI"] = car_record
    dressed = {}
    ai_stem = lambda stem: stem not in {c["template"] for c in sk.content.cars()}
    for stem in sorted(record):
        rel = "resources/vehicles/%s.json" % stem
        d = out.read_json(rel)
        ai = ai_stem(stem)
        paint = "Paint" + stem
        rim = "VehicleRim" if ai else "Rim" + stem
        comps = {c["type"]: c for c in d["components"]}
        vis, follow = visual(out, record[stem], paint, rim, comps)
        if "VehicleController" in comps:
            comps["VehicleController"]["nitroGroup"] = {"ref": "Visual/Nitro"}
        d["components"] = [c for c in d["components"] if c["type"] not in ("WheelEffects", "WheelVisuals")]
        d["components"] += [dict(WHEEL_EFFECTS), follow]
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

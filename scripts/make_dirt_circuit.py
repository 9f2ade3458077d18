#!/usr/bin/env python3
"""Writes the DirtTestTrack test track and a vehicle template for every car of
assets/content/cars.json, with the computer drivers' twins (first of the generators
scripts/build_assets runs; make_vehicle_visuals.py then dresses the vehicles)."""
import copy
import math

import scenekit as sk
from scenekit import r3, yaw_deg

out = None  # the sk.Output of this run


# Vehicles: the chassis and its collider on a child, as the race expects. A car's tuning is its
# record's: brakes in newtons per kilogram (the heavy Hauler's big brakes stop it shortest, as the
# garage's most expensive car); bench_vehicle_stats measures every car and the garage's bars come
# from it.


def vehicle(name, drive, body_child, player, mass, rb_extra=None):
    comps = [dict({"type": "Rigidbody", "mass": mass, "angularDrag": 0.1,
                   "centerOfMass": [0, -0.35, 0]}, **(rb_extra or {}))]
    comps.append(drive)
    comps.append({"type": "RacerStats", "racerName": name})
    if player:
        comps.append({"type": "PlayerInput"})
        comps.append({"type": "AiDriver", "enabled": False, "difficulty": "Hard"})
    else:
        comps.append({"type": "AiDriver", "difficulty": "Meduim"})
    obj = {"name": name, "layer": "Default", "components": comps, "children": body_child}
    if player:
        obj["tag"] = "Player"
    return obj


FLAMES = {"name": "Nitro", "transform": {"position": [0, 0.2, -2.1]},
          "children": [{"name": "FlameL", "transform": {"position": [-0.4, 0, 0]},
                        "components": [{"type": "ParticleEmitter"}]},
                       {"name": "FlameR", "transform": {"position": [0.4, 0, 0]},
                        "components": [{"type": "ParticleEmitter"}]}]}


def templates_of(car):
    """The car's template, and its computer driver's twin when it has one. A VehicleController
    car is a physics car; the arcade drives (CarDrive, BikeDrive) pull, brake and turn at fixed
    rates and carry their nitro flames themselves."""
    c, name = car["tuning"], car["template"]
    if c["drive"] == "VehicleController":
        drive = {"type": "VehicleController", "maxSpeed": c["maxSpeed"],
                 "engineForce": c["engineForce"], "grip": c["grip"],
                 "brakeForce": c["mass"] * c["brakes"]}
        body = [{"name": "Body", "transform": {"position": [0, 0.25, 0]},
                 "components": [{"type": "BoxCollider", "size": car["collider"]["size"]}]}]
        made = [vehicle(name, drive, body, True, c["mass"])]
        if car.get("aiTwin"):
            made.append(vehicle(name + "AI", drive, body, False, c["mass"]))
        return made
    drive = {"type": c["drive"], "maxSpeed": c["maxSpeed"], "acceleration": c["acceleration"],
             "brakeDecel": c["brakeDecel"], "turnRate": c["turnRate"], "nitroGroup": {"ref": "Nitro"}}
    if c["drive"] == "BikeDrive":
        flames = copy.deepcopy(FLAMES)
        flames["children"] = flames["children"][:1]
        flames["children"][0]["transform"]["position"] = [0, 0, 0]
        body = {"name": "Body", "transform": {"position": [0, 0.45, 0]},
                "components": [{"type": "CapsuleCollider", "radius": car["collider"]["radius"],
                                "height": car["collider"]["height"], "direction": 2}]}
    else:
        flames = FLAMES
        body = {"name": "Body", "transform": {"position": [0, 0.35, 0]},
                "components": [{"type": "BoxCollider", "size": car["collider"]["size"]}]}
    return [vehicle(name, drive, [body, flames], True, c["mass"], {"centerOfMass": [0, 0, 0]})]


def main():
    global out
    out = sk.Output.from_args()
    # The loop: a wobbly oval, so there are long sweepers, a hairpin-ish bend and short straights.
    N = 20
    nodes = []
    for i in range(N):
        th = 2 * math.pi * i / N
        r = 85 + 22 * math.sin(2 * th) + 9 * math.cos(3 * th)
        nodes.append((r * math.cos(th), 0.0, r * math.sin(th) * 0.8))

    def direction(i):
        a, b = nodes[(i - 1) % N], nodes[(i + 1) % N]
        d = (b[0] - a[0], 0, b[2] - a[2])
        n = math.hypot(d[0], d[2])
        return (d[0] / n, 0, d[2] / n)

    path_children = [sk.Node("Node%d" % i, position=r3(nodes[i])) for i in range(N)]

    d0 = direction(0)
    right0 = (d0[2], 0, -d0[0])
    start = nodes[0]
    slots = []
    for k in range(6):
        row, col = k // 2, k % 2
        back = 10 + row * 9
        side = (-2.6 if col == 0 else 2.6)
        p = (start[0] - d0[0] * back + right0[0] * side, 0.9, start[2] - d0[2] * back + right0[2] * side)
        slots.append(sk.Node("Slot%d" % (k + 1), position=r3(p), rotation=[0, round(yaw_deg(d0), 3), 0]))

    checkpoints = []
    for n, i in enumerate([0, 5, 10, 15]):
        d = direction(i)
        checkpoints.append(sk.Node("Checkpoint%d" % (n + 1), layer="Trigger",
                                   position=r3((nodes[i][0], 2, nodes[i][2])),
                                   rotation=[0, round(yaw_deg(d), 3), 0],
                                   components=[sk.comp("BoxCollider", isTrigger=True, size=[24, 4, 2])]))

    # Gentle swells of at most half a metre; the cars feel them, the drivers need not.
    RES = 33
    SIZE = 320.0
    heights = []
    for z in range(RES):
        for x in range(RES):
            wx, wz = -SIZE / 2 + x * SIZE / (RES - 1), -SIZE / 2 + z * SIZE / (RES - 1)
            h = 0.5 + 0.5 * math.sin(wx / 23.0) * math.cos(wz / 19.0)
            heights.append(round(h * 0.25, 4))

    tt = (start[0] - d0[0] * 40, 0.9, start[2] - d0[2] * 40)
    grid_slots = sk.Node("GridSlots", children=slots)
    scene = sk.Scene("DirtTestTrack", [
        sk.Node("Ground", layer="Terrain", position=[0, -0.5, 0],
                components=[sk.comp("BoxCollider", size=[800, 1, 800], surface="Dirt")]),
        sk.Node("Terrain", layer="Terrain", position=[-SIZE / 2, 0, -SIZE / 2],
                components=[sk.comp("TerrainCollider", resolution=RES, size=[SIZE, 2, SIZE],
                                    surface="Dirt", heightsAsset=sk.terrain(out, "DirtTestTrack", heights))]),
        sk.Node("Path", [sk.comp("PathCircuit", smoothSteps=8)], path_children),
        grid_slots,
        sk.Node("Checkpoints", children=checkpoints),
        sk.Node("TimeTrialStart", position=r3(tt), rotation=[0, round(yaw_deg(d0), 3), 0]),
        sk.Node("Grid", [sk.comp("GridSpawner", gridSlots=grid_slots.ref(),
                                 vehicles=[sk.template_ref("resources/vehicles/" + v) for v in
                                           ("RoverAI", "SprinterAI", "HaulerAI", "SprinterAI", "RoverAI")],
                                 playerVehicle=sk.template_ref("resources/vehicles/Rover"), playerSlot=6)]),
        sk.Node("MainCamera", tag="MainCamera",
                position=r3((start[0] - d0[0] * 60, 25, start[2] - d0[2] * 60)),
                rotation=[20, round(yaw_deg(d0), 3), 0], components=[sk.comp("Camera", fieldOfView=60)]),
    ])
    out.write("scenes/DirtTestTrack.scene.json", scene)

    for car in sk.content.cars():
        for tmpl in templates_of(car):
            out.write("resources/vehicles/%s.json" % tmpl["name"], tmpl)


if __name__ == "__main__":
    main()

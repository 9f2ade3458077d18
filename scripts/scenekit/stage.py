"""The lit room the garage and the career garage show their cars in."""
from .geometry import yaw_deg
from .node import Node, asset, comp


def showroom_lighting(scene, camera_position, camera_rotation):
    """The showroom's sky, sun and camera (materials/GarageSky is the garage script's)."""
    scene.add(Node("Sky", [comp("RenderSettings", skyboxMaterial=asset("materials/GarageSky"),
                                ambientLight="#2a2e34ff", ambientSkyColor="#6a7488ff",
                                ambientGroundColor="#3a3e44ff")]))
    scene.add(Node("Sun", [comp("Light", color="#fff2dcff", intensity=1.1, shadows="Soft")],
                   rotation=[45, -30, 0]))
    scene.add(Node("MainCamera", [comp("Camera", fieldOfView=50)], tag="MainCamera",
                   position=camera_position, rotation=camera_rotation))


# The turntable (scripts/models/garage_room.py)'s top, m above the floor.
TURNTABLE_TOP = 0.2


def wheel_ground(template):
    """How far below a vehicle template's origin its tyres touch the ground: where its wheels
    stand at rest, less their radius. A car stands on a floor at TURNTABLE_TOP - this."""
    visual = next(c for c in template.get("children", []) if c.get("name") == "Visual")
    wheels = next(c for c in template["components"] if c["type"] == "WheelVisuals")
    ground = min(w["transform"]["position"][1] for w in visual["children"] if w["name"].startswith("Wheel"))
    return ground - wheels["wheelRadius"]


def garage_room(lamps, offset=(0, 0, 0)):
    """The garage room's pieces round a turntable at offset: a polished floor, the hall
    (models/GarageRoom), the turntable and standing lamps at lamps (x, z round the turntable)
    aimed at it. The garage script writes their materials."""
    ox, oy, oz = offset
    at = lambda x, y, z: [x + ox, y + oy, z + oz] if any(offset) else [x, y, z]

    def model(name, piece, lit, pos=(0, 0, 0), yaw=0, **extra):
        """A piece of models/GarageRoom, lit, with its glowing part (PIECEGlow) as a child."""
        shape = lambda p, m: [comp("MeshFilter", model=asset("models/GarageRoom"), part=p),
                              comp("MeshRenderer", materials=[asset("materials/" + m)], **extra)]
        node = Node(name, shape(piece, lit), position=at(*pos), rotation=[0, round(yaw, 1), 0])
        node.add(Node("Glow", shape(piece + "Glow", "GarageGlow")))
        return node

    floor = Node("Floor", [comp("MeshFilter", mesh="plane"),
                           comp("MeshRenderer", materials=[asset("materials/GarageTiledFloor")], castShadows=False)],
                 position=at(0, 0, -5), scale=[3.4, 1, 4.0])
    # The hall's walls and ceiling stand round the floor; they cast no shadow, so the sun still
    # lights the car inside them.
    pieces = [floor, model("Room", "Room", "GarageRoom", castShadows=False),
              model("Turntable", "Turntable", "GarageDeck")]
    for k, (x, z) in enumerate(lamps):
        pieces.append(model("Lamp%d" % (k + 1), "Lamp", "GarageRoom", (x, 0, z), yaw_deg((-x, 0, -z))))
    return pieces

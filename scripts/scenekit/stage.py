"""The lit room the garage and the career garage show their cars in."""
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

"""Small helpers for laying tracks out."""
import math


def r3(v):
    return [round(x, 3) for x in v]


def yaw_deg(d):
    """The yaw, in degrees, that turns +Z onto the direction d (x, _, z)."""
    return math.degrees(math.atan2(d[0], d[2]))

"""DriftPark's shape and ground."""
import math


def shape(th):
    # A tight wavy loop: four sweeping bends one after another, made for sliding through.
    r = 62 + 16 * math.sin(4 * th)
    return r * math.cos(th), r * math.sin(th) * 0.85


def height(x, z):
    return 0.2 + 0.2 * math.sin(x / 23.0) * math.cos(z / 29.0)

"""SnowCircuit's shape and ground."""
import math


def shape(th):
    # A long rounded rectangle with one kink, so the straights let the cars spread out.
    r = 95 + 18 * math.cos(2 * th) - 10 * math.sin(3 * th)
    return r * math.cos(th), r * math.sin(th) * 0.7


def height(x, z):
    return 0.3 + 0.3 * math.sin(x / 31.0) * math.cos(z / 27.0)

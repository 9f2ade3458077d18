"""QuarryLoop's shape and ground."""
import math


def shape(th):
    r = 80 + 20 * math.sin(3 * th + 0.6) + 8 * math.cos(2 * th)
    return r * math.cos(th) * 0.9, r * math.sin(th)


def height(x, z):
    # Two broad hills and a dip the loop climbs over; slopes stay under about 10 degrees.
    hill = lambda cx, cz, h, w: h * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * w * w))
    return 1 + hill(70, 20, 9, 35) + hill(-60, -50, 7, 30) - hill(0, 80, 3, 25)

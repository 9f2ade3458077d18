"""Small helpers for laying tracks out."""
import math


def r3(v):
    return [round(x, 3) for x in v]


def yaw_deg(d):
    """The yaw, in degrees, that turns +Z onto the direction d (x, _, z)."""
    return math.degrees(math.atan2(d[0], d[2]))


def bilinear(samples, res, size, x, z):
    """The height of a res x res square height field, size wide and centred on the origin, at
    (x, z): bilinear between the samples, as the physics reads them; clamped at the edges."""
    fx = min(max((x + size / 2) / size * (res - 1), 0), res - 1.001)
    fz = min(max((z + size / 2) / size * (res - 1), 0), res - 1.001)
    ix, iz = int(fx), int(fz)
    tx, tz = fx - ix, fz - iz
    h = lambda i, j: samples[j * res + i]
    return (h(ix, iz) * (1 - tx) * (1 - tz) + h(ix + 1, iz) * tx * (1 - tz)
            + h(ix, iz + 1) * (1 - tx) * tz + h(ix + 1, iz + 1) * tx * tz)


def catmull_rom(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                        + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3))


def smooth_loop(nodes, steps):
    """The closed loop a PathCircuit drives through its nodes, steps samples per node."""
    n = len(nodes)
    return [catmull_rom(nodes[(i - 1) % n], nodes[i], nodes[(i + 1) % n], nodes[(i + 2) % n], s / steps)
            for i in range(n) for s in range(steps)]


def behind_on_loop(loop, back):
    """The point `back` metres before the loop's first sample, along the loop, and the heading
    (x, 0, z) of the loop there."""
    i, left = 0, back
    while True:
        a, b = loop[i % len(loop)], loop[(i - 1) % len(loop)]
        seg = math.hypot(b[0] - a[0], b[2] - a[2])
        if seg >= left:
            t = left / seg
            p = tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
            return p, (a[0] - b[0], 0, a[2] - b[2])
        left -= seg
        i -= 1

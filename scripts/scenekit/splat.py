"""A track's ground splat: a small RGBA picture laid over the terrain whose channels weigh the
layers the renderer blends over the bare dirt (road, verge, grass, snow), made from the distance
to the racing line and a few octaves of value noise, so the ground is never one flat colour."""
import math
import struct
import zlib

RES = 256  # texels along each side of the terrain


def png_rgba(width, height, rows):
    """A PNG of 8-bit RGBA rows, top row first; the same bytes on every run."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _hash(i, j, seed):
    h = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, z, seed):
    """Smooth value noise in [0, 1] with one lattice cell a unit."""
    ix, iz = math.floor(x), math.floor(z)
    tx, tz = x - ix, z - iz
    tx, tz = tx * tx * (3 - 2 * tx), tz * tz * (3 - 2 * tz)
    a = _hash(ix, iz, seed) + (_hash(ix + 1, iz, seed) - _hash(ix, iz, seed)) * tx
    b = _hash(ix, iz + 1, seed) + (_hash(ix + 1, iz + 1, seed) - _hash(ix, iz + 1, seed)) * tx
    return a + (b - a) * tz


def fbm(x, z, seed):
    return 0.6 * noise(x, z, seed) + 0.4 * noise(x * 2.7, z * 2.7, seed + 1)


def smoothstep(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def distances(loop, origin, size, reach):
    """Metres from each texel's centre to the closed loop, capped at reach; rows run up z."""
    step_x, step_z = size[0] / RES, size[2] / RES
    d = [[reach] * RES for _ in range(RES)]
    for k in range(len(loop)):
        (ax, _, az), (bx, _, bz) = loop[k], loop[(k + 1) % len(loop)]
        ex, ez = bx - ax, bz - az
        ll = ex * ex + ez * ez or 1e-9
        lo_i = max(int((min(ax, bx) - reach - origin[0]) / step_x), 0)
        hi_i = min(int((max(ax, bx) + reach - origin[0]) / step_x) + 1, RES - 1)
        lo_j = max(int((min(az, bz) - reach - origin[2]) / step_z), 0)
        hi_j = min(int((max(az, bz) + reach - origin[2]) / step_z) + 1, RES - 1)
        for j in range(lo_j, hi_j + 1):
            z = origin[2] + (j + 0.5) * step_z
            row = d[j]
            for i in range(lo_i, hi_i + 1):
                x = origin[0] + (i + 0.5) * step_x
                t = min(max(((x - ax) * ex + (z - az) * ez) / ll, 0.0), 1.0)
                dist = math.hypot(x - ax - ex * t, z - az - ez * t)
                if dist < row[i]:
                    row[i] = dist
    return d


def make(loop, origin, size, road_width, grass, snow, seed, patches=0.0):
    """The PNG bytes of a track's splat. grass and snow (0 to 1) say how much of the open ground
    each covers; the road's worn margin and the churned verge follow the line on every track.
    patches (0 to 1), on a track without snow, lays the snow layer's colour in blotches over the
    open ground instead: a second soil, so no stretch of ground is one flat colour."""
    half = road_width / 2
    dist = distances(loop, origin, size, half + 30)
    rows = []
    for j in reversed(range(RES)):  # a PNG lists its top row, the far end of z, first
        z = origin[2] + (j + 0.5) * size[2] / RES
        row = []
        for i in range(RES):
            x = origin[0] + (i + 0.5) * size[0] / RES
            d = dist[j][i]
            patch, fine = fbm(x / 14, z / 14, seed), noise(x / 3, z / 3, seed + 7)
            road = 1 - smoothstep(half - 0.5, half + 1 + 2 * fine, d)
            verge = (1 - smoothstep(half + 3 + 3 * patch, half + 8 + 6 * patch, d)) * (0.35 + 0.65 * fine) * (1 - road)
            open_ground = smoothstep(half + 2, half + 6, d)
            g = grass * open_ground * smoothstep(0.4, 0.6, fbm(x / 16, z / 16, seed + 3)) * (0.5 + 0.5 * fine)
            # Snow lies thinner where the wind has blown it off, and the earth shows through.
            s = (snow * smoothstep(half, half + 3, d) * (0.85 + 0.15 * fine) *
                 (0.15 + 0.85 * smoothstep(0.42, 0.7, fbm(x / 8, z / 8, seed + 5))))
            if patches:
                s = max(s, patches * open_ground * smoothstep(0.42, 0.62, fbm(x / 9, z / 9, seed + 9)) *
                        (0.6 + 0.4 * fine))
            row += [round(255 * min(max(v, 0.0), 1.0)) for v in (road, verge, g, s)]
        rows.append(row)
    return png_rgba(RES, RES, rows)

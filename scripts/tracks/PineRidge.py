"""PineRidge: a forest road up a ridge. The east leg climbs north over a crest to a hairpin at
the top; the west leg winds back down through esses to a wide sweeper at the foot. Node 0 is on
the climb with a straight run-in behind it for the grid. The nodes are laid by hand about 25 m
apart (a multiple of four of them, so the checkpoints fall on nodes).

Its checkpoint clock (in the track list) starts short and adds more than a clean lap uses: the
field bunches in the esses and at the hairpin, where a driver held up can lose ten seconds, and
a clock that shrinks every lap either times out such a driver or leaves a clean one far too
much, so its tight spot is the first lap rather than the last. Its speed traps sit on the flat
top of the climb, where the cars have landed from the crest, and on the one straight of the
descent, where the default eighths would fall on the slow climb or in the esses."""
import math

NODES = [
    (30, -50), (31, -25), (32, 0), (32, 25), (30, 50), (27, 75), (25, 95),
    (22, 117), (5, 126), (-12, 117), (-15, 98),  # the hairpin, about 13 m in radius
    (-10, 75), (-18, 52), (-35, 35), (-45, 12), (-40, -12), (-28, -35), (-35, -58), (-48, -80),
    (-45, -105), (-25, -122), (2, -125), (22, -110), (29, -80)]


def shape(th):
    return NODES[round(th * len(NODES) / (2 * math.pi)) % len(NODES)]


def height(x, z):
    # The ridge rises about 12 m from south to north, under 4 degrees on the road; a crest
    # across the east leg takes the cars light over its top; the forest floor climbs 14 m away
    # east and west of the road, so the road runs up a valley. The valley sides level off short
    # of the map's wall, so a car at the edge meets the wall and not a bank it could climb.
    rise = 6 + 6 * math.tanh(z / 90.0)
    east = math.exp(-((x - 30) ** 2) / (2 * 22.0 ** 2))
    crest = 4 * east * math.exp(-((z - 5) ** 2) / (2 * 15.0 ** 2))
    u = min(1.0, max(0.0, (abs(x) - 75) / 70.0))
    sides = 14 * u * u * (3 - 2 * u)
    return rise + crest + sides

# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Geometry of the germ hunt, shared by its generator and its preview (design points, y up).

The close-up mouth fills the screen: a row of big upper teeth hanging from the upper gum, a row
of lower teeth standing on the lower gum, a thin dark gap between them and the lips at the top
and bottom edges. The scene puts its targets on fixed candidate places; the teeth are laid out
so that every place lies on a tooth or on the gum next to it (stains A, plaque B standing on
its base, germs C standing on their feet).
"""

# Candidate places of the targets, entries 1 to 5 (the scene shuffles them).
PLACES_A = [(384, 645.83), (634.59, 568.91), (447.89, 769.58), (363.53, 415.58), (235.74, 512)]
PLACES_B = [(272.68, 691.7), (453.39, 571.9), (593.65, 700.69), (324.1, 362.75), (84.22, 387.2)]
PLACES_C = [(101.46, 636.8), (449.89, 452.1), (650.06, 662.75), (348.06, 562.92), (221.77, 782.56)]

# Upper teeth: (left x, right x, incisal edge y, gum zenith y, kind). The face is turned a
# little to the left, so the teeth on the right look a little wider.
UPPER = [
    (-45, 100, 574, 742, "premolar"),
    (100, 195, 566, 748, "canine"),
    (195, 300, 556, 724, "lateral"),
    (300, 418, 548, 736, "central"),
    (418, 548, 548, 738, "central"),
    (548, 660, 545, 726, "lateral"),
    (660, 765, 566, 750, "canine"),
    (765, 900, 576, 744, "premolar"),
]
# Lower teeth: (left x, right x, incisal edge y, gum zenith y, kind).
LOWER = [
    (-75, 20, 556, 394, "premolar"),
    (20, 115, 552, 392, "premolar"),
    (115, 210, 546, 384, "canine"),
    (210, 300, 538, 376, "lateral"),
    (300, 390, 530, 372, "central"),
    (390, 480, 530, 372, "central"),
    (480, 570, 536, 376, "lateral"),
    (570, 665, 546, 384, "canine"),
    (665, 760, 552, 392, "premolar"),
    (760, 860, 556, 394, "premolar"),
]

PAPILLA = 54  # how far the gum reaches down (up) between two teeth, from the zenith

# The lips' inner edges: y at the centre and at the screen's sides.
UPPER_LIP = (918, 872)
LOWER_LIP = (232, 280)

# Scene numbers the art must match.
COVER_WINDOW = (13, 42)  # the clear window, from the cover's centre
COVER_X_RANGE = (119, 645)  # the cover's x while it is dragged
WINDOW_R = 140  # radius of the cover's clear window
LENS_R = 134  # inner radius of the magnifier's rim (it overlaps the window's edge)
RIM_R = 164  # outer radius of the rim
AREA = 220  # side of "dumy_glass.png", the box that counts as seen through the lens

# Tool pictures: size and the points the scene relies on, in the picture's own space (origin
# at the lower left, y up).
TOOL1 = dict(size=(940, 1090), anchor=(0.93, 0.83), tip=(160, 180), tick=(881.12, 914.76))
TOOL2 = dict(size=(150, 290), tip=(0, 130))
TOOL3 = dict(size=(124, 260), held_anchor=(0.5, 0.3), tip=(0, 230))
TOOL4 = dict(size=(460, 1200), anchor=(0.18, 0.75), held_anchor=(0.16, 0.81), tip=(-65, 200),
             tick=(80.02, 1035.68))
LIGHT = (170, 190)  # "Tool3_light.png"
SPRAY = (230, 140)  # "UseTool_1_1.png", "UseTool_1_2.png"
TRAY = [(127.39, 171.19), (315.11, 215.99), (485.33, 216.49), (684.51, 124.14)]


def lip_y(edge, x):
    """y of a lip's inner edge at x: a gentle arc from the centre value to the side value."""
    mid, side = edge
    t = ((x - 384.0) / 384.0) ** 2
    return mid + (side - mid) * t


def surface(x, y):
    """What the close-up shows at a design point: "upper lip", "upper gum", "upper tooth",
    "gap", "lower tooth", "lower gum" or "lower lip" (the gum margins taken at the zeniths)."""
    if y >= lip_y(UPPER_LIP, x):
        return "upper lip"
    if y <= lip_y(LOWER_LIP, x):
        return "lower lip"
    up = next(t for t in UPPER if t[0] <= x < t[1])
    lo = next(t for t in LOWER if t[0] <= x < t[1])
    if y >= up[2]:
        return "upper gum" if y > up[3] else "upper tooth"
    if y <= lo[2]:
        return "lower gum" if y < lo[3] else "lower tooth"
    return "gap"


# Where each kind of target shows its middle, from its place: stains on their centre, plaque
# 45 above its base, germs 25 above their feet.
TARGET_MIDDLE = {"A": (0, 0), "B": (0, 45), "C": (0, 25)}


def check_places():
    """Every candidate place must put its target on a tooth or the gum, never in the dark gap
    between the rows or on a lip; returns the faults (empty when all is well)."""
    faults = []
    for key, places in (("A", PLACES_A), ("B", PLACES_B), ("C", PLACES_C)):
        dx, dy = TARGET_MIDDLE[key]
        for i, (x, y) in enumerate(places, start=1):
            for px, py in ((x, y), (x + dx, y + dy)):
                s = surface(px, py)
                if s in ("gap", "upper lip", "lower lip"):
                    faults.append("%s%d at (%g, %g): %s at (%g, %g)" % (key, i, x, y, s, px, py))
    return faults

"""The enemy file: 89 records of kind, world x and world y, in world order.

The world is 15,000 pixels of view travel long; the hero's feet are at
y 512, so a 32-pixel actor standing on the ground has y 480. Records 26, 38
and 39 circle about x 5200, 5500 and 5700, and records 58, 66 and 67 sway
about x 8800, 10800 and 11200: those six keep their places in the file.

The stretches, from gentle to hard:
  0-25     walkers, a few shooters, fleers, the first swallows and weights
  26-39    the bee garden: three circling bees among flower bushes and
           falling weights
  40-57    base-stealers dash in; more shooters and swallows
  58-67    the umpires' ground: swaying umpires, one standing in the way
  68-87    everything at once, closer together
  88       the golden cup at the far end, within reach of the bat

The end-to-end test walks this stage along tests/scroller_route.txt; after a
change here, make that route again with the build's scroller_route_finder
(see its header).
"""

WALKER, SHOOTER, GOAL, FLYER, DROPPER, CIRCLER, DASHER, PROP, PATROLLER, FLEER = range(1, 11)
GROUND = 480      # y of a 32-pixel actor standing on the ground
AIR = 436         # where the wavy flyers and the bees swing about
CUP_Y = 446       # the cup bobs about this height

ACTORS = [
    # 0-25: warming up.
    (WALKER, 700, GROUND),
    (PROP, 900, GROUND),
    (WALKER, 1100, GROUND),
    (WALKER, 1300, GROUND),
    (PROP, 1450, GROUND),
    (FLEER, 1600, GROUND),
    (WALKER, 1800, GROUND),
    (SHOOTER, 2000, GROUND),
    (WALKER, 2200, GROUND),
    (PROP, 2350, GROUND),
    (FLYER, 2500, AIR),
    (WALKER, 2650, GROUND),
    (SHOOTER, 2800, GROUND),
    (FLEER, 2950, GROUND),
    (WALKER, 3100, GROUND),
    (FLYER, 3250, AIR),
    (DROPPER, 3400, 120),
    (WALKER, 3550, GROUND),
    (PROP, 3650, GROUND),
    (SHOOTER, 3800, GROUND),
    (FLYER, 3950, AIR),
    (WALKER, 4100, GROUND),
    (DROPPER, 4250, 100),
    (FLEER, 4450, GROUND),
    (SHOOTER, 4650, GROUND),
    (WALKER, 4900, GROUND),
    # 26-39: the bee garden.
    (CIRCLER, 5200, AIR),          # 26: circles about x 5200
    (PROP, 5225, GROUND),
    (DROPPER, 5250, 60),
    (PROP, 5275, GROUND),
    (WALKER, 5300, GROUND),
    (PROP, 5325, GROUND),
    (DROPPER, 5350, 100),
    (PROP, 5375, GROUND),
    (FLYER, 5400, AIR),
    (PROP, 5425, GROUND),
    (DROPPER, 5450, 80),
    (PROP, 5475, GROUND),
    (CIRCLER, 5500, AIR),          # 38: circles about x 5500
    (CIRCLER, 5700, AIR),          # 39: circles about x 5700
    # 40-57: the base-stealers.
    (WALKER, 5900, GROUND),
    (DASHER, 6100, GROUND),
    (SHOOTER, 6250, GROUND),
    (FLYER, 6400, AIR),
    (PROP, 6500, GROUND),
    (DASHER, 6650, GROUND),
    (DROPPER, 6800, 90),
    (WALKER, 6900, GROUND),
    (SHOOTER, 7050, GROUND),
    (FLEER, 7200, GROUND),
    (FLYER, 7350, AIR),
    (DASHER, 7500, GROUND),
    (CIRCLER, 7650, AIR),          # bobs in place
    (WALKER, 7800, GROUND),
    (SHOOTER, 7950, GROUND),
    (DROPPER, 8100, 60),
    (FLYER, 8300, AIR),
    (DASHER, 8500, GROUND),
    # 58-67: the umpires' ground.
    (PATROLLER, 8800, GROUND),     # 58: sways about x 8800
    (SHOOTER, 9100, GROUND),
    (FLYER, 9300, AIR),
    (DASHER, 9500, GROUND),
    (PATROLLER, 9700, GROUND),     # stands still: jump him
    (DROPPER, 9900, 80),
    (CIRCLER, 10100, AIR),         # bobs in place
    (FLEER, 10400, GROUND),
    (PATROLLER, 10800, GROUND),    # 66: sways about x 10800
    (PATROLLER, 11200, GROUND),    # 67: sways about x 11200
    # 68-87: the last stretch.
    (SHOOTER, 11450, GROUND),
    (DASHER, 11600, GROUND),
    (FLYER, 11750, AIR),
    (SHOOTER, 11900, GROUND),
    (DROPPER, 12050, 70),
    (DASHER, 12200, GROUND),
    (CIRCLER, 12350, AIR),
    (FLYER, 12500, AIR),
    (SHOOTER, 12650, GROUND),
    (DASHER, 12800, GROUND),
    (FLEER, 12950, GROUND),
    (DROPPER, 13100, 90),
    (FLYER, 13250, AIR),
    (SHOOTER, 13400, GROUND),
    (DASHER, 13550, GROUND),
    (CIRCLER, 13700, AIR),
    (FLYER, 13850, AIR),
    (DROPPER, 14000, 60),
    (DASHER, 14200, GROUND),
    (SHOOTER, 14500, GROUND),
    # 88: the goal. The view stops at 15000, so the hero's bat reaches world
    # x 15288 at most; at 15270 the bat can strike the cup while the cup
    # itself stays out of the hero's way (only its shots reach him).
    (GOAL, 15270, CUP_Y),
]

FIXED = {26: (CIRCLER, 5200), 38: (CIRCLER, 5500), 39: (CIRCLER, 5700),
         58: (PATROLLER, 8800), 66: (PATROLLER, 10800), 67: (PATROLLER, 11200)}


def write(path):
    assert len(ACTORS) == 89
    for i, (kind, centre) in FIXED.items():
        assert ACTORS[i][0] == kind and ACTORS[i][1] == centre, i
    xs = [x for _, x, _ in ACTORS]
    assert xs == sorted(xs)
    lines = [f"{kind},{x},{y}" for kind, x, y in ACTORS]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")

"""Tables of days for the tests: ordinary days, extremes and the points where a formula's base
or range changes, each observation a short decimal (at most six significant digits), as
text for the programs' --csv mode and as numbers for the module."""
from __future__ import annotations

import random

# The points where a formula changes: Ta = -17.8 (the base of the net radiation), the wet-bulb
# bounds -17.78, 0 and 65.56, the zeros of the delta and saturation bases near -109.35 and
# -109.38, the zero of the saturation correction at -26.67.
BOUNDARIES = ("-17.8", "-17.78", "-17.79", "-17.77", "0", "65.56", "65.55", "65.57", "-109.35", "-109.35",
              "-109.377", "-26.6667", "-109.4", "-110", "-112", "-124.4")


def _decimal(rng: random.Random, low: float, high: float, decimals: int) -> str:
    scale = 10 ** decimals
    value = rng.randint(round(low * scale), round(high * scale)) / scale
    return f"{value:.{decimals}f}"


def _extreme(rng: random.Random) -> str:
    sign = rng.choice(("", "-"))
    choice = rng.randrange(8)
    if choice == 0:
        return f"{sign}{rng.randint(1, 999999)}E{rng.randint(20, 40)}"  # up to beyond the Single range
    if choice == 1:
        return f"{sign}3.4028{rng.randint(0, 9)}E38"
    if choice == 2:
        return f"{sign}{rng.randint(1, 9999)}E-{rng.randint(30, 49)}"  # down to the subnormals
    if choice == 3:
        return f"{sign}0"
    if choice == 4:
        return f"{sign}{rng.randint(1, 99999)}.{rng.randint(0, 9)}"
    if choice == 5:
        return f"{sign}1E{rng.randint(5, 12)}"
    if choice == 6:
        return f"{sign}{rng.randint(100, 2000)}"
    return f"{sign}{rng.randint(1, 999)}E{rng.randint(1, 19)}"


def day(rng: random.Random, wet_bulb: bool, odd_share: float = 0.1) -> list[str]:
    """One day's five observation texts: Qs, Ta, Td or Tw, vp, p."""
    ta = rng.uniform(-30, 45)
    depression = rng.uniform(0, 15 if wet_bulb else 25)
    fields = [_decimal(rng, 0, 40, 3), f"{ta:.3f}", f"{ta - depression:.3f}", _decimal(rng, 0, 900, 2),
              _decimal(rng, 850, 1080, 2)]
    for i in range(5):
        if rng.random() < odd_share:
            fields[i] = _extreme(rng) if rng.random() < 0.6 else rng.choice(BOUNDARIES)
    if rng.random() < 1 / 16:
        fields[2] = fields[1]  # no saturation deficit
    return fields


def days(seed: int, count: int, wet_bulb: bool, odd_share: float = 0.1) -> list[list[str]]:
    rng = random.Random(seed)
    return [day(rng, wet_bulb, odd_share) for _ in range(count)]

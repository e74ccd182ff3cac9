"""Plausible days for the Python benchmarks, drawn as bench/batch/make_table.py draws them:
Qs 1..32 MJ/(m2*d), Ta -10..40 degC, Td 0.5..15 below Ta, vp 20..400 km/d, p 960..1040 mb;
the wet bulb Tw anywhere between Td and Ta."""
import numpy as np

from float64_formulas import FORMULAS, dewpoint_formulas, wetbulb_formulas


# The ranges of Qs, Ta, Ta - Td, vp, p.
RANGES = ((1.0, 32.0), (-10.0, 40.0), (0.5, 15.0), (20.0, 400.0), (960.0, 1040.0))


def _draw(shape, seed, dtype, program):
    rng = np.random.default_rng(seed)
    Qs, Ta, depression, vp, p = (rng.uniform(low, high, shape) for low, high in RANGES)
    Td = Ta - depression
    humidity = Td if program == "dewpoint" else Td + (Ta - Td) * rng.uniform(0.0, 1.0, shape)
    return tuple(column.astype(dtype, copy=False) for column in (Qs, Ta, humidity, vp, p))


def dewpoint_days(shape, seed=20261224, dtype=np.float64):
    """Qs, Ta, Td, vp, p of `shape` days."""
    return _draw(shape, seed, dtype, "dewpoint")


def wetbulb_days(shape, seed=20261224, dtype=np.float64):
    """Qs, Ta, Tw, vp, p of `shape` days."""
    return _draw(shape, seed, dtype, "wetbulb")


def stacked_dewpoint_days_float32(shape, seed):
    """Qs, Ta, Td, vp, p of `shape` days stacked in one float32 array, drawn in float32 in
    place (a third of the time of drawing doubles and converting them)."""
    rng = np.random.default_rng(seed)
    days = np.empty((len(RANGES),) + tuple(shape), dtype=np.float32)
    for column, (low, high) in zip(days, RANGES):
        rng.random(column.shape, dtype=np.float32, out=column)
        column *= np.float32(high - low)
        column += np.float32(low)
    np.subtract(days[1], days[2], out=days[2])  # Td = Ta - depression
    return days


DAYS = {"dewpoint": dewpoint_days, "wetbulb": wetbulb_days}

__all__ = ["DAYS", "FORMULAS", "dewpoint_days", "dewpoint_formulas", "stacked_dewpoint_days_float32", "wetbulb_days",
           "wetbulb_formulas"]

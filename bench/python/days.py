"""Plausible days for the Python benchmarks, drawn as bench/batch/make_table.py draws them:
Qs 1..32 MJ/(m2*d), Ta -10..40 degC, Td 0.5..15 below Ta, vp 20..400 km/d, p 960..1040 mb;
the wet bulb Tw anywhere between Td and Ta."""
import numpy as np

from float64_formulas import FORMULAS, dewpoint_formulas, wetbulb_formulas


def _draw(shape, seed, dtype, program):
    rng = np.random.default_rng(seed)
    Ta = rng.uniform(-10.0, 40.0, shape)
    Qs = rng.uniform(1.0, 32.0, shape)
    Td = Ta - rng.uniform(0.5, 15.0, shape)
    humidity = Td if program == "dewpoint" else Td + (Ta - Td) * rng.uniform(0.0, 1.0, shape)
    columns = (Qs, Ta, humidity, rng.uniform(20.0, 400.0, shape), rng.uniform(960.0, 1040.0, shape))
    return tuple(column.astype(dtype, copy=False) for column in columns)


def dewpoint_days(shape, seed=20261224, dtype=np.float64):
    """Qs, Ta, Td, vp, p of `shape` days."""
    return _draw(shape, seed, dtype, "dewpoint")


def wetbulb_days(shape, seed=20261224, dtype=np.float64):
    """Qs, Ta, Tw, vp, p of `shape` days."""
    return _draw(shape, seed, dtype, "wetbulb")


DAYS = {"dewpoint": dewpoint_days, "wetbulb": wetbulb_days}

__all__ = ["DAYS", "FORMULAS", "dewpoint_days", "dewpoint_formulas", "wetbulb_days", "wetbulb_formulas"]

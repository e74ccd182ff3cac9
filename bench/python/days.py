"""Plausible days for the Python benchmarks, drawn as bench/batch/make_table.py draws them:
Qs 1..32 MJ/(m2*d), Ta -10..40 degC, Td 0.5..15 below Ta, vp 20..400 km/d, p 960..1040 mb."""
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "batch"))
from pandas_pipeline import dewpoint_formulas  # noqa: E402  (the float64 formulas compared with)


def dewpoint_days(shape, seed=20261224, dtype=np.float64):
    """Qs, Ta, Td, vp, p of `shape` days."""
    rng = np.random.default_rng(seed)
    Ta = rng.uniform(-10.0, 40.0, shape)
    columns = (rng.uniform(1.0, 32.0, shape), Ta, Ta - rng.uniform(0.5, 15.0, shape), rng.uniform(20.0, 400.0, shape),
               rng.uniform(960.0, 1040.0, shape))
    return tuple(column.astype(dtype, copy=False) for column in columns)


__all__ = ["dewpoint_days", "dewpoint_formulas"]

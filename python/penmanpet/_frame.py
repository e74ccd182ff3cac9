"""pandas: a DataFrame of days in, the same rows out with the result columns added."""
from __future__ import annotations

from typing import Any

import numpy as np

from ._programs import Program
from ._result import compute


def match_columns(program: Program, labels: list[Any], what: str) -> list[Any]:
    """The labels holding the five observations, matched as the table mode matches its header:
    without regard to case or to blanks around the name. `what` names the container in
    messages ("the DataFrame has", "the Dataset has")."""
    wanted = {name.lower(): name for name in program.observation_names}
    found: dict[str, list[Any]] = {name: [] for name in program.observation_names}
    for label in labels:
        if isinstance(label, str) and label.strip().lower() in wanted:
            found[wanted[label.strip().lower()]].append(label)
    expected = ", ".join(program.observation_names)
    for name, matches in found.items():
        if not matches:
            have = ", ".join(repr(label) for label in labels) or "none"
            raise KeyError(f"{program.caller}: {what} no {name} for {program.name} "
                           f"(it needs {expected}; it has {have})")
        if len(matches) > 1:
            raise KeyError(f"{program.caller}: {what} {name} twice: "
                           f"{' and '.join(repr(label) for label in matches)} (it needs each of {expected} once)")
    return [found[name][0] for name in program.observation_names]


def _column_values(series: Any) -> Any:
    """A column's numbers: float32 and float64 as they are, pandas' nullable numbers as float64
    with NA as NaN; anything else goes through the checks of the array form."""
    dtype = series.dtype
    if isinstance(dtype, np.dtype):
        return series.to_numpy()
    if getattr(dtype, "kind", "") in ("i", "u", "f"):
        return series.to_numpy(dtype=np.float64, na_value=np.nan)
    return series.to_numpy(dtype=object)


def compute_frame(program: Program, frame: Any, threads: int) -> Any:
    labels = match_columns(program, list(frame.columns), "the DataFrame has")
    values = [_column_values(frame[label]) for label in labels]
    result = compute(program, values, threads)
    out = frame.copy(deep=False)
    for name in program.result_names:
        out[name] = result[name]
    out["error"] = result.error
    out["error_code"] = result.code
    out["error_location"] = result.location
    return out


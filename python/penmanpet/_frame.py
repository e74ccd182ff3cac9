"""pandas: a DataFrame of days in, the same rows out with the result columns added."""
from __future__ import annotations

from typing import Any

import numpy as np

from . import _native
from ._programs import Program
from ._result import Result, compute


# The columns a call adds besides the results.
OUTCOME_COLUMNS = ("error", "reason", "error_code", "error_location")


def match_columns(program: Program, labels: list[Any], what: str) -> list[Any]:
    """The labels holding the five observations, matched as the table mode matches its header
    (the C interface's rule: without regard to case or to the blanks and tabs around the
    name). `what` names the container in messages ("the DataFrame has", "the Dataset has")."""
    names = program.observation_names
    found: dict[str, list[Any]] = {name: [] for name in names}
    for label in labels:
        if isinstance(label, str):
            index = _native.observation_index(program.code, label)
            if index >= 0:
                found[names[index]].append(label)
    expected = ", ".join(names)
    for name, matches in found.items():
        if not matches:
            have = ", ".join(repr(label) for label in labels) or "none"
            raise KeyError(f"{program.caller}: {what} no {name} for {program.name} "
                           f"(it needs {expected}; it has {have}){_other_program(program, labels, name)}")
        if len(matches) > 1:
            raise KeyError(f"{program.caller}: {what} {name} twice: "
                           f"{' and '.join(repr(label) for label in matches)} (it needs each of {expected} once)")
    _refuse_result_columns(program, labels, what)
    return [found[name][0] for name in names]


def _other_program(program: Program, labels: list[Any], missing: str) -> str:
    """When the humidity is missing and the labels name the other program's: which it is."""
    if missing != program.observation_names[2]:
        return ""
    other = _native.WETBULB if program.code == _native.DEWPOINT else _native.DEWPOINT
    facts = _native.program_facts(other)
    for label in labels:
        if isinstance(label, str) and _native.observation_index(other, label) == 2:
            humidity = facts["observations"][2]
            function = "penmanpet." + facts["name"].removeprefix("pet_")
            return (f"; it has {label!r}, the {humidity['long_name']}, which {facts['name']} takes: "
                    f"call {function}")
    return ""


def _refuse_result_columns(program: Program, labels: list[Any], what: str) -> None:
    """An input that already holds a result column would have it overwritten: refused."""
    taken = set(program.result_names) | set(OUTCOME_COLUMNS)
    clash = [label for label in labels if isinstance(label, str) and label in taken]
    if clash:
        raise ValueError(f"{program.caller}: {what} the result column{'s' if len(clash) > 1 else ''} "
                         f"{', '.join(map(repr, clash))} already; drop or rename "
                         f"{'them' if len(clash) > 1 else 'it'} first (the call adds "
                         f"{', '.join(program.result_names + OUTCOME_COLUMNS)})")


def _column_values(series: Any) -> Any:
    """A column's numbers: float32 and float64 as they are, pandas' nullable numbers as float64
    with NA as NaN; anything else goes through the checks of the array form."""
    dtype = series.dtype
    if isinstance(dtype, np.dtype):
        return series.to_numpy()
    if getattr(dtype, "kind", "") in ("i", "u", "f"):
        return series.to_numpy(dtype=np.float64, na_value=np.nan)
    return series.to_numpy(dtype=object)


def result_columns(program: Program, result: Result) -> dict[str, Any]:
    """The columns a call adds: the results, the error text and reason, its code and location."""
    columns = {name: result[name] for name in program.result_names}
    columns.update(error=result.error, reason=result.reason, error_code=result.code, error_location=result.location)
    # Copies: the Result's arrays are read-only, a DataFrame's columns are the user's to change.
    return {name: np.array(column, copy=True) for name, column in columns.items()}


def compute_frame(program: Program, frame: Any, threads: int, na: list[float]) -> tuple[Any, str]:
    """The DataFrame with the result columns added, and the hints."""
    labels = match_columns(program, list(frame.columns), "the DataFrame has")
    values = [_column_values(frame[label]) for label in labels]
    result = compute(program, values, threads, na)
    out = frame.copy(deep=False)
    for name, column in result_columns(program, result).items():
        out[name] = column
    return out, result.hints


def series_frame(program: Program, index: Any, result: Result) -> Any:
    """The results of Series as a DataFrame on their index."""
    import pandas as pd

    return pd.DataFrame(result_columns(program, result), index=index)


"""xarray: a Dataset (or five DataArrays) in, a Dataset out with the results, their units and
long names; Dask-backed variables stay lazy and keep their chunks."""
from __future__ import annotations

from typing import Any, Sequence

import numpy as np

from . import _native
from ._frame import match_columns
from ._programs import DEWPOINT, WETBULB, Outcome, Program
from ._result import compute, outcome_texts
from ._units import STANDARD_NAMES, UDUNITS, in_program_units

_PROGRAMS = {DEWPOINT.code: DEWPOINT, WETBULB.code: WETBULB}


def _outcome_flags(program: Program) -> tuple[np.ndarray, str]:
    """The values and meanings of the `outcome` variable: 0 ok, 1 fault, 2 out of range (the
    wet bulb only), 3 + k observation k missing."""
    values = [0, 1] + ([2] if program is WETBULB else []) + [3 + k for k in range(len(program.observations))]
    meanings = ["ok", "fault"] + (["wet_bulb_out_of_range"] if program is WETBULB else []) + [
        f"{name}_missing" for name in program.observation_names]
    return np.array(values, dtype=np.int8), " ".join(meanings)


def _block(*arrays: np.ndarray, program: int, threads: int, na: list[float],
           hints: list[str] | None) -> tuple[np.ndarray, ...]:
    """One block (a chunk, or the whole of in-memory variables): the results, then the outcome
    flag, the code, the location and the reason; `hints` (in memory only) gets the hints.
    Module-level, so that Dask ships it to other processes."""
    described = _PROGRAMS[program]
    result = compute(described, arrays, threads, na)
    if hints is not None:
        hints.append(result.hints)
    outcomes = result._outcomes
    kind = outcomes[:, 0]
    flag = np.where(kind == Outcome.MISSING, 3 + outcomes[:, 3], kind).astype(np.int8)
    shape = result.shape
    reasons = outcome_texts(described, outcomes, _native.outcome_reasons)
    return tuple(np.array(result[name]).reshape(shape) for name in described.result_names) + (
        flag.reshape(shape), outcomes[:, 1].astype(np.int8).reshape(shape),
        outcomes[:, 2].astype(np.int16).reshape(shape), reasons.reshape(shape))


def positional_arrays(program: Program, values: Sequence[Any]) -> list[Any]:
    """Raw arrays (Dask's among them) as DataArrays that xarray broadcasts as NumPy does: by
    position from the right, the dimensions named dim_0, dim_1, ... of the broadcast shape."""
    try:
        import xarray as xr
    except ImportError:
        raise TypeError(f"{program.caller}: a dask array stays lazy through xarray, which is not installed; "
                        "install it, or give the computed array (.compute())") from None
    arrays = [value if hasattr(value, "ndim") else np.asarray(value) for value in values]
    most = max(array.ndim for array in arrays)
    return [xr.DataArray(array, dims=[f"dim_{most - array.ndim + i}" for i in range(array.ndim)])
            for array in arrays]


def _is_dask(variable: Any) -> bool:
    return getattr(variable, "chunks", None) is not None


def compute_dataset(program: Program, data: Any, arrays: Sequence[Any] | None, threads: int | None,
                    na: list[float]) -> tuple[Any, str]:
    """`data` a Dataset whose variables hold the observations (arrays None), or None with the
    five DataArrays in `arrays`. Returns the Dataset and the hints ("" on Dask: the hints
    would need the whole computation at once)."""
    import xarray as xr

    if arrays is None:
        names = match_columns(program, list(data.data_vars), "the Dataset has")
        inputs = [data[name] for name in names]
    else:
        inputs = list(arrays)
    inputs = [in_program_units(program, k, variable) for k, variable in enumerate(inputs)]
    lazy = any(_is_dask(variable) for variable in inputs)
    # On Dask, each block is one task on one thread; Dask spreads the blocks over its workers.
    block_threads = threads if threads is not None else (1 if lazy else 0)
    hints: list[str] | None = None if lazy else []
    count = len(program.results)
    outputs = xr.apply_ufunc(
        _block, *inputs,
        kwargs={"program": program.code, "threads": block_threads, "na": na, "hints": hints},
        output_core_dims=[[]] * (count + 4),
        dask="parallelized",
        output_dtypes=[np.float32] * count + [np.int8, np.int8, np.int16, object],
        keep_attrs=False,
    )
    variables = {}
    for quantity, output in zip(program.results, outputs[:count]):
        output.attrs = {"units": UDUNITS.get(quantity.unit, quantity.unit), "long_name": quantity.long_name}
        if quantity.name in STANDARD_NAMES:
            output.attrs["standard_name"] = STANDARD_NAMES[quantity.name]
        variables[quantity.name] = output
    flags, meanings = _outcome_flags(program)
    outcome, code, location, reason = outputs[count:]
    outcome.attrs = {"long_name": f"outcome of the day in {program.name}", "flag_values": flags,
                     "flag_meanings": meanings}
    code.attrs = {"long_name": "code of the error line (5, 6 or 11; 0 for none)", "units": "1"}
    location.attrs = {"long_name": "location number (pgm-ctr) of the error line, 0 for none", "units": "1"}
    reason.attrs = {"long_name": "reason of the fault: what in the observations caused it (\"\" for none)"}
    variables.update(outcome=outcome, error_code=code, error_location=location, reason=reason)
    # No time stamp: the same inputs give the same Dataset, lazily or at once.
    history = f"penmanpet {_native.version()} ({program.name}): {', '.join(variables)} added"
    if arrays is None:
        out = data.copy(deep=False)
        for name, variable in variables.items():
            out[name] = variable
        previous = data.attrs.get("history")
        out.attrs = {**data.attrs, "history": f"{previous}\n{history}" if previous else history}
    else:
        out = xr.Dataset(variables)
        out.attrs = {"source": f"penmanpet {_native.version()} ({program.name})", "history": history}
    return out, "".join(hints or [])

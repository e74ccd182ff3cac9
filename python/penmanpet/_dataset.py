"""xarray: a Dataset (or five DataArrays) in, a Dataset out with the results, their units and
long names; Dask-backed variables stay lazy and keep their chunks."""
from __future__ import annotations

from typing import Any, Sequence

import numpy as np

from . import _native
from ._frame import match_columns
from ._programs import DEWPOINT, WETBULB, Outcome, Program
from ._result import compute

_PROGRAMS = {DEWPOINT.code: DEWPOINT, WETBULB.code: WETBULB}


def _outcome_flags(program: Program) -> tuple[np.ndarray, str]:
    """The values and meanings of the `outcome` variable: 0 ok, 1 fault, 2 out of range (the
    wet bulb only), 3 + k observation k missing."""
    values = [0, 1] + ([2] if program is WETBULB else []) + [3 + k for k in range(len(program.observations))]
    meanings = ["ok", "fault"] + (["wet_bulb_out_of_range"] if program is WETBULB else []) + [
        f"{name}_missing" for name in program.observation_names]
    return np.array(values, dtype=np.int8), " ".join(meanings)


def _block(*arrays: np.ndarray, program: int, threads: int) -> tuple[np.ndarray, ...]:
    """One block (a chunk, or the whole of in-memory variables): the results, then the outcome
    flag, the code and the location. Module-level, so that Dask ships it to other processes."""
    described = _PROGRAMS[program]
    result = compute(described, arrays, threads)
    outcomes = result._outcomes
    kind = outcomes[:, 0]
    flag = np.where(kind == Outcome.MISSING, 3 + outcomes[:, 3], kind).astype(np.int8)
    shape = result.shape
    return tuple(np.asarray(result[name]).reshape(shape) for name in described.result_names) + (
        flag.reshape(shape), outcomes[:, 1].astype(np.int8).reshape(shape),
        outcomes[:, 2].astype(np.int16).reshape(shape))


def _is_dask(variable: Any) -> bool:
    return getattr(variable, "chunks", None) is not None


def compute_dataset(program: Program, data: Any, arrays: Sequence[Any] | None, threads: int | None) -> Any:
    """`data` a Dataset whose variables hold the observations (arrays None), or None with the
    five DataArrays in `arrays`."""
    import xarray as xr

    if arrays is None:
        names = match_columns(program, list(data.data_vars), "the Dataset has")
        inputs = [data[name] for name in names]
    else:
        inputs = list(arrays)
    lazy = any(_is_dask(variable) for variable in inputs)
    # On Dask, each block is one task on one thread; Dask spreads the blocks over its workers.
    block_threads = threads if threads is not None else (1 if lazy else 0)
    count = len(program.results)
    outputs = xr.apply_ufunc(
        _block, *inputs,
        kwargs={"program": program.code, "threads": block_threads},
        output_core_dims=[[]] * (count + 3),
        dask="parallelized",
        output_dtypes=[np.float32] * count + [np.int8, np.int8, np.int16],
        keep_attrs=False,
    )
    variables = {}
    for quantity, output in zip(program.results, outputs[:count]):
        output.attrs = {"units": quantity.unit, "long_name": quantity.long_name}
        variables[quantity.name] = output
    flags, meanings = _outcome_flags(program)
    outcome, code, location = outputs[count:]
    outcome.attrs = {"long_name": f"outcome of the day in {program.name}", "flag_values": flags,
                     "flag_meanings": meanings}
    code.attrs = {"long_name": "code of the error line (5, 6 or 11; 0 for none)", "units": "1"}
    location.attrs = {"long_name": "location number (pgm-ctr) of the error line, 0 for none", "units": "1"}
    variables.update(outcome=outcome, error_code=code, error_location=location)
    if arrays is None:
        out = data.copy(deep=False)
        for name, variable in variables.items():
            out[name] = variable
        return out
    out = xr.Dataset(variables)
    out.attrs = {"source": f"penmanpet {_native.version()} ({program.name})"}
    return out

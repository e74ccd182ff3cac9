"""penmanpet: the Penman potential evapotranspiration of many days, with the digits of the
console programs pet_dewpoint and pet_wetbulb.

Each day (each element of the broadcast arrays, each row of a DataFrame, each cell-day of a
Dataset) is computed as the dialogue computes one typed day: the five observations stored as
single-precision values (float32 exactly, float64 rounded once to the nearest float32), the
program's chain of formulas in 80-bit extended arithmetic, the results as float32. A day the
dialogue would end with an error line or the wet-bulb range message gets that outcome instead
of results; a NaN observation makes the day "missing". A bad day is never an exception; bad
arguments (shapes, types, names) are.

    dewpoint(Qs, Ta, Td, vp, p)   humidity as the dew point Td
    wetbulb(Qs, Ta, Tw, vp, p)    humidity as the wet-bulb temperature Tw
    number_text(x)                the dialogue's seven-digit text of a value

The observations: insolation Qs in MJ/(m2*d), air temperature Ta in degC, the dew point Td or
the wet-bulb temperature Tw in degC, the wind run at 150 cm vp in km/d, the pressure p in mb.

Each function takes array-likes (a `Result` back), a pandas DataFrame (the DataFrame back with
the result columns added), or an xarray Dataset or five DataArrays (a Dataset back, lazy on
Dask). Large inputs are split over all processors with the GIL released (``threads=``).
"""
from __future__ import annotations

import sys
import warnings
from typing import TYPE_CHECKING, Any, overload

import numpy as np
from numpy.typing import ArrayLike

try:
    from . import _native
except ImportError as error:  # the source folder, not an install or a build's staged package
    raise ImportError(f"penmanpet: its compiled module _native is missing beside {__file__} ({error}); "
                      "install the package (pip install --no-build-isolation ./python) or put a build's "
                      "staged package first on the path (PYTHONPATH=BUILD/python)") from error
from ._observations import missing_codes, thread_count
from ._programs import DEWPOINT, WETBULB, Outcome, Program, Quantity, StationDataWarning
from ._result import Result, compute

if TYPE_CHECKING:
    import pandas
    import xarray

__version__ = _native.version()

__all__ = ["dewpoint", "wetbulb", "number_text", "Result", "Outcome", "Program", "Quantity", "DEWPOINT",
           "WETBULB", "StationDataWarning", "__version__"]


def _is_instance(value: Any, module: str, name: str) -> bool:
    """isinstance without importing pandas or xarray when the caller has not."""
    loaded = sys.modules.get(module)
    return loaded is not None and isinstance(value, getattr(loaded, name))


def _warn(hints: str) -> None:
    """The hints of a call, one warning; the warning points at the caller of dewpoint/wetbulb."""
    if hints:
        warnings.warn(hints.rstrip("\n"), StationDataWarning, stacklevel=4)


def _run(program: Program, first: Any, rest: tuple[Any, ...], threads: Any, na: Any) -> Any:
    count = None if threads is None else thread_count(threads, program.caller)
    everywhere = 0 if count is None else count  # the default outside Dask: every processor
    codes = missing_codes(na, program.caller)
    given = sum(value is not None for value in rest)
    if _is_instance(first, "pandas", "DataFrame") or _is_instance(first, "xarray", "Dataset"):
        if given:
            raise TypeError(f"{program.caller}: a {type(first).__name__} holds all five observations; "
                            "give it alone")
        from . import _dataset, _frame

        if _is_instance(first, "pandas", "DataFrame"):
            frame, hints = _frame.compute_frame(program, first, everywhere, codes)
            _warn(hints)
            return frame
        dataset, hints = _dataset.compute_dataset(program, first, None, count, codes)
        _warn(hints)
        return dataset
    values = (first,) + rest
    if given != 4:
        missing = [name for name, value in zip(program.observation_names, values) if value is None]
        raise TypeError(f"{program.caller}: {', '.join(missing)} not given (it needs "
                        f"{', '.join(program.observation_names)}, or one DataFrame or Dataset)")
    if any(_is_instance(value, "dask.array", "Array") for value in values):
        from . import _dataset

        # Lazy as it came: a Dataset of Dask arrays (no hints: they would compute it all).
        dataset, _ = _dataset.compute_dataset(program, None, _dataset.positional_arrays(program, values), count,
                                              codes)
        return dataset
    if any(_is_instance(value, "xarray", "DataArray") for value in values):
        from . import _dataset

        dataset, hints = _dataset.compute_dataset(program, None, values, count, codes)
        _warn(hints)
        return dataset
    result = compute(program, values, everywhere, codes)
    _warn(result.hints)
    series = [value for value in values if _is_instance(value, "pandas", "Series")]
    if series:
        from . import _frame

        return _frame.series_frame(program, series[0].index, result)
    return result


@overload
def dewpoint(Qs: pandas.DataFrame, *, threads: int | None = None, na: Any = None) -> pandas.DataFrame: ...
@overload
def dewpoint(Qs: xarray.Dataset, *, threads: int | None = None, na: Any = None) -> xarray.Dataset: ...
@overload
def dewpoint(Qs: xarray.DataArray, Ta: Any, Td: Any, vp: Any, p: Any, *,
             threads: int | None = None, na: Any = None) -> xarray.Dataset: ...
@overload
def dewpoint(Qs: ArrayLike, Ta: ArrayLike, Td: ArrayLike, vp: ArrayLike, p: ArrayLike, *,
             threads: int | None = None, na: Any = None) -> Result: ...


def dewpoint(Qs: Any, Ta: Any = None, Td: Any = None, vp: Any = None, p: Any = None, *,
             threads: int | None = None, na: Any = None) -> Any:
    """The days of pet_dewpoint: humidity observed as the dew point Td.

    dewpoint(Qs, Ta, Td, vp, p) -> Result
        Five array-likes of numbers (float32, float64 or integers; scalars, lists, arrays of
        any shape that broadcast together). The result holds Qn, delta_ratio, gamma_ratio,
        es_Ta, e, Ea, E and PET as float32 arrays of the broadcast shape, and each day's
        outcome (ok, kind, code, location, error, reason). A masked array's masked elements
        are missing; a dask array gives a lazy Dataset.
    dewpoint(frame) -> DataFrame
        A pandas DataFrame with columns Qs, Ta, Td, vp and p, matched without regard to case
        or blanks around the names (other columns pass through). Returns a new DataFrame:
        the same rows and columns, then the result columns, "error" (the table mode's text,
        "" for a day with results), "reason" (what caused a fault), "error_code" and
        "error_location". A frame that holds one of these columns already is refused.
    dewpoint(dataset) or dewpoint(Qs, Ta, Td, vp, p) with xarray DataArrays -> Dataset
        The variables matched by name as for a DataFrame. Returns the Dataset with the result
        variables (units and long_name attributes), "outcome" (flag_values/flag_meanings:
        ok, fault, Qs_missing ... p_missing), "error_code" and "error_location". On Dask
        arrays the result is lazy, chunked as the inputs; it runs on a dask.distributed
        cluster as it is.

    Units: Qs MJ/(m2*d), Ta and Td degC, vp (wind run at 150 cm) km/d, p mb.

    threads: how many threads share the days (0: one per processor the process may run on;
        1: the calling thread). By default all of them for arrays and DataFrames, one per
        Dask task for lazy Datasets (Dask runs the chunks side by side).
    na: missing-value codes, a number or a list (-9999, [-9999, -999.9]): an observation
        stored as the same float32 as a code is missing, as a NaN or a masked element is.

    Each call warns once (StationDataWarning) with the hints the table mode's summary gives
    for the same observations: a usual missing-value code computed as a value, or values that
    look like a slip of unit. A Result holds them as ``hints``; lazy Datasets give none.
    Units: an xarray variable whose ``units`` attribute names another unit of its quantity
    (K, kPa, Pa, m s-1, W m-2) is converted, one of no such quantity refused; the results
    carry UDUNITS units (mm d-1, hPa). Series give a DataFrame on their index.

    Raises TypeError or ValueError (saying which observation and why) for arguments that are
    not numbers, shapes that do not broadcast, or a DataFrame or Dataset that lacks a column
    or holds one twice. A day that cannot be computed is never an exception: its results are
    NaN and its outcome says why.

    >>> r = dewpoint(20, 25, 15, 150, 1000)
    >>> number_text(r.PET)
    ' 4.722873 '
    """
    return _run(DEWPOINT, Qs, (Ta, Td, vp, p), threads, na)


@overload
def wetbulb(Qs: pandas.DataFrame, *, threads: int | None = None, na: Any = None) -> pandas.DataFrame: ...
@overload
def wetbulb(Qs: xarray.Dataset, *, threads: int | None = None, na: Any = None) -> xarray.Dataset: ...
@overload
def wetbulb(Qs: xarray.DataArray, Ta: Any, Tw: Any, vp: Any, p: Any, *,
            threads: int | None = None, na: Any = None) -> xarray.Dataset: ...
@overload
def wetbulb(Qs: ArrayLike, Ta: ArrayLike, Tw: ArrayLike, vp: ArrayLike, p: ArrayLike, *,
            threads: int | None = None, na: Any = None) -> Result: ...


def wetbulb(Qs: Any, Ta: Any = None, Tw: Any = None, vp: Any = None, p: Any = None, *,
            threads: int | None = None, na: Any = None) -> Any:
    """The days of pet_wetbulb: humidity observed as the wet-bulb temperature Tw.

    The same forms and arguments as `dewpoint`, with Tw for Td. The results: Qn, delta_ratio,
    gamma_ratio, es_Ta, es_Tw (the saturation pressure at the wet-bulb temperature), e, Ea, E
    and PET. A wet-bulb temperature outside the psychrometric formula's two ranges is the
    outcome OUT_OF_RANGE ("wet bulb temp. out of range"; the Dataset's outcome value 2).

    >>> r = wetbulb(5, 2, -1, 100, 1010)
    >>> number_text(r.PET)
    ' .78124 '
    """
    return _run(WETBULB, Qs, (Ta, Tw, vp, p), threads, na)


_TEXT_FORMS = {"dialogue": _native.TEXT_DIALOGUE, "table": _native.TEXT_TABLE, "shortest": _native.TEXT_SHORTEST}


def number_text(value: ArrayLike, form: str = "dialogue") -> Any:
    """The text of a single-precision value: a str for a scalar, an object array of str for
    an array (of the same shape).

    form: "dialogue" (the default): the dialogue's seven-digit text with its blanks
          (" 5.942238 ", "-1.02 ", " 5.529315E-2 ");
          "table": the same without the blanks, as the table mode writes it ("5.942238");
          "shortest": the shortest decimal that reads back to the same float32 ("0.74086636").
    A float64 is first rounded to the nearest float32; a value that is not finite is "inf",
    "-inf" or "nan".

    >>> number_text(np.float32(0.74086636))
    ' .7408664 '
    """
    if form not in _TEXT_FORMS:
        raise ValueError(f"penmanpet.number_text: form must be one of {', '.join(map(repr, _TEXT_FORMS))}, "
                         f"not {form!r}")
    array = np.asarray(value)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"penmanpet.number_text: {array.dtype} values are not numbers")
    with np.errstate(over="ignore"):
        singles = array.astype(np.float32)
    if singles.ndim == 0:
        return _native.number_text(float(singles), _TEXT_FORMS[form])
    texts = np.empty(singles.shape, dtype=object)
    texts.reshape(-1)[:] = _native.number_texts(singles.reshape(-1), _TEXT_FORMS[form])
    return texts

"""The results of a call on arrays: one float32 array per result and the outcome of each day."""
from __future__ import annotations

from typing import Any, Iterator, Sequence

import numpy as np

from . import _native
from ._observations import as_observation_array, broadcast_columns
from ._programs import Outcome, Program


class Result:
    """The results of `penmanpet.dewpoint` or `penmanpet.wetbulb` on arrays.

    Every array has the broadcast shape of the five observations (NumPy scalars when all five
    were scalars). Each result is a float32 array named as the table mode names its column
    (``result.PET``, ``result["PET"]``); a day that did not end with results holds NaN in
    each. What happened to each day:

    - ``ok``: True where the results are set;
    - ``kind``: the `Outcome` (OK, FAULT, OUT_OF_RANGE, MISSING) as int32;
    - ``code`` and ``location``: the dialogue's ``Error <code> at pgm-ctr: <location>``
      (0 where there was no fault);
    - ``error``: the text of the table mode's error column ("" for a day with results,
      "Error 5 at pgm-ctr: 11", "wet bulb temp. out of range", "Ta: missing");
    - ``reason``: the text of its reason column: for a fault, what in the observations
      caused it ("Ta below -17.8 C"), "" for every other day;
    - ``hints``: the hints of the table mode's summary for these observations (missing-value
      codes computed as values, slips of unit), one a line; "" when none. The call has
      warned with them already (`penmanpet.StationDataWarning`).

    A result object and its arrays are read-only; it iterates over its result names like a
    mapping (``dict(result)`` gives the results by name).
    """

    __slots__ = ("program", "shape", "hints", "_values", "_outcomes", "_error", "_reason")

    def __init__(self, program: Program, shape: tuple[int, ...], values: np.ndarray, outcomes: np.ndarray,
                 hints: str = ""):
        self.program = program
        """The program: its name, its observations and results with their units."""
        self.shape = shape
        """The broadcast shape of the observations."""
        self.hints = hints
        values.flags.writeable = False
        outcomes.flags.writeable = False
        self._values = values  # (result count, rows) float32
        self._outcomes = outcomes  # (rows, 4) int32: kind, code, location, observation
        self._error: np.ndarray | None = None
        self._reason: np.ndarray | None = None

    def _shaped(self, column: np.ndarray) -> Any:
        return column.reshape(self.shape)[()]

    @property
    def names(self) -> tuple[str, ...]:
        """The result names, in the order of the dialogue's result lines."""
        return self.program.result_names

    def __getitem__(self, name: str) -> Any:
        try:
            index = self.program.result_names.index(name)
        except ValueError:
            raise KeyError(f"{self.program.name} has no result {name!r}; its results are "
                           f"{', '.join(self.program.result_names)}") from None
        return self._shaped(self._values[index])

    def __getattr__(self, name: str) -> Any:
        if name.startswith("_"):
            raise AttributeError(name)
        try:
            return self[name]
        except KeyError as error:
            raise AttributeError(error.args[0]) from None

    def __dir__(self) -> list[str]:
        return sorted(set(super().__dir__()) | set(self.names))

    def __iter__(self) -> Iterator[str]:
        return iter(self.names)

    def __len__(self) -> int:
        return len(self.names)

    def keys(self) -> tuple[str, ...]:
        """The result names (as `names`)."""
        return self.names

    def items(self) -> list[tuple[str, Any]]:
        """(name, array) of every result."""
        return [(name, self[name]) for name in self.names]

    @property
    def kind(self) -> Any:
        """The `Outcome` of each day, as int32."""
        return self._shaped(self._outcomes[:, 0])

    @property
    def ok(self) -> Any:
        """True where the day ended with its results."""
        return self._shaped(self._outcomes[:, 0] == Outcome.OK)

    @property
    def code(self) -> Any:
        """The fault's code (5, 6 or 11), 0 where there was no fault."""
        return self._shaped(self._outcomes[:, 1])

    @property
    def location(self) -> Any:
        """The fault's location number (the error line's pgm-ctr), 0 where there was none."""
        return self._shaped(self._outcomes[:, 2])

    @property
    def error(self) -> Any:
        """The error text of each day as the table mode writes it ("" for a day with results)."""
        if self._error is None:
            self._error = outcome_texts(self.program, self._outcomes)
            self._error.flags.writeable = False
        return self._shaped(self._error)

    @property
    def reason(self) -> Any:
        """The reason of each day as the table mode writes it: what caused a fault, else ""."""
        if self._reason is None:
            self._reason = outcome_texts(self.program, self._outcomes, _native.outcome_reasons)
            self._reason.flags.writeable = False
        return self._shaped(self._reason)

    def __repr__(self) -> str:
        shown = ", ".join(f"{name}={self[name]!r}" for name in self.names)
        return f"<penmanpet.Result of {self.program.name}, shape {self.shape}: {shown}, error={self.error!r}>"


# The outcome fields packed into one small key, for texts made once per distinct outcome.
_CODES, _LOCATIONS, _OBSERVATIONS = 16, 256, 8
_KEYS = 4 * _CODES * _LOCATIONS * _OBSERVATIONS


def outcome_texts(program: Program, outcomes: np.ndarray, words: Any = _native.outcome_texts) -> np.ndarray:
    """The error texts (or with `words` _native.outcome_reasons the reasons) of outcomes given
    as (rows, 4) int32, an object array of str."""
    rows = outcomes.shape[0]
    texts = np.empty(rows, dtype=object)
    if rows == 0 or not outcomes[:, 0].any():
        texts[:] = ""
        return texts
    kind, code, location, observation = (outcomes[:, i] for i in range(4))
    fits = ((kind >= 0) & (kind < 4) & (code >= 0) & (code < _CODES) & (location >= 0) & (location < _LOCATIONS)
            & (observation >= -1) & (observation < _OBSERVATIONS - 1)).all()
    if not fits:
        distinct, inverse = np.unique(outcomes, axis=0, return_inverse=True)
        texts[:] = np.array(words(program.code, np.ascontiguousarray(distinct)), dtype=object)[
            inverse.reshape(-1)]
        return texts
    key = ((kind * _CODES + code) * _LOCATIONS + location) * _OBSERVATIONS + (observation + 1)
    present = np.zeros(_KEYS, dtype=bool)
    present[key] = True
    keys = np.flatnonzero(present)
    distinct = np.stack([keys // (_CODES * _LOCATIONS * _OBSERVATIONS), keys // (_LOCATIONS * _OBSERVATIONS) % _CODES,
                         keys // _OBSERVATIONS % _LOCATIONS, keys % _OBSERVATIONS - 1], axis=1).astype(np.int32)
    table = np.empty(_KEYS, dtype=object)
    table[keys] = words(program.code, distinct)
    return table[key]


def _check_series_indexes(values: Sequence[Any], names: Sequence[str], caller: str) -> None:
    """pandas Series are taken by position, as arrays: Series whose indexes differ would pair
    the observations of different days, so they are refused."""
    series = [(name, value) for name, value in zip(names, values) if hasattr(value, "index") and
              type(value).__name__ == "Series"]
    for name, value in series[1:]:
        if not value.index.equals(series[0][1].index):
            raise ValueError(f"{caller}: the Series {series[0][0]} and {name} have different indexes; the days "
                             "are taken by position, so align them first (or give one DataFrame)")


# How the hints name the missing-value argument ("try na=-9999").
NA_ADVICE = "na="


def compute(program: Program, values: Sequence[Any], threads: int, na: Sequence[float] = ()) -> Result:
    """The program on five array-likes broadcast together, `na` the missing-value codes."""
    names = program.observation_names
    _check_series_indexes(values, names, program.caller)
    arrays = [as_observation_array(value, name, program.caller) for value, name in zip(values, names)]
    shape, columns = broadcast_columns(arrays, names, program.caller)
    codes = list(na)
    results, outcomes = _native.compute(program.code, *columns, threads, codes)
    hints = _native.hints(program.code, *columns, outcomes, codes, NA_ADVICE, threads)
    return Result(program, shape, results, outcomes, hints)

"""The two programs as the C interface describes them: names, units and long names."""
from __future__ import annotations

import enum
from dataclasses import dataclass

from . import _native


class StationDataWarning(UserWarning):
    """The hints of a call about its observations, as the table mode's summary gives them: a
    usual missing-value code computed as a value (give it as ``na=``), or values that look like
    a slip of unit (p in kPa, the wind in m/s, insolation in W/m2, temperatures in K, negative
    insolation, wind or pressure). One warning per call, its lines the hints. Filter it, or
    make it an error, with the warnings module:
    ``warnings.simplefilter("error", penmanpet.StationDataWarning)``."""


class Outcome(enum.IntEnum):
    """What happened to a day (a row), as the C interface reports it."""

    OK = _native.OK
    """The results are set."""
    FAULT = _native.FAULT
    """An arithmetic fault: the dialogue's "Error <code> at pgm-ctr: <location>"."""
    OUT_OF_RANGE = _native.OUT_OF_RANGE
    """pet_wetbulb's "wet bulb temp. out of range"."""
    MISSING = _native.MISSING
    """An observation is NaN (the first one is named); the results are NaN."""


@dataclass(frozen=True)
class Quantity:
    """One observation or result: its column name, unit and long name."""

    name: str
    unit: str
    long_name: str
    label: str = ""
    """The label of the dialogue's result line (results only)."""


@dataclass(frozen=True)
class Program:
    """One of the two programs and its facts."""

    code: int
    name: str
    """"pet_dewpoint" or "pet_wetbulb"."""
    caller: str
    """The Python function, for messages ("penmanpet.dewpoint")."""
    observations: tuple[Quantity, ...]
    """Qs, Ta, Td or Tw, vp, p."""
    results: tuple[Quantity, ...]
    """Qn, delta_ratio, gamma_ratio, es_Ta, [es_Tw,] e, Ea, E, PET."""

    @property
    def observation_names(self) -> tuple[str, ...]:
        return tuple(quantity.name for quantity in self.observations)

    @property
    def result_names(self) -> tuple[str, ...]:
        return tuple(quantity.name for quantity in self.results)


def _program(code: int, caller: str) -> Program:
    facts = _native.program_facts(code)
    return Program(code=code, name=facts["name"], caller=caller,
                   observations=tuple(Quantity(**quantity) for quantity in facts["observations"]),
                   results=tuple(Quantity(**quantity) for quantity in facts["results"]))


DEWPOINT = _program(_native.DEWPOINT, "penmanpet.dewpoint")
WETBULB = _program(_native.WETBULB, "penmanpet.wetbulb")

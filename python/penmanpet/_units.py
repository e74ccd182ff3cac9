"""The units of xarray variables: an observation whose ``units`` attribute names another unit
of the same quantity is converted to the program's (kelvin to degC, kPa or Pa to hPa, m s-1 to
km d-1, W m-2 to MJ m-2 d-1); a unit of another quantity is refused. A variable without the
attribute is taken in the program's unit. The results carry UDUNITS units ("hPa", "mm d-1")."""
from __future__ import annotations

from typing import Any

from ._programs import Program

# The spellings of each program unit, and the other units of the same quantity with the factor
# and offset that give the program's: program = value * factor + offset, in float64 (so a
# converted observation is rounded twice: to float64 here, to float32 at the store).
_CELSIUS = ("degC", "C", "celsius", "Celsius", "degree_Celsius", "degrees_Celsius", "deg_C", "degrees_C", "°C")
_CONVERSIONS: dict[str, tuple[tuple[str, ...], dict[str, tuple[float, float]]]] = {
    "temperature": (_CELSIUS, {"K": (1.0, -273.15), "kelvin": (1.0, -273.15), "Kelvin": (1.0, -273.15)}),
    "pressure": (("hPa", "mb", "mbar", "millibar"), {"kPa": (10.0, 0.0), "Pa": (0.01, 0.0)}),
    "wind run": (("km d-1", "km/d", "km/day", "km day-1"), {"m s-1": (86.4, 0.0), "m/s": (86.4, 0.0)}),
    "insolation": (("MJ m-2 d-1", "MJ/(m2*d)", "MJ m-2 day-1", "MJ/m2/d", "MJ/m2/day"),
                   {"W m-2": (0.0864, 0.0), "W/m2": (0.0864, 0.0)}),
}
_QUANTITY = ("insolation", "temperature", "temperature", "wind run", "pressure")  # in the order asked

# The units of the C interface as UDUNITS parses them ("mb" is a millibarn there).
UDUNITS = {"mm/d": "mm d-1", "mb": "hPa", "MJ/(m2*d)": "MJ m-2 d-1", "km/d": "km d-1", "degC": "degC", "1": "1"}
# CF standard names where one means the quantity in these units.
STANDARD_NAMES = {"e": "water_vapor_partial_pressure_in_air", "Ta": "air_temperature", "Td": "dew_point_temperature",
                  "p": "air_pressure"}


def in_program_units(program: Program, k: int, variable: Any) -> Any:
    """Observation `k` of `program` in the program's unit: converted when its ``units``
    attribute names another unit of the quantity; ValueError when it names none."""
    unit = getattr(variable, "attrs", {}).get("units")
    if unit is None:
        return variable
    spellings, others = _CONVERSIONS[_QUANTITY[k]]
    text = str(unit).strip()
    if text in spellings:
        return variable
    if text in others:
        factor, offset = others[text]
        converted = variable.astype("float64") * factor + offset
        converted.attrs = {**variable.attrs, "units": spellings[0]}
        return converted
    name = program.observation_names[k]
    raise ValueError(f"{program.caller}: {name} has units {text!r}, which is no {_QUANTITY[k]} unit this knows "
                     f"(give {', '.join(spellings[:3])} or {', '.join(others)})")

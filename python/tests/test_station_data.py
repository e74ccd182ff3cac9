"""Station data as loggers and files give it: missing-value codes and masks, the reason of
each fault, the hints of the table mode's summary as one warning, the units of xarray
variables, and the arguments a station series brings (big integers, ragged lists, Series)."""
from __future__ import annotations

import csv
import os
import re
import signal
import subprocess
import threading
import warnings
from fractions import Fraction
from pathlib import Path

import numpy as np
import pytest

import penmanpet
from penmanpet import Outcome, StationDataWarning

DAY = (20.0, 25.0, 15.0, 150.0, 1000.0)
# A station year's days with -9999 for values not measured, p in kPa and the wind in m/s,
# shared with the table mode's and R's tests.
STATION_YEAR = Path(__file__).resolve().parents[2] / "tests" / "data" / "station_year.csv"


def quietly(function, *args, **kwargs):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", StationDataWarning)
        return function(*args, **kwargs)


@pytest.mark.parametrize("Ta, na, missing", [
    (-9999.0, -9999, [True]),
    ([-9999.0, 25.0, -9999.00], [-9999.0], [True, False, True]),
    ([-999.9, 25.0], (-9999, -999.9), [True, False]),
    (np.array([-999.9, 25.0], dtype=np.float32), -999.9, [True, False]),
    ([-9999.5, 9999.0], -9999, [False, False]),
    (np.ma.masked_array([25.0, -9999.0, 24.0], mask=[0, 1, 0]), None, [False, True, False]),
    (np.ma.masked_array(np.array([25.0, 24.0], dtype=np.float32), mask=[1, 0]), None, [True, False]),
    (np.ma.masked_array([25.0, -99.0], mask=[0, 0]), -99, [False, True]),
], ids=["one value", "a list of one", "a tuple of codes", "float32 data, a float64 code", "near the code",
        "a masked array", "a masked float32 array", "a mask of none and a code"])
def test_missing_value_codes_and_masks_make_the_day_missing(Ta, na, missing):
    result = quietly(penmanpet.dewpoint, 20, Ta, 15, 150, 1000, na=na)
    kinds = np.atleast_1d(result.kind)
    assert list(kinds == Outcome.MISSING) == missing
    assert all(text == "Ta: missing" for text in np.atleast_1d(result.error)[np.array(missing)])
    assert np.isnan(np.atleast_1d(result.PET)[np.array(missing)]).all()


@pytest.mark.parametrize("na", ["-9999", [1, "NA"], True], ids=["a text", "a list with a text", "a boolean"])
def test_a_code_that_is_no_number_is_refused(na):
    with pytest.raises(TypeError, match="na must be a number or a list of numbers"):
        penmanpet.dewpoint(*DAY, na=na)


@pytest.mark.parametrize("program, day, reason", [
    (penmanpet.dewpoint, DAY, ""),
    (penmanpet.dewpoint, (20, -18, -20, 150, 1000), "Ta below -17.8 C"),
    (penmanpet.dewpoint, (20, 24, 24, 150, 1000), "Td equal to Ta or above it (or far below it): e above es_Ta"),
    (penmanpet.dewpoint, (20, 25, 15, 150, 1e39), "p beyond the single range (3.4E+38 in size)"),
    (penmanpet.wetbulb, (20, 25, 15, 150, 0), "p is 0"),
    (penmanpet.wetbulb, (20, 25, 70, 150, 1000), ""),
], ids=["results", "Ta below the Qn limit", "saturated air", "a store fault", "p of 0", "out of range"])
def test_the_reason_of_each_day(program, day, reason):
    assert quietly(program, *day).reason == reason


def hint_lines(text: str) -> list[str]:
    """The hint lines of a table mode summary: the lines that name the program, less the count."""
    return [line for line in text.splitlines() if line.startswith("pet_") and " rows read, " not in line
            and " row read, " not in line]


@pytest.mark.parametrize("na, option", [(None, []), (-9999, ["--na", "-9999"])], ids=["as it is", "with -9999 missing"])
def test_a_station_year_gives_the_reasons_and_hints_of_the_table_mode(program_path, na, option):
    pd = pytest.importorskip("pandas")
    table = subprocess.run([str(program_path("pet_dewpoint")), "--csv", *option, str(STATION_YEAR)],
                           capture_output=True, check=True, timeout=60, text=True)
    rows = list(csv.DictReader(table.stdout.splitlines()))
    expected_hints = [line.replace("try --na ", "try na=") for line in hint_lines(table.stderr)]
    assert expected_hints, "the station year has hints"
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        out = penmanpet.dewpoint(pd.read_csv(STATION_YEAR), na=na)
    assert [warning.category for warning in caught] == [StationDataWarning]
    assert str(caught[0].message).splitlines() == expected_hints
    # The table's reason column begins with the line of the row ("line 4: Ta below -17.8 C").
    assert out["reason"].tolist() == [re.sub(r"^line [0-9]+(: )?", "", row["reason"]) for row in rows]
    assert [error.split(" (")[0] for error in out["error"]] == [row["error"].split(" (")[0] for row in rows]


def test_the_hints_are_one_warning_that_can_be_raised():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = penmanpet.dewpoint([20, -9999], 25, 15, 3.0, 101.3)
        penmanpet.dewpoint(*DAY)
    assert len(caught) == 1 and caught[0].filename == __file__
    assert result.hints.splitlines() == str(caught[0].message).splitlines()
    assert "Qs is -9999 on 1 row, computed as a value: a missing-value code? try na=-9999" in result.hints
    with warnings.catch_warnings():
        warnings.simplefilter("error", StationDataWarning)
        with pytest.raises(StationDataWarning, match="p below 300 mb"):
            penmanpet.dewpoint(20, 25, 15, 150, 101.3)


@pytest.mark.parametrize("name, units, value, same_as", [
    ("Ta", "K", 298.15, 25.0),
    ("Ta", "degC", 25.0, 25.0),
    ("Td", "kelvin", 288.15, 15.0),
    ("p", "kPa", 100.0, 1000.0),
    ("p", "Pa", 100000.0, 1000.0),
    ("p", "mb", 1000.0, 1000.0),
    ("vp", "m s-1", 2.5, 216.0),
    ("Qs", "W m-2", 250.0, 21.6),
], ids=lambda case: str(case))
def test_xarray_units_are_converted_to_the_programs(name, units, value, same_as):
    xr = pytest.importorskip("xarray")
    days = dict(zip(("Qs", "Ta", "Td", "vp", "p"), DAY))
    data = xr.Dataset({key: ("time", [given]) for key, given in days.items()})
    data[name] = ("time", [value], {"units": units})
    out = penmanpet.dewpoint(data)
    expected = penmanpet.dewpoint(*({**days, name: same_as}.values()))
    assert out["PET"].values[0] == expected.PET


@pytest.mark.parametrize("name, units", [("Ta", "degF"), ("p", "bar"), ("vp", "m"), ("Qs", "whatever")])
def test_xarray_units_of_another_quantity_are_refused(name, units):
    xr = pytest.importorskip("xarray")
    data = xr.Dataset({key: ("time", [given]) for key, given in zip(("Qs", "Ta", "Td", "vp", "p"), DAY)})
    data[name].attrs["units"] = units
    with pytest.raises(ValueError, match=f"{name} has units '{units}', which is no"):
        penmanpet.dewpoint(data)


def nearest_single(integer: int) -> np.float32:
    """The float32 nearest to an integer, from exact fractions."""
    below = np.float32(float(integer))
    candidates = [below, np.nextafter(below, np.float32(np.inf)), np.nextafter(below, np.float32(-np.inf))]
    return min(candidates, key=lambda single: (abs(Fraction(int(single)) - integer), int(single.view(np.int32)) & 1))


@pytest.mark.parametrize("integer", [2**53 + 1, 2**60 + 2**36 + 1, -(2**62 + 2**38 + 3), 2**100 + 2**76 + 1],
                         ids=lambda n: hex(n))
def test_integers_beyond_2_53_are_rounded_once_to_their_nearest_single(integer):
    single = nearest_single(integer)
    for given in (integer, [integer], np.array([integer], dtype=object)):
        result = quietly(penmanpet.dewpoint, 20, 25, 15, given, 1000)
        typed = quietly(penmanpet.dewpoint, 20, 25, 15, single, 1000)
        assert np.atleast_1d(result.kind)[0] == typed.kind and np.atleast_1d(result.code)[0] == typed.code
        np.testing.assert_array_equal(np.atleast_1d(result.Ea), np.atleast_1d(typed.Ea))
    if abs(integer) < 2**63:
        int64 = quietly(penmanpet.dewpoint, 20, 25, 15, np.array([integer], dtype=np.int64), 1000)
        np.testing.assert_array_equal(int64.Ea, np.atleast_1d(typed.Ea))


@pytest.mark.parametrize("call, error, words", [
    (lambda: penmanpet.dewpoint(10**400, 25, 15, 150, 1000).error, None, "Error 6 at pgm-ctr: 1"),
    (lambda: penmanpet.dewpoint(20, -10**400, 15, 150, 1000).error, None, "Error 6 at pgm-ctr: 2"),
    (lambda: penmanpet.dewpoint(*DAY, threads=2**31), ValueError, "threads must be 0 .* not 2147483648"),
    (lambda: penmanpet.dewpoint(20, [[25, 24], [23]], 15, 150, 1000), ValueError, "Ta is not a list of numbers"),
], ids=["10**400 as Qs", "-10**400 as Ta", "threads=2**31", "a ragged list"])
def test_arguments_out_of_reach_are_named(call, error, words):
    if error is None:
        assert quietly(call) == words  # as typing 1E400 there
    else:
        with pytest.raises(error, match=words):
            call()


def test_result_arrays_are_read_only():
    result = penmanpet.dewpoint([20, 21], 25, 15, 150, 1000)
    for array in (result.PET, result.kind, result.error, result.reason):
        with pytest.raises(ValueError, match="read-only"):
            array[0] = array[1]


def test_series_give_a_frame_on_their_index():
    pd = pytest.importorskip("pandas")
    index = pd.date_range("2021-06-01", periods=3, name="date")
    Ta = pd.Series([25.0, -18.0, 24.0], index=index)
    out = penmanpet.dewpoint(20, Ta, Ta - 10, 150, 1000)
    assert isinstance(out, pd.DataFrame) and out.index.equals(index)
    assert out["reason"].tolist() == ["", "Ta below -17.8 C", ""]
    np.testing.assert_array_equal(out["PET"].to_numpy(), penmanpet.dewpoint(20, Ta.to_numpy(), Ta.to_numpy() - 10,
                                                                            150, 1000).PET)


def test_a_table_of_the_other_program_names_it():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({"Qs": [20.0], "Ta": [25.0], "tw ": [15.0], "vp": [150.0], "p": [1000.0]})
    with pytest.raises(KeyError, match="the wet-bulb temperature, which pet_wetbulb takes: call penmanpet.wetbulb"):
        penmanpet.dewpoint(frame)


def test_a_long_call_stops_at_ctrl_c():
    Ta = np.full(3 << 20, 25.0)  # three blocks of rows, seconds on one thread
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            penmanpet.dewpoint(20, Ta, 15, 150, 1000, threads=1)
    finally:
        timer.cancel()


def test_a_raw_dask_array_stays_lazy_and_gives_the_same():
    da = pytest.importorskip("dask.array")
    pytest.importorskip("xarray")
    Ta = np.linspace(-5, 35, 24).reshape(4, 6)
    lazy = penmanpet.dewpoint(20, da.from_array(Ta, chunks=(2, 3)), Ta - 8, 150, np.full(6, 1000.0))
    assert isinstance(lazy["PET"].data, da.Array) and lazy["PET"].chunks == ((2, 2), (3, 3))
    eager = penmanpet.dewpoint(20, Ta, Ta - 8, 150, np.full(6, 1000.0))
    np.testing.assert_array_equal(lazy["PET"].values, eager.PET)
    assert lazy["reason"].values.tolist() == eager.reason.tolist()

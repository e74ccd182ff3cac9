"""The array form: broadcasting, NaN, float32 and float64, threads, the result object, the
number texts and the messages of bad arguments."""
from __future__ import annotations

import numpy as np
import pytest

import penmanpet
from penmanpet import Outcome

DAY = (20.0, 25.0, 15.0, 150.0, 1000.0)  # the README's dew-point day


def test_one_day_gives_the_dialogues_numbers():
    result = penmanpet.dewpoint(*DAY)
    assert [penmanpet.number_text(result[name]) for name in result] == [
        " 5.942238 ", " .7408664 ", " .2591336 ", " 31.66431 ", " 17.06659 ", " 9.047678 ", " 6.746962 ",
        " 4.722873 "]
    assert result.shape == () and isinstance(result.PET, np.float32)
    assert result.ok and result.error == "" and result.code == 0 and result.location == 0
    assert dict(result)["PET"] == result.PET == result["PET"]




@pytest.mark.parametrize("shapes", [
    ((3, 1, 1), (1, 4, 1), (4, 5), (5,), ()),
    ((6,), (6,), (6,), (6,), (6,)),
    ((2, 3), (3,), (1, 3), (), (2, 1)),
    ((0,), (0,), (), (), ()),
    ((1,), (), (), (), ()),
], ids=["three-dimensional", "same-length", "mixed", "empty", "one-element"])
def test_broadcasting_equals_the_days_one_by_one(shapes):
    rng = np.random.default_rng(len(shapes[0]))
    lows, highs = (0, 10, -10, 0, 900), (40, 40, 10, 800, 1050)
    inputs = [rng.uniform(low, high, size=shape) for low, high, shape in zip(lows, highs, shapes)]
    result = penmanpet.wetbulb(*inputs)
    shape = np.broadcast_shapes(*shapes)
    assert result.shape == shape
    for name in result:
        assert result[name].shape == shape and result[name].dtype == np.float32
    assert result.error.shape == shape and result.code.shape == shape
    full = np.broadcast_arrays(*inputs)
    for index in np.ndindex(shape):
        one = penmanpet.wetbulb(*(float(a[index]) for a in full))
        for name in result:
            np.testing.assert_array_equal(result[name][index], one[name])
        assert result.error[index] == one.error


def test_a_column_of_another_layout_is_read_where_it_stands():
    grid = np.asfortranarray(np.linspace(-5, 35, 24).reshape(4, 6))
    strided = np.linspace(0, 30, 48)[::2].reshape(4, 6)
    result = penmanpet.dewpoint(strided, grid, grid[::-1] - 5, 150, 1000)
    copied = penmanpet.dewpoint(strided.copy(), grid.copy(), (grid[::-1] - 5).copy(), 150, 1000)
    for name in result:
        np.testing.assert_array_equal(result[name], copied[name])


def test_nan_makes_the_day_missing_and_names_the_observation():
    nan = np.nan
    result = penmanpet.dewpoint([20, nan, 20, 20], [25, 25, nan, 25], [15, 15, 15, 15], [150, 150, nan, 150],
                                [1000, 1000, 1000, nan])
    assert list(result.kind) == [Outcome.OK, Outcome.MISSING, Outcome.MISSING, Outcome.MISSING]
    assert list(result.error) == ["", "Qs: missing", "Ta: missing", "p: missing"]
    assert list(result.ok) == [True, False, False, False]
    for name in result:
        assert not np.isnan(result[name][0]) and np.isnan(result[name][1:]).all()
    assert penmanpet.wetbulb(20, 25, [np.nan], 150, 1000).error[0] == "Tw: missing"


def test_faults_and_the_range_message_are_outcomes_not_exceptions():
    result = penmanpet.wetbulb([20, 20, 20], [25, -18, 25], [15, 15, 70], 150, 1000)
    assert list(result.kind) == [Outcome.OK, Outcome.FAULT, Outcome.OUT_OF_RANGE]
    assert list(result.code) == [0, 5, 0] and list(result.location) == [0, 11, 0]
    assert list(result.error) == ["", "Error 5 at pgm-ctr: 11", "wet bulb temp. out of range"]
    assert np.isnan(result.PET[1:]).all()
    overflow = penmanpet.dewpoint(20, 1e39, 15, 150, np.inf)
    assert overflow.error == "Error 6 at pgm-ctr: 2"  # as typing 1E39 at the second prompt


def test_float32_is_taken_exactly_and_float64_rounded_once():
    rng = np.random.default_rng(7)
    doubles = [rng.uniform(low, high, 1000) for low, high in ((0, 40), (-10, 40), (-15, 5), (0, 800), (900, 1050))]
    singles = [d.astype(np.float32) for d in doubles]
    from_doubles = penmanpet.dewpoint(*doubles)
    from_singles = penmanpet.dewpoint(*singles)
    from_widened = penmanpet.dewpoint(*(s.astype(np.float64) for s in singles))
    from_integers = penmanpet.dewpoint(20, 25, 15, np.int16(150), np.uint32(1000))
    for name in from_doubles:
        np.testing.assert_array_equal(from_doubles[name], from_singles[name])
        np.testing.assert_array_equal(from_singles[name], from_widened[name])
        assert from_integers[name] == penmanpet.dewpoint(*DAY)[name]
    assert penmanpet.dewpoint(*(np.float16(v) for v in (20, 25, 15, 150, 1000))).PET == penmanpet.dewpoint(*DAY).PET


def test_threads_give_the_same_as_one_thread():
    rng = np.random.default_rng(11)
    rows = 300_000  # enough for every thread count below to split the rows
    ta = rng.uniform(-25, 45, rows)
    inputs = (rng.uniform(0, 40, rows), ta, ta - rng.uniform(0, 20, rows), rng.uniform(0, 900, rows),
              rng.uniform(850, 1080, rows))
    one = penmanpet.wetbulb(*inputs, threads=1)
    assert (~one.ok).any() and one.ok.any()
    for threads in (0, 3, 16):
        many = penmanpet.wetbulb(*inputs, threads=threads)
        for name in one:
            np.testing.assert_array_equal(one[name], many[name])
        np.testing.assert_array_equal(one.error, many.error)


def test_number_text_forms():
    value = np.float32(0.74086636)
    assert penmanpet.number_text(value) == " .7408664 "
    assert penmanpet.number_text(value, "table") == ".7408664"
    assert penmanpet.number_text(value, "shortest") == "0.74086636"
    assert penmanpet.number_text(-1.02) == "-1.02 "
    assert penmanpet.number_text(0.05529315) == " 5.529315E-2 "
    texts = penmanpet.number_text(np.array([[20.0, np.nan], [np.inf, -np.inf]]), "table")
    assert texts.shape == (2, 2) and texts.tolist() == [["20", "nan"], ["inf", "-inf"]]


@pytest.mark.parametrize("call, error, words", [
    (lambda: penmanpet.dewpoint([1, 2], [1, 2, 3], 15, 150, 1000), ValueError,
     ["penmanpet.dewpoint", "do not broadcast", "Qs (2,)", "Ta (3,)"]),
    (lambda: penmanpet.dewpoint(20, "25", 15, 150, 1000), TypeError, ["penmanpet.dewpoint", "Ta", "text"]),
    (lambda: penmanpet.wetbulb(20, 25, [15, "x"], 150, 1000), TypeError, ["penmanpet.wetbulb", "Tw", "text"]),
    (lambda: penmanpet.dewpoint(20, 25, 15, [150, None, "calm"], 1000), TypeError,
     ["penmanpet.dewpoint", "vp[2]", "'calm'", "not a number"]),
    (lambda: penmanpet.dewpoint(20, 25, 15, 150, True), TypeError, ["p", "booleans"]),
    (lambda: penmanpet.dewpoint(20, 25, 15, 150, 1000 + 0j), TypeError, ["p", "complex"]),
    (lambda: penmanpet.dewpoint(20, 25, 15, 150, np.longdouble(1000)), TypeError, ["p", "float128", "rounded twice"]),
    (lambda: penmanpet.dewpoint(20, 25, 15, 150), TypeError, ["penmanpet.dewpoint", "p not given"]),
    (lambda: penmanpet.dewpoint(*DAY, threads=-1), ValueError, ["threads", "-1"]),
    (lambda: penmanpet.dewpoint(*DAY, threads=1.5), TypeError, ["threads", "1.5"]),
    (lambda: penmanpet.number_text(1.0, "short"), ValueError, ["form", "'shortest'"]),
    (lambda: penmanpet.dewpoint(*DAY).Qx, AttributeError, ["pet_dewpoint has no result 'Qx'", "PET"]),
    (lambda: penmanpet.dewpoint(*DAY)["es_Tw"], KeyError, ["pet_dewpoint has no result 'es_Tw'"]),
], ids=["shapes", "text", "text-in-list", "object-element", "boolean", "complex", "long-double", "too-few",
        "negative-threads", "fractional-threads", "text-form", "unknown-attribute", "unknown-result"])
def test_bad_arguments_raise_saying_what_and_where(call, error, words):
    with pytest.raises(error) as raised:
        call()
    message = str(raised.value)
    for word in words:
        assert word in message, (word, message)


def test_none_in_a_list_is_a_missing_day():
    result = penmanpet.dewpoint(20, 25, 15, [150, None], 1000)
    assert list(result.error) == ["", "vp: missing"]


def test_help_reads_well():
    for function in (penmanpet.dewpoint, penmanpet.wetbulb, penmanpet.number_text, penmanpet.Result):
        assert function.__doc__ and len(function.__doc__.splitlines()) > 5
    assert "Qs, Ta, Td, vp, p" in penmanpet.dewpoint.__doc__


def test_the_version_is_the_programs(program_path):
    import subprocess
    answer = subprocess.run([program_path("pet_dewpoint"), "--version"], capture_output=True, text=True, check=True)
    assert answer.stdout.splitlines()[0] == f"pet_dewpoint {penmanpet.__version__}"  # then the paths of computation


def test_the_docstring_examples_hold():
    import doctest

    failed, tried = doctest.testmod(penmanpet, extraglobs={"np": np})
    assert tried >= 3 and failed == 0

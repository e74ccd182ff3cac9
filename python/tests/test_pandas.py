"""The DataFrame form: columns matched as the table mode matches its header, the frame back
with the result columns added."""
from __future__ import annotations

import numpy as np
import pandas as pd
import pytest

import penmanpet


def days_frame() -> pd.DataFrame:
    return pd.DataFrame({
        "station": ["A", "A", "B", "B"],
        " qs ": [20.0, 20.0, 21.5, 18.0],
        "TA": [25.0, -18.0, 17.8, 22.0],
        "Td": [15.0, 15.0, 12.0, np.nan],
        "Vp": [150, 150, 140, 130],
        "p": np.array([1000, 1000, 1005, 1003], dtype=np.float32),
    }, index=pd.date_range("2026-07-01", periods=4, name="date"))


def test_a_frame_gets_the_result_columns_of_the_array_form():
    frame = days_frame()
    out = penmanpet.dewpoint(frame)
    assert list(out.columns) == list(frame.columns) + list(penmanpet.DEWPOINT.result_names) + [
        "error", "reason", "error_code", "error_location"]
    pd.testing.assert_frame_equal(out[frame.columns], frame)
    assert out.index.equals(frame.index)
    assert "PET" not in frame.columns  # the caller's frame is left as it was
    # Series give the same columns on their index.
    expected = penmanpet.dewpoint(frame[" qs "], frame["TA"], frame["Td"], frame["Vp"], frame["p"])
    pd.testing.assert_frame_equal(out[expected.columns], expected)
    for name in penmanpet.DEWPOINT.result_names:
        assert out[name].dtype == np.float32
    assert out["error"].tolist() == ["", "Error 5 at pgm-ctr: 11", "", "Td: missing"]
    assert out["error_code"].tolist() == [0, 5, 0, 0] and out["error_location"].tolist() == [0, 11, 0, 0]
    assert penmanpet.number_text(out["PET"].iloc[0], "table") == "4.722873"


def test_a_frame_that_holds_result_columns_is_refused_not_overwritten():
    once = penmanpet.wetbulb(days_frame().rename(columns={"Td": "Tw"}))
    with pytest.raises(ValueError, match="the DataFrame has the result columns 'Qn', .* already; drop or rename"):
        penmanpet.wetbulb(once)
    with pytest.raises(ValueError, match="the result column 'reason' already"):
        penmanpet.dewpoint(days_frame().assign(reason="checked"))


def test_nullable_columns_take_na_as_missing():
    frame = days_frame().assign(Vp=pd.array([150, None, 140, 130], dtype="Int64"))
    out = penmanpet.dewpoint(frame)
    assert out["error"].tolist() == ["", "vp: missing", "", "Td: missing"]


@pytest.mark.parametrize("change, words", [
    (lambda f: f.drop(columns="Td"), ["no Td", "Qs, Ta, Td, vp, p", "'station'"]),
    (lambda f: f.assign(td=1.0), ["Td twice", "'Td' and 'td'"]),
    (lambda f: f.rename(columns={"Td": "Tw"}), ["no Td for pet_dewpoint"]),
], ids=["missing-column", "column-twice", "other-programs-column"])
def test_a_frame_without_its_columns_raises_naming_them(change, words):
    with pytest.raises(KeyError) as raised:
        penmanpet.dewpoint(change(days_frame()))
    for word in words:
        assert word in str(raised.value)


def test_a_text_column_raises_naming_the_row():
    frame = days_frame().assign(TA=["25", "-18", "warm", "22"])
    with pytest.raises(TypeError, match=r"Ta\[0\] is '25', not a number"):
        penmanpet.dewpoint(frame)


def test_a_frame_comes_alone():
    with pytest.raises(TypeError, match="give it alone"):
        penmanpet.dewpoint(days_frame(), 25, 15, 150, 1000)


def test_series_of_different_days_are_refused():
    frame = days_frame()
    shifted = frame["TA"].shift(1, freq="D")
    with pytest.raises(ValueError, match="Qs and Ta have different indexes"):
        penmanpet.dewpoint(frame[" qs "], shifted, frame["Td"], frame["Vp"], frame["p"])

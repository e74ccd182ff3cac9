"""The xarray form: Datasets and DataArrays in, a Dataset out with units and long names; lazy
on Dask with the chunks kept; a NetCDF round trip; a dask.distributed cluster."""
from __future__ import annotations

import numpy as np
import pytest

import penmanpet

xr = pytest.importorskip("xarray")
dask = pytest.importorskip("dask")


def grid_days(seed: int = 3) -> "xr.Dataset":
    """A small grid of days (time, y, x) in float32 with a few bad cells."""
    rng = np.random.default_rng(seed)
    shape = (6, 8, 10)
    ta = rng.uniform(-25, 40, shape).astype(np.float32)
    variables = {
        "Qs": rng.uniform(0, 35, shape).astype(np.float32),
        "Ta": ta,
        "Tw": (ta - rng.uniform(0, 12, shape)).astype(np.float32),
        "vp": rng.uniform(0, 600, shape).astype(np.float32),
        "p": rng.uniform(900, 1040, shape[1:]).astype(np.float32),  # one pressure per cell
    }
    variables["Tw"][0, 0, :3] = [np.nan, 70, -30]
    dims = {"p": ("y", "x")}
    return xr.Dataset(
        {name: (dims.get(name, ("time", "y", "x")), values, {"units": UNITS[name]})
         for name, values in variables.items()},
        coords={"time": np.arange(6), "y": np.linspace(40, 47, 8), "x": np.linspace(5, 14, 10)})


# The program's units in some of the spellings that files use.
UNITS = {"Qs": "MJ m-2 d-1", "Ta": "degC", "Tw": "celsius", "vp": "km d-1", "p": "mbar"}
# The units of the results as UDUNITS reads them (its "mb" is a millibarn).
UDUNITS = {"mm/d": "mm d-1", "mb": "hPa", "1": "1"}


def test_a_dataset_gets_the_results_with_units_and_long_names():
    data = grid_days()
    out = penmanpet.wetbulb(data)
    for quantity in penmanpet.WETBULB.results:
        variable = out[quantity.name]
        assert variable.dims == ("time", "y", "x") and variable.dtype == np.float32
        standard = {"standard_name": "water_vapor_partial_pressure_in_air"} if quantity.name == "e" else {}
        assert variable.attrs == {"units": UDUNITS[quantity.unit], "long_name": quantity.long_name, **standard}
    assert out["PET"].attrs["units"] == "mm d-1"
    expected = penmanpet.wetbulb(*(np.broadcast_to(data[name].values, (6, 8, 10)) for name in
                                   ("Qs", "Ta", "Tw", "vp", "p")))
    for name in expected:
        np.testing.assert_array_equal(out[name].values, expected[name])
    assert out["outcome"].values[0, 0, :3].tolist() == [5, 2, 2]  # Tw missing, out of range twice
    assert out["outcome"].attrs["flag_meanings"].split()[:3] == ["ok", "fault", "wet_bulb_out_of_range"]
    flags = dict(zip(out["outcome"].attrs["flag_values"].tolist(), out["outcome"].attrs["flag_meanings"].split()))
    assert flags[5] == "Tw_missing"
    faults = out["error_code"].values != 0
    assert faults.any() and (expected.code[faults] == out["error_code"].values[faults]).all()
    np.testing.assert_array_equal(out["error_location"].values, expected.location)
    for name in data:
        xr.testing.assert_identical(out[name], data[name])


def test_dataarrays_give_a_dataset_of_the_results():
    data = grid_days()
    from_arrays = penmanpet.wetbulb(data["Qs"], data["Ta"], data["Tw"], data["vp"], 1013.0)
    from_dataset = penmanpet.wetbulb(data.assign(p=1013.0))
    assert set(from_arrays.data_vars) == set(penmanpet.WETBULB.result_names) | {"outcome", "error_code",
                                                                                   "error_location", "reason"}
    for name in from_arrays.data_vars:
        xr.testing.assert_identical(from_arrays[name], from_dataset[name])


def test_a_chunked_dataset_stays_lazy_keeps_its_chunks_and_gives_the_same():
    data = grid_days()
    chunked = data.chunk({"time": 2, "y": 4})
    out = penmanpet.wetbulb(chunked)
    assert isinstance(out["PET"].data, dask.array.Array)
    assert out["PET"].chunks == chunked["Qs"].chunks
    assert out["outcome"].chunks == chunked["Qs"].chunks
    eager = penmanpet.wetbulb(data)
    xr.testing.assert_identical(out.compute(), eager)


def test_a_netcdf_file_round_trip_keeps_values_and_attributes(tmp_path):
    pytest.importorskip("netCDF4")
    data = grid_days()
    data.to_netcdf(tmp_path / "days.nc", engine="netcdf4")
    # The reads take the HDF5 lock alone: Debian 12's xarray combines read and write locks in
    # an arbitrary order, which can deadlock a lazy read beside a write (see bench/python).
    from xarray.backends.locks import HDF5_LOCK

    with xr.open_dataset(tmp_path / "days.nc", engine="netcdf4", chunks={"time": 3}, lock=HDF5_LOCK) as days:
        out = penmanpet.wetbulb(days)
        out.to_netcdf(tmp_path / "pet.nc", engine="netcdf4")
    with xr.open_dataset(tmp_path / "pet.nc", engine="netcdf4") as back:
        expected = penmanpet.wetbulb(data)
        for quantity in penmanpet.WETBULB.results:
            assert back[quantity.name].attrs["units"] == UDUNITS[quantity.unit]
            assert back[quantity.name].attrs["long_name"] == quantity.long_name
            np.testing.assert_array_equal(back[quantity.name].values, expected[quantity.name].values)
            assert back[quantity.name].dtype == np.float32
        assert back["outcome"].attrs["flag_meanings"] == expected["outcome"].attrs["flag_meanings"]
        np.testing.assert_array_equal(back["outcome"].values, expected["outcome"].values)


def test_a_dataset_without_its_variables_raises_naming_them():
    with pytest.raises(KeyError, match="the Dataset has no Td for pet_dewpoint"):
        penmanpet.dewpoint(grid_days())


def test_a_distributed_cluster_of_two_processes_gives_the_same_as_one_call():
    distributed = pytest.importorskip("distributed")
    data = grid_days(9)
    chunked = data.chunk({"time": 1, "x": 5})
    expected = penmanpet.wetbulb(data)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True, dashboard_address=None,
                                  silence_logs=50) as cluster, distributed.Client(cluster) as client:
        out = penmanpet.wetbulb(chunked).compute()
        # The blocks ran in the workers' processes, not in this one.
        workers = client.run(lambda: __import__("os").getpid())
        assert len(set(workers.values())) == 2
    xr.testing.assert_identical(out, expected)

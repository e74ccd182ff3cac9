#!/usr/bin/python3
"""Gridded cases through xarray and Dask, once by penmanpet and once by the same formulas in
float64 (float64_formulas.py's) in the same pipeline, each step in a process of its own; its
wall time and peak resident memory are printed, with the load average before and after.

  lazy   a grid generated lazily in Dask chunks (by default a global 0.1 degree grid over
         half a year: 182 days of 1800 x 3600 cells, 1.18*10^9 cell-days, float32), the
         mean PET over time computed on all processors (Dask's threads). Both sides run
         blockwise through xarray.apply_ufunc and compute every result of a block; a third
         run only draws the grid (the mean of Qs), the part of both that is not PET.
  file   a NetCDF file of days (float32, chunked on disk; 100 days of 1000 x 1000 cells,
         10^8 cell-days, by default) to a NetCDF file of PET.

    grid_bench.py [lazy [DAYS CELLS_Y CELLS_X]]
    grid_bench.py file [DAYS CELLS_Y CELLS_X [WORK_FOLDER]]

Import penmanpet from an install, or with PYTHONPATH=BUILD/python from a build."""
import os
import subprocess
import sys
import time
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent
DISK_CHUNKS = {"time": 5, "y": 250, "x": 250}  # how the input file is chunked on disk
DASK_CHUNKS = {"time": 5, "y": 250, "x": 250}  # 312 500 cell-days a task, as on disk
LAZY_CHUNKS = {"time": 26, "lat": 200, "lon": 200}  # 1 040 000 cell-days a task


def open_days(source):
    """The input, lazily in Dask chunks. Its reads take the one HDF5 lock alone: xarray 2023.01
    (Debian 12) combines the read and the write locks in an arbitrary order, and reading one
    netCDF4 file while writing another on Dask's threads then deadlocks now and then."""
    import xarray as xr
    from xarray.backends.locks import HDF5_LOCK

    return xr.open_dataset(source, engine="netcdf4", chunks=DASK_CHUNKS, lock=HDF5_LOCK)


def make(path, days, ny, nx):
    """Writes the grid slab by slab, so that making it needs no more memory than a slab."""
    import netCDF4

    from days import dewpoint_days

    with netCDF4.Dataset(path, "w", format="NETCDF4") as out:
        out.createDimension("time", days)
        out.createDimension("y", ny)
        out.createDimension("x", nx)
        out.createVariable("time", "i4", ("time",))[:] = np.arange(days)
        out["time"].units = "days since 2026-01-01"
        units = {"Qs": "MJ/(m2*d)", "Ta": "degC", "Td": "degC", "vp": "km/d", "p": "mb"}
        variables = {}
        for name, unit in units.items():
            chunks = [DISK_CHUNKS["time"], min(DISK_CHUNKS["y"], ny), min(DISK_CHUNKS["x"], nx)]
            variables[name] = out.createVariable(name, "f4", ("time", "y", "x"), chunksizes=chunks)
            variables[name].units = unit
        step = DISK_CHUNKS["time"]
        for first in range(0, days, step):
            slab = dewpoint_days((min(step, days - first), ny, nx), seed=first, dtype=np.float32)
            for name, values in zip(units, slab):
                variables[name][first:first + step] = values


def by_penmanpet(source, target):
    import penmanpet

    with open_days(source) as days:
        out = penmanpet.dewpoint(days)
        out[["PET", "outcome"]].to_netcdf(target, engine="netcdf4")


def by_float64(source, target):
    from days import dewpoint_formulas

    with open_days(source) as days:
        observations = [days[name].astype(np.float64) for name in ("Qs", "Ta", "Td", "vp", "p")]
        pet = dewpoint_formulas(*observations)[-1].rename("PET")
        pet.attrs = {"units": "mm/d", "long_name": "potential evapotranspiration"}
        pet.to_dataset().to_netcdf(target, engine="netcdf4")


def grid_chunk(place, shape):
    """The chunk of the lazy grid at `place` (its chunk location) of `shape` (time, lat, lon):
    Qs, Ta, Td, vp, p stacked, days.py's plausible days in float32 from a seed of the place."""
    from days import stacked_dewpoint_days_float32

    return stacked_dewpoint_days_float32(shape, place)


def lazy_days(days, ny, nx):
    """A Dataset of Qs, Ta, Td, vp, p on a grid, each chunk drawn only when a task needs it."""
    import dask.array as da
    import xarray as xr

    def draw(block_info=None):
        return grid_chunk(block_info[None]["chunk-location"], block_info[None]["chunk-shape"][1:])

    chunks = ((5,),) + tuple(da.core.normalize_chunks(LAZY_CHUNKS[name], (size,))[0]
                              for name, size in (("time", days), ("lat", ny), ("lon", nx)))
    stacked = da.map_blocks(draw, chunks=chunks, dtype=np.float32, meta=np.array((), dtype=np.float32))
    coordinates = {"time": np.arange(days), "lat": np.linspace(-90, 90, ny), "lon": np.linspace(-180, 180, nx)}
    return xr.Dataset({name: (("time", "lat", "lon"), stacked[k]) for k, name in enumerate(("Qs", "Ta", "Td", "vp", "p"))},
                      coords=coordinates)


def lazy_penmanpet(days, ny, nx):
    import penmanpet

    grid = lazy_days(days, ny, nx)
    penmanpet.dewpoint(grid)["PET"].mean("time").compute()


def lazy_float64(days, ny, nx):
    import xarray as xr

    from days import dewpoint_formulas

    def block(*observations):
        return dewpoint_formulas(*(column.astype(np.float64) for column in observations))

    grid = lazy_days(days, ny, nx)
    results = xr.apply_ufunc(block, *(grid[name] for name in ("Qs", "Ta", "Td", "vp", "p")),
                             output_core_dims=[[]] * 8, dask="parallelized", output_dtypes=[np.float64] * 8)
    results[-1].mean("time").compute()


def lazy_draw(days, ny, nx):
    lazy_days(days, ny, nx)["Qs"].mean("time").compute()


STEPS = {"lazy-draw": lazy_draw, "make": make, "penmanpet": by_penmanpet, "float64": by_float64, "lazy-penmanpet": lazy_penmanpet,
         "lazy-float64": lazy_float64}


def timed(label, *arguments):
    """Runs this script's step in a child process: wall seconds and peak resident memory."""
    start = time.perf_counter()
    child = subprocess.Popen([sys.executable, __file__, *arguments])
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{label} failed")
    print(f"{label:34s} {wall:8.2f} s  peak {usage.ru_maxrss / 1024:8.0f} MiB", flush=True)
    return wall


def run_lazy(days, ny, nx):
    print(f"lazy grid: {days} days x {ny} x {nx} cells = {days * ny * nx:.3g} cell-days, float32, Dask chunks "
          f"{LAZY_CHUNKS}, mean PET over time")
    for label, step in (("penmanpet.dewpoint, mean PET", "lazy-penmanpet"),
                        ("float64 formulas, mean PET", "lazy-float64"),
                        ("the drawing alone (mean Qs)", "lazy-draw")):
        wall = timed(label, step, str(days), str(ny), str(nx))
        print(f"  {days * ny * nx / wall / 1e6:8.1f} million cell-days/s  (load average {load()})", flush=True)


def run_file(days, ny, nx, work):
    work.mkdir(parents=True, exist_ok=True)
    source = work / "days.nc"
    timed(f"make {days}x{ny}x{nx} float32 grid", "make", str(source), str(days), str(ny), str(nx))
    print(f"input: {days * ny * nx:.3g} cell-days, {source.stat().st_size / 2**20:.0f} MiB "
          f"(disk chunks {DISK_CHUNKS}, Dask chunks {DASK_CHUNKS})")
    for label, step in (("penmanpet.dewpoint -> PET file", "penmanpet"),
                        ("xarray float64 formulas -> PET", "float64")):
        target = work / f"pet-{step}.nc"
        wall = timed(label, step, str(source), str(target))
        print(f"  {days * ny * nx / wall:12.0f} cell-days/s, output {target.stat().st_size / 2**20:.0f} MiB "
              f"(load average {load()})")


def load():
    return "%.2f %.2f %.2f" % os.getloadavg()


def main():
    arguments = sys.argv[1:]
    if arguments and arguments[0] in STEPS:
        step, *rest = arguments
        STEPS[step](*(int(a) if a.isdigit() else a for a in rest))  # the sizes as numbers, the paths as text
        return
    mode = arguments.pop(0) if arguments and arguments[0] in ("lazy", "file") else "lazy"
    print(f"{os.cpu_count()} processors; load average before: {load()}")
    if mode == "lazy":
        days, ny, nx = (int(float(a)) for a in (arguments[:3] if len(arguments) >= 3 else (182, 1800, 3600)))
        run_lazy(days, ny, nx)
    else:
        days, ny, nx = (int(float(a)) for a in (arguments[:3] if len(arguments) >= 3 else (100, 1000, 1000)))
        run_file(days, ny, nx, Path(arguments[3] if len(arguments) > 3 else "/tmp/penmanpet-grid-bench"))
    print(f"load average after: {load()}")


if __name__ == "__main__":
    sys.path.insert(0, str(HERE))
    main()

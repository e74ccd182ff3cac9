#!/usr/bin/python3
"""A gridded case: a NetCDF file of days on a grid (float32, chunked on disk; 100 days of
1000 x 1000 cells, 10^8 cell-days, by default) to a NetCDF file of PET through xarray and
Dask, once by penmanpet and once by the same formulas in xarray float64 arithmetic
(bench/batch/pandas_pipeline.py's). Each step runs in a process of its own; its wall time and
peak resident memory are printed beside the file sizes.

    grid_bench.py [DAYS] [CELLS_Y] [CELLS_X] [WORK_FOLDER]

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


def main():
    if len(sys.argv) > 1 and sys.argv[1] in ("make", "penmanpet", "float64"):
        step, *paths = sys.argv[1:]
        if step == "make":
            make(paths[0], *map(int, paths[1:]))
        else:
            (by_penmanpet if step == "penmanpet" else by_float64)(*paths)
        return
    days, ny, nx = (int(float(a)) for a in (sys.argv[1:4] if len(sys.argv) > 3 else (100, 1000, 1000)))
    work = Path(sys.argv[4] if len(sys.argv) > 4 else "/tmp/penmanpet-grid-bench")
    work.mkdir(parents=True, exist_ok=True)
    source = work / "days.nc"
    print(f"{os.cpu_count()} processors; load average before: {os.getloadavg()}")
    timed(f"make {days}x{ny}x{nx} float32 grid", "make", str(source), str(days), str(ny), str(nx))
    print(f"input: {days * ny * nx:.3g} cell-days, {source.stat().st_size / 2**20:.0f} MiB "
          f"(disk chunks {DISK_CHUNKS}, Dask chunks {DASK_CHUNKS})")
    for label, step in (("penmanpet.dewpoint -> PET file", "penmanpet"),
                        ("xarray float64 formulas -> PET", "float64")):
        target = work / f"pet-{step}.nc"
        wall = timed(label, step, str(source), str(target))
        print(f"  {days * ny * nx / wall:12.0f} cell-days/s, output {target.stat().st_size / 2**20:.0f} MiB")
    print(f"load average after: {os.getloadavg()}")


if __name__ == "__main__":
    sys.path.insert(0, str(HERE))
    main()

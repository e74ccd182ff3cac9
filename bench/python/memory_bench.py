#!/usr/bin/python3
"""penmanpet on arrays in memory: 10^7 days on all cores beside NumPy float64 vectorized
arithmetic of the same formulas (bench/batch/pandas_pipeline.py's) in the same run, the same
days on one core, and one scalar call. Best of REPEATS, the runs taking turns (and the
median ratio); the machine's load before and after.

    memory_bench.py [ROWS] [REPEATS]

Import penmanpet from an install, or with PYTHONPATH=BUILD/python from a build (Release for
figures worth quoting)."""
import os
import sys
import time
import timeit

import numpy as np

import penmanpet
from days import dewpoint_days, dewpoint_formulas


def timings(repeats, runs):
    """Each run timed `repeats` times, the runs taking turns, so that a change in the machine's
    load falls on all of them alike: {name: sorted seconds}."""
    times = {name: [] for name in runs}
    for _ in range(repeats):
        for name, run in runs.items():
            start = time.perf_counter()
            run()
            times[name].append(time.perf_counter() - start)
    return {name: sorted(seconds) for name, seconds in times.items()}


def main():
    rows = int(float(sys.argv[1])) if len(sys.argv) > 1 else 10**7
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    print(f"penmanpet {penmanpet.__version__} from {os.path.dirname(penmanpet.__file__)}")
    print(f"{os.cpu_count()} processors; load average before: {os.getloadavg()}")
    days = dewpoint_days(rows)

    times = timings(repeats, {
        "numpy": lambda: dewpoint_formulas(*days),
        "all cores": lambda: penmanpet.dewpoint(*days),
        "one core": lambda: penmanpet.dewpoint(*days, threads=1),
        "error texts": lambda: penmanpet.dewpoint(*days).error,
    })
    numpy_time, all_cores, one_core, error_text = (times[name][0] for name in times)
    median = {name: seconds[len(seconds) // 2] for name, seconds in times.items()}
    result = penmanpet.dewpoint(*days)
    ok = int(result.ok.sum())

    calls = 20000
    scalar = min(timeit.repeat(lambda: penmanpet.dewpoint(20.0, 25.0, 15.0, 150.0, 1000.0), number=calls,
                               repeat=5)) / calls

    print(f"rows: {rows:.3g} (float64 in; {ok} with results)")
    print(f"numpy float64 formulas:      {numpy_time:8.3f} s  {rows / numpy_time:12.0f} rows/s")
    print(f"penmanpet, all cores:        {all_cores:8.3f} s  {rows / all_cores:12.0f} rows/s"
          f"  ratio to numpy {all_cores / numpy_time:.3f} (medians: {median['all cores'] / median['numpy']:.3f})")
    print(f"penmanpet, one core:         {one_core:8.3f} s  {rows / one_core:12.0f} rows/s")
    print(f"  with the error texts:      {error_text:8.3f} s (all cores, then .error)")
    print(f"one scalar call:             {scalar * 1e6:8.2f} us")
    print(f"load average after: {os.getloadavg()}")


if __name__ == "__main__":
    main()

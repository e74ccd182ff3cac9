#!/usr/bin/python3
"""penmanpet on arrays in memory beside NumPy float64 arithmetic of the same formulas
(float64_formulas.py: written as a careful user writes them, every result kept), both sides
on the same cores and the same days in the same run, for each program:

  one core   the process pinned to one processor: penmanpet threads=1 against the formulas
             on the whole arrays;
  all cores  every processor the process may use: penmanpet threads=0 (one thread each)
             against the formulas on as many equal chunks of the days on as many threads
             (a ThreadPoolExecutor; NumPy releases the GIL in its loops), each chunk's
             results written into whole result arrays as penmanpet writes its own. One
             chunk a thread is NumPy's best here: with chunks of 2^16 days the threads wait
             for the GIL between the operations, and 10^7 days took three times as long.

Each side is timed REPEATS times, the two taking turns so that a change in the machine's
load falls on both alike; the best and the median time of each and their ratios
(penmanpet / NumPy: below 1 is faster) are printed with the load average before and after.

    memory_bench.py [ROWS] [REPEATS] [CORE]      defaults: 10^7, 5, the first allowed

Import penmanpet from an install, or with PYTHONPATH=BUILD/python from a build (Release for
figures worth quoting)."""
import os
import sys
import time
import timeit
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import penmanpet
from days import DAYS, FORMULAS

def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def timings(repeats, runs):
    """Each run timed `repeats` times, the runs taking turns: {name: sorted seconds}."""
    times = {name: [] for name in runs}
    for _ in range(repeats):
        for name, run in runs.items():
            start = time.perf_counter()
            run()
            times[name].append(time.perf_counter() - start)
    return {name: sorted(seconds) for name, seconds in times.items()}


def numpy_on_threads(formulas, days, workers):
    """The formulas on `workers` equal chunks of the days, each on a thread, into whole arrays."""
    rows = len(days[0])
    chunk_rows = -(-rows // workers)
    count = len(formulas(*(column[:1] for column in days)))
    results = [np.empty(rows) for _ in range(count)]

    def chunk(first):
        last = min(first + chunk_rows, rows)
        for whole, part in zip(results, formulas(*(column[first:last] for column in days))):
            whole[first:last] = part

    with ThreadPoolExecutor(max_workers=workers) as pool:
        list(pool.map(chunk, range(0, rows, chunk_rows)))
    return results


def compare(title, repeats, rows, package, numpy):
    """Times both sides in turns and prints them and their ratios."""
    print(f"  {title} ({load()})")
    times = timings(repeats, {"penmanpet": package, "numpy": numpy})
    best = {name: seconds[0] for name, seconds in times.items()}
    median = {name: seconds[len(seconds) // 2] for name, seconds in times.items()}
    for name, label in (("penmanpet", "penmanpet"), ("numpy", "NumPy float64 formulas")):
        print(f"    {label:24s} best {best[name]:7.3f} s  median {median[name]:7.3f} s"
              f"  {rows / best[name] / 1e6:7.2f} million days/s")
    print(f"    ratio penmanpet/NumPy    best {best['penmanpet'] / best['numpy']:7.3f}    "
          f"median {median['penmanpet'] / median['numpy']:7.3f}      ({load()})")


def main():
    rows = int(float(sys.argv[1])) if len(sys.argv) > 1 else 10**7
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    allowed = sorted(os.sched_getaffinity(0))
    core = int(sys.argv[3]) if len(sys.argv) > 3 else allowed[0]
    print(f"penmanpet {penmanpet.__version__} from {os.path.dirname(penmanpet.__file__)}; NumPy {np.__version__}")
    openblas = " ".join(f"{k}={v}" for k, v in sorted(os.environ.items()) if k.startswith("OPENBLAS"))
    print(f"{len(allowed)} processors allowed; {openblas or 'no OPENBLAS_ variables'} (elementwise NumPy does "
          f"not use OpenBLAS); {rows:.3g} float64 days, best and median of {repeats}")

    for program, days_of in DAYS.items():
        days = days_of(rows)
        run = getattr(penmanpet, program)
        formulas = FORMULAS[program]
        ok = int(run(*days).ok.sum())
        print(f"{program}: {ok} of {rows} days with results")
        os.sched_setaffinity(0, {core})
        compare(f"one core (processor {core})", repeats, rows, lambda: run(*days, threads=1),
                lambda: formulas(*days))
        os.sched_setaffinity(0, allowed)
        compare(f"all {len(allowed)} processors", repeats, rows, lambda: run(*days, threads=0),
                lambda: numpy_on_threads(formulas, days, len(allowed)))
        del days

    calls = 20000
    scalar = min(timeit.repeat(lambda: penmanpet.dewpoint(20.0, 25.0, 15.0, 150.0, 1000.0), number=calls,
                               repeat=5)) / calls
    print(f"one scalar call dewpoint(20, 25, 15, 150, 1000): {scalar * 1e6:.2f} us")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""How many rows take the exact path: the days of the benchmarks written as files of stored
Singles and compared, fast path against exact path, by BUILD/bench/fastpath_identity, which
prints the days, those left to the exact path and their share, and the differences (0).

  station   the tables of bench/batch/make_table.py (a logger's decimals), both programs;
            each decimal of up to ten digits is the Single of its nearest double. The rows
            that end in an error (the wet bulb out of range) take the exact path by design:
            their count, from the program's own run of the table, is printed beside.
  grid      whole chunks of grid_bench.py's lazy grid, the dew point

    exact_path_share.py BUILD [ROWS]        ROWS of each (10^6 by default)"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent


def write_days(path, columns):
    """One day a line: the bits of its five Singles in hex."""
    bits = np.stack([np.asarray(c, dtype=np.float32).view(np.uint32) for c in columns], axis=1)
    np.savetxt(path, bits, fmt="%08x")


def station_days(program, rows, work):
    table = work / f"{program}.csv"
    subprocess.run([sys.executable, HERE.parent / "batch" / "make_table.py", program, str(rows), table], check=True)
    # The five observation columns after the date and the station.
    values = np.loadtxt(table, delimiter=",", skiprows=1, usecols=range(2, 7), dtype=np.float64)
    return values.T, table


def grid_days(rows):
    from grid_bench import LAZY_CHUNKS, grid_chunk

    shape = (LAZY_CHUNKS["time"], LAZY_CHUNKS["lat"], LAZY_CHUNKS["lon"])
    chunks = []
    for n in range(-(-rows // int(np.prod(shape)))):
        chunks.append(grid_chunk((0, n, 2 * n, 3 * n), shape).reshape(5, -1))  # chunks far apart
    return np.concatenate(chunks, axis=1)[:, :rows]


def main():
    build = Path(sys.argv[1])
    rows = int(float(sys.argv[2])) if len(sys.argv) > 2 else 10**6
    tool = build / "bench" / "fastpath_identity"
    sys.path.insert(0, str(HERE))
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        sets = [(f"station days ({program})", program, *station_days(program, rows, work))
                for program in ("dewpoint", "wetbulb")]
        sets.append(("grid cell-days", "dewpoint", grid_days(rows), None))
        for label, program, columns, table in sets:
            days = work / "days.txt"
            write_days(days, columns)
            line = subprocess.run([tool, "--program", program, "--days-file", days], check=True,
                                  capture_output=True, text=True).stdout.strip()
            print(f"{label:24s} {line.replace(str(days), 'days')}", flush=True)
            if table is not None:
                output = subprocess.run([build / f"pet_{program}", "--csv", table], check=True, capture_output=True,
                                        text=True).stdout
                errors = sum(1 for row in output.splitlines()[1:] if not row.endswith(",,"))
                print(f"{'':24s} of which {errors} rows end in an error (the table's own run)")


if __name__ == "__main__":
    main()

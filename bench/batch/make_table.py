#!/usr/bin/python3
"""Writes a table of N plausible days for the batch benchmark: a date, a station, and
Qs, Ta, the humidity column (Td or Tw) and vp and p with the decimals a logger writes.

    make_table.py dewpoint|wetbulb N FILE
"""
import datetime
import random
import sys


def main():
    program, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    humidity = "Td" if program == "dewpoint" else "Tw"
    rng = random.Random(20261224)
    day = datetime.date(1950, 1, 1)
    with open(path, "w", newline="\n") as out:
        out.write(f"date,station,Qs,Ta,{humidity},vp,p\n")
        lines = []
        for i in range(count):
            Ta = rng.uniform(-10.0, 40.0)
            below = rng.uniform(0.5, 15.0)
            lines.append(
                f"{day + datetime.timedelta(days=i % 36500)},ST{i % 7:02d},"
                f"{rng.uniform(1.0, 32.0):.1f},{Ta:.1f},{Ta - below:.1f},"
                f"{rng.uniform(20.0, 400.0):.0f},{rng.uniform(960.0, 1040.0):.1f}\n")
            if len(lines) == 10000:
                out.writelines(lines)
                lines.clear()
        out.writelines(lines)


if __name__ == "__main__":
    main()

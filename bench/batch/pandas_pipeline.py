#!/usr/bin/python3
"""What a user would otherwise write for a table of days: pandas read_csv, the dew-point
formulas in numpy float64, to_csv. The same table and the same output columns as
pet_dewpoint --csv (not the same digits: float64 throughout, no Single stores, the
default float text), for the time it takes.

    pandas_pipeline.py IN.csv OUT.csv
"""
import sys
from pathlib import Path

import numpy as np
import pandas as pd

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "python"))
from float64_formulas import dewpoint_formulas  # noqa: E402  (bench/python's, as a careful user writes them)


def main():
    table = pd.read_csv(sys.argv[1])
    Qs, Ta, Td, vp, p = (table[c].to_numpy(dtype=np.float64) for c in ("Qs", "Ta", "Td", "vp", "p"))
    Qn, delta_ratio, gamma_ratio, es_Ta, e, Ea, E, PET = dewpoint_formulas(Qs, Ta, Td, vp, p)
    for name, values in (("Qn", Qn), ("delta_ratio", delta_ratio), ("gamma_ratio", gamma_ratio), ("es_Ta", es_Ta),
                         ("e", e), ("Ea", Ea), ("E", E), ("PET", PET)):
        table[name] = values
    table["error"] = np.where(np.isfinite(PET), "", "error")
    table.to_csv(sys.argv[2], index=False)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""What a user would otherwise write for a table of days: pandas read_csv, the dew-point
formulas in numpy float64, to_csv. The same table and the same output columns as
pet_dewpoint --csv (not the same digits: float64 throughout, no Single stores, the
default float text), for the time it takes.

    pandas_pipeline.py IN.csv OUT.csv
"""
import sys

import numpy as np
import pandas as pd


def dewpoint_formulas(Qs, Ta, Td, vp, p):
    """The dew-point chain in float64 vectorized arithmetic: Qn, delta_ratio, gamma_ratio,
    es_Ta, e, Ea, E, PET (NumPy arrays, or xarray DataArrays for bench/python)."""
    with np.errstate(all="ignore"):
        Qn = (Qs * 0.1706 + (Qs * 0.0001256) * (17.8 + Ta) ** 1.87 + (Qs * 0.0022485) * Qs
              - (((Qs * 0.000001364) * Qs) * (Ta - 7.2)) * (Ta - 7.2) - 1.02)
        delta_ratio = 1.0 / ((p * 0.00066) / (Ta * 0.00815 + 0.8912) ** 7 + 1.0)
        gamma_ratio = 1.0 - delta_ratio
        es_Ta = (((Ta * 0.00738 + 0.8072) ** 8 - np.abs(Ta * 1.8 + 48) * 0.000019) + 0.001316) * 33.8639
        e = es_Ta * (((112 - Ta * 0.1) + Td) / (Ta * 0.9 + 112)) ** 8
        Ea = (vp * 0.0029 + 0.42) * (es_Ta - e) ** 0.88
        E = Qn * delta_ratio + Ea * gamma_ratio
        PET = E * 0.7
    return Qn, delta_ratio, gamma_ratio, es_Ta, e, Ea, E, PET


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

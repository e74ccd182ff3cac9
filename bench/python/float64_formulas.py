"""Both statement chains in float64 vectorised arithmetic, as a careful NumPy user writes them
for speed: the integer powers by multiplication (x**8 as three squarings), the powers 1.87 and
0.88 by np.power, every result kept as an array. Doubles throughout, no Single stores: not
the programs' digits, only the same work for the time it takes. The dew-point chain takes
NumPy arrays or xarray DataArrays; the wet-bulb chain NumPy arrays."""
import numpy as np


def _net_radiation(Qs, Ta):
    return (Qs * 0.1706 + (Qs * 0.0001256) * np.power(17.8 + Ta, 1.87) + (Qs * 0.0022485) * Qs
            - (((Qs * 0.000001364) * Qs) * (Ta - 7.2)) * (Ta - 7.2) - 1.02)


def _slope_ratio(Ta, p):
    x = Ta * 0.00815 + 0.8912
    x2 = x * x
    return 1.0 / ((p * 0.00066) / (x2 * x2 * x2 * x) + 1.0)


def _eighth_power(x):
    x2 = x * x
    x4 = x2 * x2
    return x4 * x4


def _saturation(T):
    return ((_eighth_power(T * 0.00738 + 0.8072) - np.abs(T * 1.8 + 48) * 0.000019) + 0.001316) * 33.8639


def _evaporation(vp, es_Ta, e, Qn, delta_ratio, gamma_ratio):
    Ea = (vp * 0.0029 + 0.42) * np.power(es_Ta - e, 0.88)
    E = Qn * delta_ratio + Ea * gamma_ratio
    return Ea, E, E * 0.7


def dewpoint_formulas(Qs, Ta, Td, vp, p):
    """Qn, delta_ratio, gamma_ratio, es_Ta, e, Ea, E, PET."""
    with np.errstate(all="ignore"):
        Qn = _net_radiation(Qs, Ta)
        delta_ratio = _slope_ratio(Ta, p)
        gamma_ratio = 1.0 - delta_ratio
        es_Ta = _saturation(Ta)
        e = es_Ta * _eighth_power(((112 - Ta * 0.1) + Td) / (Ta * 0.9 + 112))
        Ea, E, PET = _evaporation(vp, es_Ta, e, Qn, delta_ratio, gamma_ratio)
    return Qn, delta_ratio, gamma_ratio, es_Ta, e, Ea, E, PET


def wetbulb_formulas(Qs, Ta, Tw, vp, p):
    """Qn, delta_ratio, gamma_ratio, es_Ta, es_Tw, e, Ea, E, PET; NaN where the wet bulb lies
    outside both the ice and the water range."""
    with np.errstate(all="ignore"):
        Qn = _net_radiation(Qs, Ta)
        delta_ratio = _slope_ratio(Ta, p)
        gamma_ratio = 1.0 - delta_ratio
        es_Ta = _saturation(Ta)
        es_Tw = _saturation(Tw)
        TaK = 273.16 + Ta
        TwK = 273.16 + Tw
        p_hecto = p * 0.01
        es_Tw_hecto = es_Tw * 0.01
        ice = (TwK - 255.38) * (273.16 - TwK) >= 0
        water = (TwK - 273.16) * (338.72 - TwK) >= 0
        L = np.where(ice, 2839683.144 - (TwK - 255.38) * 212.56384,
                     np.where(water, 2502535.259 - (TwK - 273.16) * 2385.76424, np.nan))
        psy_term = (((es_Tw_hecto - p_hecto) * 1619.0073) * (TaK - TwK)) / L
        e = ((psy_term + es_Tw_hecto) / (1.0 - (psy_term * 0.15577) / p_hecto)) * 100
        Ea, E, PET = _evaporation(vp, es_Ta, e, Qn, delta_ratio, gamma_ratio)
    return Qn, delta_ratio, gamma_ratio, es_Ta, es_Tw, e, Ea, E, PET


FORMULAS = {"dewpoint": dewpoint_formulas, "wetbulb": wetbulb_formulas}

// The formula statements that both programs share. Each reads stored Singles, evaluates
// its formula in Extended in a fixed order and grouping, and returns the stored Single.
#pragma once

#include "fault.h"
#include "single.h"

namespace penman {

// Net radiation Qn (mm/d) from the insolation Qs and the air temperature Ta.
Single computeQn(Single Qs, Single Ta, StatementSite at);
// delta/(gamma+delta) from the pressure p (mb) and Ta.
Single computeDeltaRatio(Single p, Single Ta, StatementSite at);
// gamma/(gamma+delta) = 1 − deltaRatio.
Single computeGammaRatio(Single deltaRatio, Location check);
// Saturation vapour pressure (mb) at the temperature T (°C).
Single satVapourPressure(Single T, StatementSite at);
// Vapour pressure e (mb) from the dew point Td.
Single computeDewPointE(Single esTa, Single Ta, Single Td, StatementSite at);
// The aerodynamic term Ea (mm/d) from the wind run vp and the saturation deficit.
Single computeEa(Single vp, Single esTa, Single e, StatementSite at);
// The combination evaporation E (mm/d).
Single computeE(Single Qn, Single deltaRatio, Single Ea, Single gammaRatio, Location check);
// PET = 0.7 · E (mm/d).
Single computePET(Single E, Location check);

} // namespace penman

// The statements that derive the vapour pressure from a wet-bulb reading.
#pragma once

#include "fault.h"
#include "single.h"

namespace penman {

enum class WetBulbRange { Ice, Water, OutOfRange };

// The two range tests of computeWetBulbRange are sites of their own.
struct RangeTestSites {
    Location firstTest = 0;
    Location secondTest = 0;
};

// T (°C) in kelvin: 273.16 + T.
Single computeKelvin(Single T, Location check);
// A pressure in units of 100 mb: x × 0.01 (a multiplication by the Single 0.01).
Single computeHecto(Single x, Location check);
// Ice for a TwK from 255.38 to 273.16, Water above that up to 338.72, else OutOfRange.
WetBulbRange computeWetBulbRange(Single TwK, RangeTestSites at);
// The latent heat L (J/kg) of the range, Ice or Water.
Single computeL(Single TwK, WetBulbRange range, Location check);
Single computePsyTerm(Single esTwHecto, Single pHecto, Single TaK, Single TwK, Single L, Location check);
Single computeEHecto(Single psyTerm, Single esTwHecto, Single pHecto, Location check);
// e (mb) = eHecto × 100.
Single computeWetBulbE(Single eHecto, Location check);

} // namespace penman

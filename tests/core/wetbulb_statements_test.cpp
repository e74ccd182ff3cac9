// The wet-bulb statements: the range choice at its bounds, the latent heat, and the
// psychrometric vapour pressure.
#include "core_test_support.h"

#include <cmath>
#include <functional>

namespace penman::testing {
namespace {

// Follows the wet-bulb calculation from Celsius readings to the vapour pressure: conversion to
// kelvin, choice of the ice or water range, latent heat, and the statements that combine them. The
// single steps are checked first, mostly at exact Singles on either side of a bound; wetBulbE then
// chains them all as one run. The two range tests and the last two statements of that chain have
// locations of their own, so a fault's site shows where the run stopped.
constexpr RangeTestSites RANGE_SITES{.firstTest = 50, .secondTest = 51};
constexpr Location CHECK = 60;

Single kelvin(Single T) { return computeKelvin(T, CHECK); }

TEST(WetBulbRange, TheBoundsAreTheStoredSingles) {
    struct Case {
        float Tw;
        std::uint32_t expectedTwKBits; // 0: not checked
        WetBulbRange range;
    };
    // Singles just above 256 are 2^-15 apart, so a Tw slightly under 2^-16 is lost in rounding and
    // TwK stays at 273.16, still Ice. 0.00002 is over that half step, so TwK moves up one Single
    // and becomes Water.
    const std::vector<Case> cases = {
        {-17.78f, 0x437F6148, WetBulbRange::Ice}, // TwK = 255.38 exactly
        {-17.78001f, 0, WetBulbRange::OutOfRange},
        {-17.8f, 0, WetBulbRange::OutOfRange},
        {0.0f, 0x4388947B, WetBulbRange::Ice}, // TwK = 273.16: the first test decides
        {0x1.fffffep-17f, 0x4388947B, WetBulbRange::Ice},
        {-0x1.fffffep-17f, 0x4388947B, WetBulbRange::Ice},
        {0.00002f, 0, WetBulbRange::Water},
        {18.0f, 0, WetBulbRange::Water},
        {-1.0f, 0, WetBulbRange::Ice},
        {65.56f, 0x43A95C29, WetBulbRange::Water}, // TwK = 338.72 exactly
        {65.56001f, 0, WetBulbRange::OutOfRange},
        {70.0f, 0, WetBulbRange::OutOfRange},
    };
    for (const auto& c : cases) {
        const Single TwK = kelvin(S(c.Tw));
        // Zero can mark an unchecked entry because it is the bit pattern of 0.0, which no TwK in
        // the table has.
        if (c.expectedTwKBits) {
            EXPECT_EQ(TwK.bits(), c.expectedTwKBits) << c.Tw;
        }
        EXPECT_EQ(computeWetBulbRange(TwK, RANGE_SITES), c.range) << c.Tw;
    }
    // Both values are one Single step outside their bounds: 2^-16 below the stored 255.38 and
    // 2^-15 above the stored 338.72.
    EXPECT_EQ(kelvin(S(-17.78001f)), S(255.37998962402344f));
    EXPECT_EQ(kelvin(S(65.56001f)), S(338.72003173828125f));
}

TEST(WetBulbRange, AnInfiniteTwKIsOutOfRangeAndANaNFaultsAtTheFirstTest) {
    // Infinity can be ordered against the bounds and simply lies outside them. A NaN cannot be
    // ordered, so the first comparison already faults.
    EXPECT_EQ(computeWetBulbRange(bitsSingle(0x7F800000), RANGE_SITES), WetBulbRange::OutOfRange);
    const auto fault = faultOf([] { (void)computeWetBulbRange(bitsSingle(0x7FC00000), RANGE_SITES); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->code, FAULT_ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(fault->site, RANGE_SITES.firstTest);
}

// Singles of this size are 0.25 apart, so these equalities hold the rounding to the last bit. The
// range is an argument of its own and must match TwK, since ice and water follow different lines.
TEST(ComputeL, TheLatentHeatAtTheBoundsOfEachRange) {
    EXPECT_EQ(computeL(kelvin(S(-17.78f)), WetBulbRange::Ice, CHECK), S(2839683.25f));
    EXPECT_EQ(computeL(kelvin(S(0.0f)), WetBulbRange::Ice, CHECK), S(2835903.75f));
    EXPECT_EQ(computeL(kelvin(S(65.56f)), WetBulbRange::Water, CHECK), S(2346124.5f));
    EXPECT_EQ(computeL(kelvin(S(18.0f)), WetBulbRange::Water, CHECK), S(2459591.5f));
    EXPECT_EQ(computeL(kelvin(S(-1.0f)), WetBulbRange::Ice, CHECK), S(2836116.25f));
}

TEST(ComputeHecto, MultipliesByTheSingleHundredth) {
    // For p = 910 the product by the Single 0.01 and the quotient by 100 differ.
    const Single byProduct = computeHecto(S(910), CHECK);
    // The Single 0.01 is about 0.0099999998, so the product is 9.0999998 and rounds to 9.09999943,
    // while the quotient 9.1 rounds to the next Single up.
    EXPECT_EQ(byProduct, storeSingle(Extended(S(910)) * constants::K_0_01));
    EXPECT_NE(byProduct, storeSingle(Extended(S(910)) / Extended::fromInteger(100)));
    EXPECT_EQ(byProduct, S(9.09999943f));
}

struct Readings {
    float Ta, Tw, p;
};

// Runs the whole chain for one set of readings. The chosen range goes straight to computeL, so Tw
// must lie between -17.78 and 65.56. The scaled saturation pressure is handed out on request,
// before any of the later statements can fault.
Single wetBulbE(Readings r, Single* esTwHecto = nullptr) {
    const Single esTw = satVapourPressure(S(r.Tw), {CHECK, CHECK});
    const Single TaK = kelvin(S(r.Ta)), TwK = kelvin(S(r.Tw));
    const Single pHecto = computeHecto(S(r.p), CHECK);
    const Single hecto = computeHecto(esTw, CHECK);
    if (esTwHecto)
        *esTwHecto = hecto;
    const WetBulbRange range = computeWetBulbRange(TwK, RANGE_SITES);
    const Single L = computeL(TwK, range, CHECK);
    const Single psyTerm = computePsyTerm(hecto, pHecto, TaK, TwK, L, CHECK);
    const Single eHecto = computeEHecto(psyTerm, hecto, pHecto, 61);
    return computeWetBulbE(eHecto, 62);
}

TEST(WetBulbE, EqualTemperaturesGiveTheScaledSaturationPressure) {
    Single esTwHecto;
    const Single e = wetBulbE({25, 25, 1000}, &esTwHecto);
    // With no temperature difference the psychrometric term vanishes. The comparison uses the
    // stored hundredth times 100, not esTw, because the two roundings need not cancel.
    EXPECT_EQ(e, storeSingle(Extended(esTwHecto) * constants::K_100));
}

TEST(WetBulbE, TheExampleReadings) {
    // The expected values have five decimals, and the tolerance is half a unit of the last. The
    // first reading takes the water range, the second the ice range.
    EXPECT_NEAR(wetBulbE({25, 18, 1000}).toFloat(), 16.11833f, 0.000005f);
    EXPECT_NEAR(wetBulbE({2, -1, 1010}).toFloat(), 3.96504f, 0.000005f);
    // An air temperature below the wet-bulb temperature passes: e then exceeds esTw.
    const Single esTw = satVapourPressure(S(20), {CHECK, CHECK});
    EXPECT_GT(wetBulbE({10, 20, 1000}).toFloat(), esTw.toFloat());
}

TEST(WetBulbE, AZeroPressureDividesByZero) {
    // 7e-44 is stored as 50 times the smallest Single. Times 0.01 it falls just under half of that
    // smallest value, so the stored pHecto is 0 although p is not.
    for (Readings r : {Readings{0, 0, 0}, Readings{25, 18, 0}, Readings{25, 18, 7e-44f}}) {
        const auto fault = faultOf([&] { (void)wetBulbE(r); });
        ASSERT_TRUE(fault) << r.Ta << " " << r.Tw << " " << r.p;
        EXPECT_EQ(fault->code, FAULT_DIVISION_BY_ZERO);
        EXPECT_EQ(fault->site, 61);
    }
}

TEST(WetBulbE, AHugePressureWithALargeTemperatureDifferenceOverflows) {
    // Each of the three statements after the range choice can meet the overflow itself.
    const Single psyTerm = S(1e38f);
    const Single pHectoNearPsyTerm = storeSingle(Extended(psyTerm) * constants::K_0_15577); // q is tiny
    struct Case {
        const char* statement;
        std::function<void()> run;
    };
    // In the last case 3.4e37 fits a Single, but 100 times it, 3.4e39, does not.
    const std::vector<Case> cases = {
        {"computePsyTerm", [] { (void)computePsyTerm(S(0), S(3e36f), S(5e6f), S(273.16f), S(2.4e6f), CHECK); }},
        {"computeEHecto", [&] { (void)computeEHecto(psyTerm, S(0), pHectoNearPsyTerm, CHECK); }},
        {"computeWetBulbE", [] { (void)computeWetBulbE(S(3.4e37f), CHECK); }},
    };
    for (const auto& c : cases) {
        const auto fault = faultOf(c.run);
        ASSERT_TRUE(fault) << c.statement;
        EXPECT_EQ(fault->code, FAULT_OVERFLOW) << c.statement;
        // Each statement is called directly with the same location, so the case name, not the
        // site, tells them apart.
        EXPECT_EQ(fault->site, CHECK) << c.statement;
    }
}

} // namespace
} // namespace penman::testing

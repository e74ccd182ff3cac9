// Exhaustive sweeps over the Singles where a decision changes: every wet-bulb temperature
// near the two range bounds and near 0 through the kelvin conversion and the range choice,
// and every air temperature near −17.8 through the net radiation. Each outcome is held
// against the rule written out independently here, on the stored values.
#include "penman_core.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace penman {
namespace {

constexpr int SINGLES_EACH_SIDE = 4000;

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The bounds, as the Singles the program compares with.
const float BOUND_255_38 = fromBits(0x437F6148);
const float BOUND_273_16 = fromBits(0x4388947B);
const float BOUND_338_72 = fromBits(0x43A95C29);

const char* rangeName(WetBulbRange range) {
    switch (range) {
    case WetBulbRange::Ice:
        return "Ice";
    case WetBulbRange::Water:
        return "Water";
    case WetBulbRange::OutOfRange:
        return "OutOfRange";
    }
    return "?";
}

WetBulbRange expectedRange(float TwK) {
    if (BOUND_255_38 <= TwK && TwK <= BOUND_273_16)
        return WetBulbRange::Ice;
    if (BOUND_273_16 < TwK && TwK <= BOUND_338_72)
        return WetBulbRange::Water;
    return WetBulbRange::OutOfRange;
}

// The Single nearest to 273.16 + Tw: with both operands Singles, one IEEE single addition.
float expectedKelvin(float Tw) {
    volatile float offset = BOUND_273_16;
    volatile float sum = offset + Tw;
    return sum;
}

// Calls `check` with every Single from `count` steps below `centre` to `count` steps above.
template <class Check> void sweepAround(float centre, int count, Check&& check) {
    float value = centre;
    for (int i = 0; i < count; ++i)
        value = std::nextafter(value, -INFINITY);
    for (int i = 0; i < 2 * count + 1; ++i) {
        check(value);
        value = std::nextafter(value, INFINITY);
    }
}

struct SweepCentre {
    const char* name;
    float Tw;
    int outcomes; // how many of the three outcomes the sweep meets
};

void PrintTo(const SweepCentre& c, std::ostream* out) { *out << c.name; } // a failure names its case

class WetBulbRangeSweep : public ::testing::TestWithParam<SweepCentre> {};

TEST_P(WetBulbRangeSweep, EverySingleTakesTheRangeOfItsStoredKelvin) {
    int seen[3] = {0, 0, 0};
    sweepAround(GetParam().Tw, SINGLES_EACH_SIDE, [&](float Tw) {
        const Single TwK = computeKelvin(Single::fromFloat(Tw), 1);
        ASSERT_EQ(TwK.bits(), std::bit_cast<std::uint32_t>(expectedKelvin(Tw))) << "Tw " << Tw;
        const WetBulbRange range = computeWetBulbRange(TwK, {.firstTest = 2, .secondTest = 3});
        const WetBulbRange expected = expectedRange(TwK.toFloat());
        ASSERT_EQ(rangeName(range), std::string(rangeName(expected)))
            << "Tw " << std::hexfloat << Tw << " TwK " << TwK.toFloat();
        ++seen[static_cast<int>(range)];
    });
    // The sweeps across a bound meet the outcomes on both of its sides.
    const int outcomes = (seen[0] > 0) + (seen[1] > 0) + (seen[2] > 0);
    EXPECT_EQ(outcomes, GetParam().outcomes);
}

// −17.78 and 65.56 are the Singles whose kelvin is exactly the lower and upper bound; near 0
// every Tw of magnitude below 2^-16 gives 273.16 (Ice); just above 2^-16 the kelvin rises
// past 273.16 (Water), while below −2^-16 it falls and stays Ice.
INSTANTIATE_TEST_SUITE_P(Bounds, WetBulbRangeSweep,
                         ::testing::Values(SweepCentre{"lower_bound", -17.78f, 2},
                                           SweepCentre{"upper_bound", 65.56f, 2}, SweepCentre{"zero", 0.0f, 1},
                                           SweepCentre{"minus_zero", -0.0f, 1},
                                           SweepCentre{"above_zero_where_kelvin_moves", 0x1p-16f, 2},
                                           SweepCentre{"below_zero_where_kelvin_moves", -0x1p-16f, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(WetBulbRangeSweep, TheBoundsThemselves) {
    EXPECT_EQ(computeKelvin(Single::fromFloat(-17.78f), 1).toFloat(), BOUND_255_38);
    EXPECT_EQ(computeKelvin(Single::fromFloat(65.56f), 1).toFloat(), BOUND_338_72);
    EXPECT_EQ(computeWetBulbRange(Single::fromFloat(BOUND_273_16), {2, 3}), WetBulbRange::Ice);
}

TEST(NetRadiationSweep, FaultFiveAtThePowerCallExactlyBelowMinus17_8) {
    const float limit = fromBits(0xC18E6666); // the Single nearest −17.8
    ASSERT_EQ(limit, -17.8f);
    int faults = 0;
    sweepAround(limit, SINGLES_EACH_SIDE, [&](float Ta) {
        const bool expectFault = Ta < limit;
        try {
            computeQn(Single::fromFloat(20.0f), Single::fromFloat(Ta), {.check = 10, .powerCall = 11});
            ASSERT_FALSE(expectFault) << "no fault for Ta " << std::hexfloat << Ta;
        } catch (const RuntimeFault& fault) {
            ASSERT_TRUE(expectFault) << "fault " << fault.code << " for Ta " << std::hexfloat << Ta;
            ASSERT_EQ(fault.code, FAULT_ILLEGAL_FUNCTION_CALL);
            ASSERT_EQ(fault.site, 11);
            ++faults;
        }
    });
    EXPECT_EQ(faults, SINGLES_EACH_SIDE);
}

} // namespace
} // namespace penman

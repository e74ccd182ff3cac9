// The decision of a store: which doubles with which bounds give their Single, and which are
// left to the exact path. Around the midpoint between 1 and its successor 1 + 2^-23.
#include "fast_rows.h"
#include "scalar_lanes.h"

#define FASTPATH_LANES_NAMESPACE portable
#include "chains-inl.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace penman::fastpath {
namespace {

constexpr double MIDPOINT = 1.0 + 0x1p-24; // between 1 and 1 + 2^-23

struct DecisionCase {
    std::string name;
    double v;
    double e;
    bool withoutMargin;
    bool proven;
    double stored; // when proven
};

std::ostream& operator<<(std::ostream& out, const DecisionCase& c) {
    return out << c.name << ": v " << std::hexfloat << c.v << " e " << c.e << std::defaultfloat
               << (c.withoutMargin ? " without margin" : "");
}

class StoreDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(StoreDecision, ProvesOnlyWhereTheWholeIntervalRoundsToOneSingle) {
    const DecisionCase& c = GetParam();
    bool proven = true;
    const double stored = portable::storeSingle<ScalarLanes>({c.v, c.e}, proven, DecisionRule{c.withoutMargin});
    EXPECT_EQ(proven, c.proven);
    if (c.proven && proven) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(stored), std::bit_cast<std::uint64_t>(c.stored));
    }
}

const double INF = std::numeric_limits<double>::infinity();
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreDecision,
    ::testing::Values(
        // Exact values: the tie goes to the even Single, as the store's rounding does.
        DecisionCase{"ExactTieToEvenBelow", MIDPOINT, 0.0, false, true, 1.0},
        DecisionCase{"ExactTieToEvenAbove", 1.0 + 3 * 0x1p-24, 0.0, false, true, 1.0 + 0x1p-22},
        DecisionCase{"ExactZero", 0.0, 0.0, false, true, 0.0},
        DecisionCase{"ExactNegativeZeroKeepsItsSign", -0.0, 0.0, false, true, -0.0},
        DecisionCase{"ExactLargestSingle", 0x1.fffffep127, 0.0, false, true, 0x1.fffffep127},
        DecisionCase{"ExactBeyondTheSingleRange", 0x1p128, 0.0, false, false, 0.0},
        DecisionCase{"ExactSubnormalSingle", 0x1p-130, 0.0, false, false, 0.0},
        // Rounded values: the midpoint itself, inside and outside the margin of 2^-40.
        DecisionCase{"RoundedAtTheMidpoint", MIDPOINT, 0x1p-60, false, false, 0.0},
        DecisionCase{"RoundedInsideTheMargin", MIDPOINT + 0x1p-41, 0x1p-70, false, false, 0.0},
        DecisionCase{"RoundedBeyondTheMargin", MIDPOINT + 0x1p-38, 0x1p-70, false, true, 1.0 + 0x1p-23},
        DecisionCase{"RoundedBeyondTheMarginBelow", MIDPOINT - 0x1p-38, 0x1p-70, false, true, 1.0},
        // The bound counts 256 times: clear of the margin but not of 256 bounds.
        DecisionCase{"BoundTooLargeForTheDistance", MIDPOINT + 0x1p-32, 0x1p-39, false, false, 0.0},
        DecisionCase{"BoundSmallEnoughForTheDistance", MIDPOINT + 0x1p-32, 0x1p-42, false, true, 1.0 + 0x1p-23},
        // The range of rounded values: normal Singles far from both ends.
        DecisionCase{"RoundedBelowTheRange", 0x1.3p-125, 0x1p-190, false, false, 0.0},
        DecisionCase{"RoundedAtTheLowEnd", 0x1.3p-124, 0x1p-190, false, true, 0x1.3p-124},
        DecisionCase{"RoundedAboveTheRange", 0x1.3p126, 0x1p60, false, false, 0.0},
        DecisionCase{"RoundedInfinite", INF, 0x1p-60, false, false, 0.0},
        DecisionCase{"RoundedNaN", NAN_, 0x1p-60, false, false, 0.0},
        DecisionCase{"NaNBound", 1.5, NAN_, false, false, 0.0},
        // Without margin and bound (the identity tool's proof that it can fail): the double's
        // own Single, even at a midpoint.
        DecisionCase{"WithoutMarginAtTheMidpoint", MIDPOINT + 0x1p-50, 0x1p-45, true, true, 1.0 + 0x1p-23}),
    [](const ::testing::TestParamInfo<DecisionCase>& param) { return param.param.name; });

// A value the decision refuses narrows the row's mask for good: a later proven store
// does not undo it.
TEST(StoreDecision, OneUnprovenStoreLeavesTheRowUnproven) {
    bool proven = true;
    portable::storeSingle<ScalarLanes>({MIDPOINT, 0x1p-60}, proven, DecisionRule{});
    portable::storeSingle<ScalarLanes>({1.25, 0x1p-60}, proven, DecisionRule{});
    EXPECT_FALSE(proven);
}

} // namespace
} // namespace penman::fastpath

// The fast chains against the exact path: a slice of the identity tool's days (realistic
// station days, extremes, days near every fault threshold and the wet-bulb bounds) and the
// constructed days whose value before some store lies near a Single midpoint or on a tie,
// on the dispatched lanes and on the plain-double lanes; and the bulk entry runDays, whose
// every outcome must be runDay's.
#include "arithmetic_scope.h"
#include "day_sets.h"
#include "dewpoint_program.h"
#include "fast_identity.h"
#include "program_days.h"
#include "scalar_lanes.h"
#include "wetbulb_program.h"

#define FASTPATH_LANES_NAMESPACE portable
#include "chains-inl.h"

#include <gtest/gtest.h>

#if defined(FASTPATH_WITH_HIGHWAY)
#include <hwy/targets.h>
#endif

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace penman {
namespace {

using fastpath::day_sets::Day;
using fastpath::day_sets::Set;

struct ProgramCase {
    const char* name;
    const ProgramDescription* program;
    bool wetBulb;
    fastpath::FastChain scalarChain;
    const char* nearMidpoints; // the constructed days
};

std::ostream& operator<<(std::ostream& out, const ProgramCase& c) { return out << c.name; }

void scalarDewPoint(const fastpath::FastBlock& block, const fastpath::DecisionRule& rule) {
    fastpath::portable::dewPointRowsWith<fastpath::ScalarLanes>(block, rule);
}
void scalarWetBulb(const fastpath::FastBlock& block, const fastpath::DecisionRule& rule) {
    fastpath::portable::wetBulbRowsWith<fastpath::ScalarLanes>(block, rule);
}

const ProgramCase PROGRAMS[] = {
    {"dewpoint", &dewpoint::DEW_POINT_PROGRAM, false, scalarDewPoint, NEAR_MIDPOINTS_DEWPOINT},
    {"wetbulb", &wetbulb::WET_BULB_PROGRAM, true, scalarWetBulb, NEAR_MIDPOINTS_WETBULB},
};

std::vector<Day> generated(Set set, std::uint64_t count, bool wetBulb) {
    return fastpath::day_sets::daysOf(set, 7, count, wetBulb);
}

class FastPathIdentity : public ::testing::TestWithParam<ProgramCase> {
protected:
    const ArithmeticScope arithmetic;
};

TEST_P(FastPathIdentity, RealisticDaysEqualTheExactPathAndAlmostAllAreProven) {
    const std::vector<Day> days = generated(Set::Realistic, REALISTIC_SLICE, GetParam().wetBulb);
    const IdentityCounts counts = compareWithExactPath(*GetParam().program, days, {});
    EXPECT_EQ(counts.differences, 0u);
    EXPECT_LT(static_cast<double>(counts.exactPath), 1e-3 * static_cast<double>(counts.rows));
}

TEST_P(FastPathIdentity, ExtremeAndThresholdDaysEqualTheExactPathOnBothLanes) {
    const std::vector<Day> days = generated(Set::Mixed, 400000, GetParam().wetBulb);
    for (const fastpath::FastChain chain : {GetParam().program->fastChain, GetParam().scalarChain}) {
        const IdentityCounts counts = compareWithExactPath(*GetParam().program, days, {}, nullptr, chain);
        EXPECT_EQ(counts.differences, 0u);
        EXPECT_LT(counts.exactPath, counts.rows); // some are proven
    }
}

// The constructed days: near a midpoint before some store of each statement, and exact ties.
// Without margin and bound the doubles' own Singles differ on some of them: the comparison
// can fail, and the margin is what keeps it from failing.
TEST_P(FastPathIdentity, NearMidpointDaysEqualTheExactPathOnlyWithTheMargin) {
    const std::vector<Day> days = fastpath::day_sets::readDaysFile(GetParam().nearMidpoints);
    ASSERT_GT(days.size(), 100u) << GetParam().nearMidpoints;
    for (const fastpath::FastChain chain : {GetParam().program->fastChain, GetParam().scalarChain}) {
        const IdentityCounts proven = compareWithExactPath(*GetParam().program, days, {}, nullptr, chain);
        EXPECT_EQ(proven.differences, 0u);
        const IdentityCounts careless =
            compareWithExactPath(*GetParam().program, days, {.withoutMargin = true}, nullptr, chain);
        EXPECT_GT(careless.differences, 0u);
    }
}

#if defined(FASTPATH_WITH_HIGHWAY)
// Every vector target this processor can run, not only the one the dispatch picks: a
// processor with fewer features takes another target's code.
TEST_P(FastPathIdentity, EveryVectorTargetOfThisProcessorEqualsTheExactPath) {
    const std::vector<Day> mixed = generated(Set::Mixed, 100000, GetParam().wetBulb);
    const std::vector<Day> near = fastpath::day_sets::readDaysFile(GetParam().nearMidpoints);
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        for (const std::vector<Day>* days : {&mixed, &near}) {
            const IdentityCounts counts = compareWithExactPath(*GetParam().program, *days, {});
            EXPECT_EQ(counts.differences, 0u);
            EXPECT_LT(counts.exactPath, counts.rows);
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}
#endif

// The rows of runDays: doubles as a caller gives them, with missing (NaN), unstorable
// (beyond the Single range), subnormal and rounded values among realistic and extreme days.
struct DoubleRows {
    std::vector<std::array<double, DAY_OBSERVATIONS>> rows;
    struct Source {
        std::array<double, DAY_OBSERVATIONS> values;
        std::optional<Extended> read(int k) const {
            const double v = values[static_cast<std::size_t>(k)];
            if (std::isnan(v))
                return std::nullopt;
            return Extended::fromDouble(v);
        }
    };
    double value(std::size_t row, int k) const { return rows[row][static_cast<std::size_t>(k)]; }
    Source source(std::size_t row) const { return {rows[row]}; }
};

bool sameOutcome(const DayOutcome& a, const DayOutcome& b) {
    // The Singles' bits are compared, so that a NaN or a zero of the other sign would show.
    const auto sameSingles = [](auto& x, auto& y) {
        return std::memcmp(&x, &y, sizeof x) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
    };
    return a.end == b.end && a.stage == b.stage && a.index == b.index && a.fault.code == b.fault.code &&
           a.fault.site == b.fault.site && sameSingles(a.observations, b.observations) &&
           sameSingles(a.results, b.results);
}

TEST_P(FastPathIdentity, RunDaysGivesEveryRowTheOutcomeOfRunDay) {
    DoubleRows rows;
    fastpath::day_sets::Draws draws(11);
    const std::array<double, 6> odd = {
        std::numeric_limits<double>::quiet_NaN(), 1e39, -1e39, 1e-40, 0x1p-149 * 0.75, 1.0 + 0x1p-24};
    for (std::uint64_t i = 0; i < 5000; ++i) {
        const Day day = fastpath::day_sets::dayOf(Set::Mixed, 3, i, GetParam().wetBulb);
        std::array<double, DAY_OBSERVATIONS> row;
        for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k)
            row[k] = static_cast<double>(day[k]) * (1.0 + static_cast<double>(draws.bits() % 3) * 0x1p-30);
        if (i % 7 == 0)
            row[draws.bits() % DAY_OBSERVATIONS] = odd[draws.bits() % odd.size()];
        rows.rows.push_back(row);
    }
    for (const bool exactOnly : {false, true}) {
        setExactOnly(exactOnly);
        std::size_t next = 0, differing = 0;
        runDays(*GetParam().program, rows, 0, rows.rows.size(), [&](std::size_t row, const DayOutcome& day) {
            EXPECT_EQ(row, next++);
            auto source = rows.source(row);
            differing += !sameOutcome(day, runDay(*GetParam().program, source));
        });
        EXPECT_EQ(next, rows.rows.size());
        EXPECT_EQ(differing, 0u) << (exactOnly ? "exact only" : "fast path");
    }
    setExactOnly(false);
}

INSTANTIATE_TEST_SUITE_P(Programs, FastPathIdentity, ::testing::ValuesIn(PROGRAMS),
                         [](const ::testing::TestParamInfo<ProgramCase>& param) { return param.param.name; });

} // namespace
} // namespace penman

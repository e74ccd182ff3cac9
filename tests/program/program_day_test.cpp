// runDay on its own: the order in which it asks its source, where a day stops and why, and
// the results by name.
#include "arithmetic_scope.h"
#include "dewpoint_program.h"
#include "numbers.h"
#include "program_day.h"
#include "wetbulb_program.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using namespace penman;

// Gives the values of a day in turn, records what it was asked, and stops at `stopAt`.
struct ScriptedSource {
    // The default stop of -1 matches no observation index, so such a source gives all its values.
    explicit ScriptedSource(std::array<double, DAY_OBSERVATIONS> day, int stop = -1) : values(day), stopAt(stop) {}

    std::array<double, DAY_OBSERVATIONS> values;
    int stopAt;
    std::vector<int> asked;

    std::optional<Extended> read(int observation) {
        // Recorded before the stop is tested, so the observation that stops the day is in the list
        // too: a stop at 3 leaves 0, 1, 2, 3.
        asked.push_back(observation);
        if (observation == stopAt)
            return std::nullopt;
        // The value goes out as an Extended, which holds 1e39 as a finite number; a value too
        // large for a Single therefore fails only when runDay stores it, not here.
        return Extended::fromDouble(values[static_cast<std::size_t>(observation)]);
    }
};

TEST(RunDay, AnOrdinaryDayAsksInTheDialoguesOrderAndNamesItsResults) {
    const ArithmeticScope arithmetic;
    ScriptedSource source({20, 25, 15, 150, 1000});
    const DayOutcome day = runDay(dewpoint::DEW_POINT_PROGRAM, source);
    EXPECT_EQ(day.end, DayEnd::Computed);
    EXPECT_EQ(source.asked, (std::vector<int>{0, 1, 2, 3, 4}));
    const std::optional<Single> pet = resultNamed(dewpoint::DEW_POINT_PROGRAM, day, "PET");
    ASSERT_TRUE(pet.has_value());
    // The expected text includes the blanks that numberText puts around a positive number.
    EXPECT_EQ(numberText(*pet), " 4.722873 ");
    EXPECT_EQ(numberText(*resultNamed(dewpoint::DEW_POINT_PROGRAM, day, "Qn")), " 5.942238 ");
    EXPECT_FALSE(resultNamed(dewpoint::DEW_POINT_PROGRAM, day, "es_Tw").has_value()) << "a wet-bulb result";
}

// 1e39 lies above the largest Single, about 3.4e38, so observation 1 is read but its store
// overflows. The asked list ending at 1 shows that each store is made before the next read, and a
// day ended by a fault yields no PET.
TEST(RunDay, AStoreFaultEndsTheDayBeforeTheNextObservationIsAsked) {
    const ArithmeticScope arithmetic;
    ScriptedSource source({20, 1e39, 15, 150, 1000});
    const DayOutcome day = runDay(dewpoint::DEW_POINT_PROGRAM, source);
    EXPECT_EQ(day.end, DayEnd::Fault);
    EXPECT_EQ(day.stage, DayStage::Store);
    EXPECT_EQ(day.index, 1);
    EXPECT_EQ(day.fault.code, FAULT_OVERFLOW);
    EXPECT_EQ(day.fault.site, dewpoint::DEW_POINT_PROGRAM.storeAt.storeTa);
    EXPECT_EQ(source.asked, (std::vector<int>{0, 1}));
    EXPECT_FALSE(resultNamed(dewpoint::DEW_POINT_PROGRAM, day, "PET").has_value());
}

TEST(RunDay, TheSourcesStopEndsTheDayAtThatObservation) {
    const ArithmeticScope arithmetic;
    ScriptedSource source({20, 25, 15, 150, 1000}, 3);
    const DayOutcome day = runDay(wetbulb::WET_BULB_PROGRAM, source);
    EXPECT_EQ(day.end, DayEnd::SourceStopped);
    EXPECT_EQ(day.index, 3);
    EXPECT_EQ(source.asked, (std::vector<int>{0, 1, 2, 3}));
    // Humidity is observation 2, the last one stored before the stop at 3.
    EXPECT_EQ(numberText(day.observations.humidity), " 15 ") << "the stores before the stop are kept";
}

// Here every observation fits a Single, so the day can only fail later: -18 as observation 1
// faults in the chain stage, and 70 as observation 2 ends the wet-bulb day out of range. Each day
// needs its own source because the asked list is never cleared.
TEST(RunDay, AChainFaultAndTheRangeMessageComeAfterEveryStore) {
    const ArithmeticScope arithmetic;
    ScriptedSource cold({20, -18, 15, 150, 1000});
    const DayOutcome fault = runDay(dewpoint::DEW_POINT_PROGRAM, cold);
    EXPECT_EQ(fault.end, DayEnd::Fault);
    EXPECT_EQ(fault.stage, DayStage::Chain);
    EXPECT_EQ(fault.fault.code, FAULT_ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(fault.fault.site, 11);
    ScriptedSource hot({20, 25, 70, 150, 1000});
    EXPECT_EQ(runDay(wetbulb::WET_BULB_PROGRAM, hot).end, DayEnd::OutOfRange);
    // Five reads show that the out-of-range humidity did not cut the questions short.
    EXPECT_EQ(hot.asked.size(), 5u);
}

} // namespace

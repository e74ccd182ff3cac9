// The station-data care of the C interface: missing-value codes compared by their stored
// value, the reason of each outcome, the header's name rule, and the hints of suspect values
// the table mode's summary gives.
#include "penman_pet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Day = std::array<double, PET_OBSERVATIONS>;

constexpr Day EXAMPLE_DAY = {20, 25, 15, 150, 1000};
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

std::array<pet_column, PET_OBSERVATIONS> columnsOf(const std::vector<Day>& days) {
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&days[0][k], sizeof(Day), PET_FLOAT64};
    return in;
}

std::vector<pet_outcome> outcomesOf(pet_program program, const std::vector<Day>& days,
                                    const std::vector<double>& codes = {}) {
    std::vector<pet_outcome> outcomes(days.size());
    const auto in = columnsOf(days);
    const pet_options options = {1, codes.data(), codes.size()};
    EXPECT_EQ(pet_compute_with(program, days.size(), in.data(), nullptr, outcomes.data(), &options), PET_SUCCESS);
    return outcomes;
}

std::string textOf(int (*text)(pet_program, const pet_outcome*, char*, size_t), pet_program program,
                   const pet_outcome& outcome) {
    char room[256];
    const int length = text(program, &outcome, room, sizeof room);
    return length < 0 ? "(error " + std::to_string(length) + ")" : std::string(room, static_cast<std::size_t>(length));
}

// A code matches the values that store as its Single, in a float64 column and in a float32
// one alike; the first such observation is the one named.
TEST(MissingCodes, AValueIsMissingWhenItStoresAsACode) {
    struct Case {
        const char* name;
        double value; // the Ta of the day
        std::vector<double> codes;
        bool missing;
    };
    const std::vector<Case> cases = {
        {"the code itself", -9999, {-9999}, true},
        {"a code among several", -999.9, {-9999, -999.9, -99}, true},
        {"the same value written longer", -9999.0, {-9999.00}, true},
        {"a value next to the code", -9999.5, {-9999}, false},
        {"the code's magnitude with the other sign", 9999, {-9999}, false},
        {"the two zeros alike", -0.0, {0.0}, true},
        {"a NaN code matches nothing", 20, {NOT_A_NUMBER}, false},
        {"a code beyond the Single range matches nothing", 25, {1e39}, false},
        {"no codes", -9999, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day day = EXAMPLE_DAY;
        day[PET_TA] = c.value;
        const pet_outcome outcome = outcomesOf(PET_DEWPOINT, {day}, c.codes)[0];
        EXPECT_EQ(outcome.kind == PET_MISSING, c.missing) << "Ta " << c.value;
        if (c.missing) {
            EXPECT_EQ(outcome.observation, PET_TA);
        }
        // The float32 column of the same value: the code compared after the store as well.
        const std::array<float, PET_OBSERVATIONS> floats = {20, static_cast<float>(c.value), 15, 150, 1000};
        std::array<pet_column, PET_OBSERVATIONS> in{};
        for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
            in[k] = {&floats[k], 0, PET_FLOAT32};
        const pet_options options = {1, c.codes.data(), c.codes.size()};
        pet_outcome single{};
        ASSERT_EQ(pet_compute_with(PET_DEWPOINT, 1, in.data(), nullptr, &single, &options), PET_SUCCESS);
        EXPECT_EQ(single.kind == PET_MISSING, c.missing) << "float32 Ta";
    }
    // The first coded observation is named, and a store fault before it comes first.
    const std::vector<pet_outcome> outcomes =
        outcomesOf(PET_WETBULB, {{20, 25, -9999, 150, -9999}, {1e39, -9999, 15, 150, 1000}}, {-9999});
    EXPECT_EQ(outcomes[0].kind, PET_MISSING);
    EXPECT_EQ(outcomes[0].observation, PET_HUMIDITY);
    EXPECT_EQ(outcomes[1].kind, PET_FAULT);
    EXPECT_EQ(textOf(pet_outcome_text, PET_WETBULB, outcomes[0]), "Tw: missing");
    // Codes without their values are an error of the call.
    const auto in = columnsOf({EXAMPLE_DAY});
    const pet_options noValues = {1, nullptr, 2};
    pet_outcome outcome{};
    EXPECT_EQ(pet_compute_with(PET_DEWPOINT, 1, in.data(), nullptr, &outcome, &noValues), PET_ERROR_ARGUMENT);
}

// The reason of a fault is what the table mode writes in its reason column; every other
// outcome has none.
TEST(Reasons, TheReasonOfEachOutcome) {
    struct Case {
        const char* name;
        pet_program program;
        Day day;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"results", PET_DEWPOINT, EXAMPLE_DAY, ""},
        {"Ta below the Qn limit", PET_DEWPOINT, {20, -18, -20, 150, 1000}, "Ta below -17.8 C"},
        {"saturated air, Td equal to Ta",
         PET_DEWPOINT,
         {20, 24, 24, 150, 1000},
         "Td equal to Ta or above it (or far below it): e above es_Ta"},
        {"Td above Ta",
         PET_DEWPOINT,
         {20, 20, 25, 150, 1000},
         "Td equal to Ta or above it (or far below it): e above es_Ta"},
        {"a store beyond the Single range",
         PET_DEWPOINT,
         {20, 25, 15, 150, 1e39},
         "p beyond the single range (3.4E+38 in size)"},
        {"the wet bulb's store",
         PET_WETBULB,
         {20, 25, 1e39, 150, 1000},
         "Tw beyond the single range (3.4E+38 in size)"},
        {"p of 0 in the wet-bulb chain", PET_WETBULB, {20, 25, 15, 150, 0}, "p is 0"},
        {"Tw above Ta", PET_WETBULB, {20, 20, 25, 150, 1000}, "Tw above Ta (or p far from a station's): e above es_Ta"},
        {"out of range: no reason", PET_WETBULB, {20, 25, 70, 150, 1000}, ""},
        {"missing: no reason", PET_WETBULB, {20, NOT_A_NUMBER, 15, 150, 1000}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pet_outcome outcome = outcomesOf(c.program, {c.day})[0];
        EXPECT_EQ(textOf(pet_outcome_reason, c.program, outcome), c.reason);
    }
    EXPECT_EQ(pet_outcome_reason(PET_DEWPOINT, nullptr, nullptr, 0), PET_ERROR_ARGUMENT);
    const pet_outcome fault = outcomesOf(PET_DEWPOINT, {{20, -18, -20, 150, 1000}})[0];
    char room[4];
    EXPECT_EQ(pet_outcome_reason(PET_DEWPOINT, &fault, room, sizeof room), PET_ERROR_BUFFER);
    EXPECT_EQ(std::string(room), "Ta ");
}

// Every fault that a grid of observations meets has a reason whose words hold for the
// observations of its day: a reason names what the chain met, not a guess. The grid holds
// saturated air (the humidity equal to Ta, from -17.0 to 45.0 by 0.1) and values from the
// plausible to beyond the Single range.
TEST(Reasons, EachFaultsReasonHoldsForItsObservations) {
    using Condition = bool (*)(const Day&);
    struct Rule {
        const char* reason;
        Condition holds;
    };
    static const std::vector<Rule> rules = {
        {"Ta below -17.8 C", [](const Day& d) { return d[PET_TA] < -17.8; }},
        {"Td equal to Ta or above it (or far below it): e above es_Ta",
         [](const Day& d) { return d[PET_HUMIDITY] >= d[PET_TA] || d[PET_HUMIDITY] < -223.5 - 0.8 * d[PET_TA]; }},
        {"Tw above Ta (or p far from a station's): e above es_Ta",
         [](const Day& d) { return d[PET_HUMIDITY] > d[PET_TA] || d[PET_P] < 300 || d[PET_P] > 1100; }},
        {"Qs or Ta far too large: Qn beyond the single range",
         [](const Day& d) { return std::fabs(d[PET_QS]) > 1e15 || std::fabs(d[PET_TA]) > 1e15; }},
        {"Ta far too large: es_Ta beyond the single range", [](const Day& d) { return std::fabs(d[PET_TA]) > 1e4; }},
        {"Td far too large: e beyond the single range", [](const Day& d) { return std::fabs(d[PET_HUMIDITY]) > 1e4; }},
        {"Tw far too large: es_Tw beyond the single range",
         [](const Day& d) { return std::fabs(d[PET_HUMIDITY]) > 1e4; }},
        {"vp far too large: Ea beyond the single range", [](const Day& d) { return std::fabs(d[PET_VP]) > 1e15; }},
        {"p is 0", [](const Day& d) { return d[PET_P] == 0; }},
    };
    std::vector<Day> days;
    for (const double qs : {0.0, 20.0, 3e38})
        for (const double ta : {-40.0, -17.9, -17.8, -10.0, 0.0, 20.0, 24.0, 35.0, 45.0, 60.0, 150.0, 1e7})
            for (const double below : {-300.0, -250.0, -30.0, -1.0, 0.0, 1.0, 10.0})
                for (const double vp : {0.0, 150.0, 1e38})
                    for (const double p : {0.0, 1e-30, 50.0, 101.3, 1000.0, 1e30, -1000.0})
                        days.push_back({qs, ta, ta + below, vp, p});
    for (int tenth = -170; tenth <= 450; ++tenth)
        days.push_back({20, tenth / 10.0, tenth / 10.0, 150, 1000});
    for (const double ta : {-17.8, 0.0, 30.0})
        days.push_back({20, ta, 1e10, 150, 1000});
    for (const pet_program program : {PET_DEWPOINT, PET_WETBULB}) {
        const std::vector<pet_outcome> outcomes = outcomesOf(program, days);
        int faults = 0;
        for (std::size_t row = 0; row < days.size(); ++row) {
            if (outcomes[row].kind != PET_FAULT || outcomes[row].location <= PET_OBSERVATIONS)
                continue; // the stores' reasons name their column
            ++faults;
            const std::string reason = textOf(pet_outcome_reason, program, outcomes[row]);
            const auto rule =
                std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return reason == r.reason; });
            const Day& d = days[row];
            const std::string day = std::to_string(d[0]) + ", " + std::to_string(d[1]) + ", " + std::to_string(d[2]) +
                                    ", " + std::to_string(d[3]) + ", " + std::to_string(d[4]);
            ASSERT_NE(rule, rules.end()) << "a reason no rule checks: " << reason << " (" << day << ")";
            EXPECT_TRUE(rule->holds(d)) << pet_program_name(program) << " " << day << ": " << reason;
        }
        EXPECT_GT(faults, 1000) << "the grid reaches the faults of the chain";
    }
}

// The header's rule: blanks and tabs around a name and its case do not matter; the other
// program's humidity names nothing.
TEST(ObservationIndex, ANameIsMatchedAsTheTableModeMatchesItsHeader) {
    struct Case {
        pet_program program;
        const char* name;
        int index;
    };
    const std::vector<Case> cases = {
        {PET_DEWPOINT, "Qs", PET_QS},
        {PET_DEWPOINT, " \tqS\t ", PET_QS},
        {PET_DEWPOINT, "TD", PET_HUMIDITY},
        {PET_WETBULB, "tw", PET_HUMIDITY},
        {PET_WETBULB, "Td", PET_ERROR_NOT_FOUND},
        {PET_DEWPOINT, "P", PET_P},
        {PET_DEWPOINT, "V P", PET_ERROR_NOT_FOUND},
        {PET_DEWPOINT, "p\n", PET_ERROR_NOT_FOUND},
        {PET_DEWPOINT, "", PET_ERROR_NOT_FOUND},
        {PET_DEWPOINT, nullptr, PET_ERROR_ARGUMENT},
        {static_cast<pet_program>(7), "Qs", PET_ERROR_PROGRAM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pet_observation_index(c.program, c.name), c.index)
            << "program " << c.program << ", name '" << (c.name != nullptr ? c.name : "(null)") << "'";
}

// The hints of the days, their columns strided over the days or (`contiguous`) each a
// float64 array of its own.
std::string hintsOf(pet_program program, const std::vector<Day>& days, const std::vector<double>& codes,
                    const char* advice, bool contiguous = false) {
    const std::vector<pet_outcome> outcomes = outcomesOf(program, days, codes);
    auto in = columnsOf(days);
    std::array<std::vector<double>, PET_OBSERVATIONS> arrays;
    for (std::size_t k = 0; contiguous && k < PET_OBSERVATIONS; ++k) {
        for (const Day& day : days)
            arrays[k].push_back(day[k]);
        in[k] = {arrays[k].data(), sizeof(double), PET_FLOAT64};
    }
    const pet_options options = {1, codes.data(), codes.size()};
    const int length = pet_hints(program, days.size(), in.data(), outcomes.data(), &options, advice, nullptr, 0);
    EXPECT_GE(length, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    EXPECT_EQ(pet_hints(program, days.size(), in.data(), outcomes.data(), &options, advice, text.data(), text.size()),
              length);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A station year with -9999 for values not measured, p in kPa and the wind in m/s: the
// hints of the table mode's summary, the missing-value advice in the caller's words.
TEST(Hints, TheSummarysHintsOverColumns) {
    const std::vector<Day> year = {
        {12.5, 3.1, -1.2, 3.2, 101.3}, {-9999, 2.4, -2.0, 2.8, 101.1}, {13.0, 1.5, -3.1, 4.1, 100.9},
        {11.8, 1.9, -2.5, 3.0, 101.5}, {14.2, 4.0, 4.0, 3.9, -999.9},
    };
    EXPECT_EQ(hintsOf(PET_DEWPOINT, year, {}, nullptr),
              "pet_dewpoint: Qs is -9999 on 1 row, computed as a value: a missing-value code? try --na -9999\n"
              "pet_dewpoint: p is -999.9 on 1 row, computed as a value: a missing-value code? try --na -999.9\n"
              "pet_dewpoint: p below 300 mb on 4 rows with results: kPa? p is in mb (hPa); 1 kPa is 10 mb\n"
              "pet_dewpoint: vp below 10 km/d on 5 rows of 5 with results: m/s? vp is the wind run in km/d; "
              "1 m/s is 86.4 km/d\n");
    // The codes named missing are not hinted; the rows left with results are counted.
    EXPECT_EQ(hintsOf(PET_DEWPOINT, year, {-9999, -999.9}, "na="),
              "pet_dewpoint: p below 300 mb on 3 rows with results: kPa? p is in mb (hPa); 1 kPa is 10 mb\n"
              "pet_dewpoint: vp below 10 km/d on 3 rows of 3 with results: m/s? vp is the wind run in km/d; "
              "1 m/s is 86.4 km/d\n");
    EXPECT_NE(hintsOf(PET_WETBULB, year, {}, "na = ").find("try na = -9999\n"), std::string::npos);
    // Kelvin and a negative wind run; plausible days say nothing.
    EXPECT_EQ(hintsOf(PET_DEWPOINT, {{20, 298.15, 288.15, -150, 1000}}, {}, nullptr),
              "pet_dewpoint: Ta 150 degC or above on 1 row with results: K? temperatures are in degC; 0 degC is "
              "273.15 K\n"
              "pet_dewpoint: Td 150 degC or above on 1 row with results: K? temperatures are in degC; 0 degC is "
              "273.15 K\n"
              "pet_dewpoint: vp below 0 on 1 row with results: a wind run is never negative: a missing-value code or "
              "a slip of sign?\n");
    EXPECT_EQ(hintsOf(PET_DEWPOINT, {EXAMPLE_DAY, EXAMPLE_DAY}, {}, nullptr), "");
}

// One odd day among a thousand plausible ones is hinted as it is alone, wherever it lies:
// first or last in a block of the counting, in the short last block; on each side of each
// threshold, and as values that are not plainly stored (subnormal); in strided and in
// contiguous columns, and with its Qs named a missing-value code.
TEST(Hints, AnOddDayAmongPlausibleOnesIsHintedAsAlone) {
    struct Case {
        const char* name;
        Day day;
    };
    const Case cases[] = {
        {"usual code in Qs", {-9999, 25, 15, 150, 1000}},
        {"usual code in p", {20, 25, 15, 150, -999.9}},
        {"p of 0", {20, 25, 15, 150, 0}},
        {"p just below 300", {20, 25, 15, 150, 299.99}},
        {"p of 300", {20, 25, 15, 150, 300}},
        {"Qs of 45", {45, 25, 15, 150, 1000}},
        {"Qs just above 45", {45.0001, 25, 15, 150, 1000}},
        {"Ta of 150", {20, 150, 15, 150, 1000}},
        {"Td of 150", {20, 200, 150, 150, 1000}},
        {"negative Qs", {-0.5, 25, 15, 150, 1000}},
        {"negative p", {20, 25, 15, 150, -1}},
        {"subnormal Qs", {1e-40, 25, 15, 150, 1000}},
        {"negative subnormal Qs", {-1e-40, 25, 15, 150, 1000}},
        {"negative zero Qs", {-0.0, 25, 15, 150, 1000}},
    };
    const std::size_t positions[] = {0, 255, 256, 300, 767, 768, 1000, 1002};
    for (const Case& odd : cases) {
        const std::string alone = hintsOf(PET_DEWPOINT, {odd.day}, {}, nullptr);
        for (const std::size_t position : positions) {
            SCOPED_TRACE(std::string(odd.name) + " on row " + std::to_string(position));
            std::vector<Day> days(1003, EXAMPLE_DAY); // the last block of 235 rows: whole vectors and a few
            days[position] = odd.day;
            EXPECT_EQ(hintsOf(PET_DEWPOINT, days, {}, nullptr), alone);
            EXPECT_EQ(hintsOf(PET_DEWPOINT, days, {}, nullptr, true), alone);
            EXPECT_EQ(hintsOf(PET_DEWPOINT, days, {odd.day[0]}, nullptr, true),
                      hintsOf(PET_DEWPOINT, {odd.day}, {odd.day[0]}, nullptr));
        }
    }
    // The shortcut is not taken blindly: a thousand plausible days say nothing.
    EXPECT_EQ(hintsOf(PET_DEWPOINT, std::vector<Day>(1000, EXAMPLE_DAY), {}, nullptr), "");
}

// Calm days (vp below 10 km/d on most rows) are counted whole blocks at a time: one day
// of another wind run, wherever it lies, changes the count by its own row alone.
TEST(Hints, CalmDaysAreCountedRowForRowWhereverTheOddOneLies) {
    constexpr Day CALM_DAY = {20, 25, 15, 5, 1000};
    struct Case {
        const char* name;
        double vp;
        const char* calmCount; // of 1003 rows with results
    };
    const Case cases[] = {
        {"vp of 10", 10, "1002 rows"},   {"vp just below 10", 9.999, "1003 rows"}, {"vp of 0", 0, "1003 rows"},
        {"vp of -0", -0.0, "1003 rows"}, {"negative vp", -1, "1002 rows"},         {"calm too", 5, "1003 rows"},
    };
    const std::size_t positions[] = {0, 255, 256, 300, 1000, 1002};
    for (const Case& odd : cases) {
        for (const std::size_t position : positions) {
            SCOPED_TRACE(std::string(odd.name) + " on row " + std::to_string(position));
            std::vector<Day> days(1003, CALM_DAY);
            days[position][3] = odd.vp;
            const std::string hints = hintsOf(PET_DEWPOINT, days, {}, nullptr, true);
            EXPECT_NE(hints.find("vp below 10 km/d on " + std::string(odd.calmCount) + " of 1003 with results"),
                      std::string::npos)
                << hints;
            EXPECT_EQ(hints.find("vp below 0 on 1 row with results") != std::string::npos, odd.vp < 0) << hints;
            EXPECT_EQ(hintsOf(PET_DEWPOINT, days, {}, nullptr), hints);
        }
    }
}

TEST(Hints, ErrorsOfTheCallAndAShortBuffer) {
    const std::vector<Day> days = {{-9999, 25, 15, 150, 1000}};
    const std::vector<pet_outcome> outcomes = outcomesOf(PET_DEWPOINT, days);
    const auto in = columnsOf(days);
    char room[8];
    EXPECT_EQ(pet_hints(PET_DEWPOINT, 1, in.data(), outcomes.data(), nullptr, nullptr, room, sizeof room),
              PET_ERROR_BUFFER);
    EXPECT_EQ(std::string(room), "pet_dew");
    EXPECT_EQ(pet_hints(PET_DEWPOINT, 1, in.data(), nullptr, nullptr, nullptr, room, sizeof room), PET_ERROR_ARGUMENT);
    EXPECT_EQ(pet_hints(PET_DEWPOINT, 1, in.data(), outcomes.data(), nullptr, nullptr, nullptr, 4), PET_ERROR_ARGUMENT);
    EXPECT_EQ(pet_hints(static_cast<pet_program>(-3), 1, in.data(), outcomes.data(), nullptr, nullptr, room, 8),
              PET_ERROR_PROGRAM);
    EXPECT_EQ(pet_hints(PET_DEWPOINT, 0, in.data(), nullptr, nullptr, nullptr, room, sizeof room), 0);
}

} // namespace

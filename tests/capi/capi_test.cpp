// The C interface's calls: columns of float32 and float64 with any stride, results not
// wanted, threads, the values a caller may pass (beyond the Single range, infinite, NaN),
// the caller's floating-point environment, and the errors of a call.
#include "penman_pet.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

using Day = std::array<double, PET_OBSERVATIONS>;

// The values stand in the order Qs, Ta, humidity, vp, p. Tests replace one value at a time, so the
// outcome they check follows from that value. Unchanged, with Td 15, the day gives PET 4.722873 in
// PET_DEWPOINT.
constexpr Day EXAMPLE_DAY = {20, 25, 15, 150, 1000};
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// Many different ordinary days and some faulting ones, deterministic.
std::vector<Day> manyDays(std::size_t count) {
    // The periods 40, 631, 17, 500 and 200 have the least common multiple 10,727,000, so even
    // 100,000 rows are all different. Ta runs from -20.0 to 43.0 in steps of 0.1; the humidity
    // value lies 0 to 16 degrees below it and equals it where i is a multiple of 17. Row 0 is {0,
    // -20, -20, 0, 900}.
    std::vector<Day> days;
    for (std::size_t i = 0; i < count; ++i) {
        const double ta = -20.0 + static_cast<double>(i % 631) * 0.1;
        days.push_back({static_cast<double>(i % 40), ta, ta - static_cast<double>(i % 17), static_cast<double>(i % 500),
                        900.0 + static_cast<double>(i % 200)});
    }
    return days;
}

// Owns the memory that one pet_compute call fills: a vector of floats for each result of the
// program and one outcome for each row. Two of them can then be compared bit for bit.
struct Output {
    std::vector<std::vector<float>> results;
    std::vector<pet_outcome> outcomes;

    // The program must be a valid one: the count is cast without a check, so an error code from
    // pet_result_count would be taken for a number of columns.
    Output(pet_program program, std::size_t rows)
        : results(static_cast<std::size_t>(pet_result_count(program)), std::vector<float>(rows)), outcomes(rows) {}
    // The returned descriptions point into this object's vectors, so they hold only while those
    // vectors live and are not resized.
    std::vector<pet_result_column> columns() {
        std::vector<pet_result_column> out;
        for (std::vector<float>& column : results)
            out.push_back({column.data(), sizeof(float)});
        return out;
    }
    // Equality is of bytes, not of numbers: a NaN equals the same NaN, which a faulting row needs,
    // and +0 differs from -0. Both sides must come from the same program, because the number of
    // result columns is taken from the left side alone.
    bool operator==(const Output& other) const {
        if (outcomes.size() != other.outcomes.size())
            return false;
        for (std::size_t row = 0; row < outcomes.size(); ++row)
            if (std::memcmp(&outcomes[row], &other.outcomes[row], sizeof(pet_outcome)) != 0)
                return false;
        for (std::size_t i = 0; i < results.size(); ++i)
            if (std::memcmp(results[i].data(), other.results[i].data(), results[i].size() * sizeof(float)) != 0)
                return false;
        return true;
    }
};

// Describes the days in place, without a copy: observation k of row r lies r * sizeof(Day) bytes
// after days[0][k]. The vector must hold at least one day and must outlive the columns.
std::array<pet_column, PET_OBSERVATIONS> columnsOf(const std::vector<Day>& days) {
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&days[0][k], sizeof(Day), PET_FLOAT64};
    return in;
}

// A failing call is reported with EXPECT, since the ASSERT macros can't be used in a function that
// returns a value. The Output is returned even then, so a caller's comparison still runs.
Output computeDays(pet_program program, const std::vector<Day>& days, int threads) {
    Output output(program, days.size());
    const auto in = columnsOf(days);
    const auto out = output.columns();
    EXPECT_EQ(pet_compute(program, days.size(), in.data(), out.data(), output.outcomes.data(), threads), PET_SUCCESS);
    return output;
}

// One row needs no step to a next one, so each column may have stride 0. The null result columns
// ask for the outcome alone.
pet_outcome outcomeOfDay(pet_program program, const Day& day) {
    pet_outcome outcome{};
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&day[k], 0, PET_FLOAT64};
    EXPECT_EQ(pet_compute(program, 1, in.data(), nullptr, &outcome, 1), PET_SUCCESS);
    return outcome;
}

// The length is tested before the cast, because a negative error code would become a huge size.
// The dialogue form has a blank on both sides, so 4.722873 gives " 4.722873 ".
std::string text(float value) {
    char room[PET_TEXT_ROOM];
    const int length = pet_number_text(value, PET_TEXT_DIALOGUE, room, sizeof room);
    return length < 0 ? "(error)" : std::string(room, static_cast<std::size_t>(length));
}

TEST(Compute, FloatColumnsAreTheStoredSinglesAndGiveWhatTheirDoublesGive) {
    const std::vector<Day> days = manyDays(3000);
    // A row of floats has another size than a Day, so this call steps through its input with a
    // stride and a type that computeDays doesn't use.
    struct Floats {
        std::array<float, PET_OBSERVATIONS> values;
    };
    std::vector<Floats> singles;
    for (const Day& day : days) {
        Floats row;
        for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
            row.values[k] = static_cast<float>(day[k]); // the store's rounding
        singles.push_back(row);
    }
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&singles[0].values[k], sizeof(Floats), PET_FLOAT32};
    Output fromFloats(PET_WETBULB, days.size());
    const auto out = fromFloats.columns();
    ASSERT_EQ(pet_compute(PET_WETBULB, days.size(), in.data(), out.data(), fromFloats.outcomes.data(), 1), PET_SUCCESS);
    // The right side passes the unrounded doubles. Equality therefore also shows that the library
    // rounds a double to the same Single as the cast above.
    EXPECT_TRUE(fromFloats == computeDays(PET_WETBULB, days, 1));
}

TEST(Compute, StridesOfZeroAndOfMixedTypesReadEveryRowFromItsPlace) {
    // Qs and p as one value for every row (stride 0), Ta as floats, Td in a column of its own.
    const float ta[3] = {25.0f, 2.0f, -18.0f};
    // Rows 0 and 1 have Td below Ta. Row 2 has Ta -18 and Td 15, and is the row expected to fault.
    const double td[3] = {15.0, -1.0, 15.0};
    const double qs = 20, vp = 150, p = 1000;
    const std::array<pet_column, PET_OBSERVATIONS> in = {{{&qs, 0, PET_FLOAT64},
                                                          {ta, sizeof(float), PET_FLOAT32},
                                                          {td, sizeof(double), PET_FLOAT64},
                                                          {&vp, 0, PET_FLOAT64},
                                                          {&p, 0, PET_FLOAT64}}};
    // The results interleaved in one array: row r's result i at [r * 8 + i]; PET alone.
    std::vector<float> interleaved(std::size_t{3} * 8, -1.0f);
    std::array<pet_result_column, 8> out{};
    // A row takes 8 floats, so the stride is 8 * sizeof(float) and each column starts i floats
    // into the array. PET of row 0 is at [7], and row 2 begins at 2 * 8 = 16.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {interleaved.data() + i, 8 * sizeof(float)};
    std::array<pet_outcome, 3> outcomes{};
    ASSERT_EQ(pet_compute(PET_DEWPOINT, 3, in.data(), out.data(), outcomes.data(), 1), PET_SUCCESS);
    EXPECT_EQ(outcomes[0].kind, PET_OK);
    EXPECT_EQ(text(interleaved[7]), " 4.722873 ");
    EXPECT_EQ(text(interleaved[0]), " 5.942238 ");
    EXPECT_EQ(outcomes[1].kind, PET_OK);
    EXPECT_EQ(outcomes[2].kind, PET_FAULT);
    EXPECT_EQ(outcomes[2].code, 5);
    EXPECT_EQ(outcomes[2].location, 11);
    // The array was filled with -1, so a NaN here proves that the faulting row's results were
    // written and not merely left alone.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(std::isnan(interleaved[16 + i])) << "result " << i << " of the faulting row";

    // Results not wanted at all, or one column of them.
    std::array<pet_outcome, 3> onlyOutcomes{};
    ASSERT_EQ(pet_compute(PET_DEWPOINT, 3, in.data(), nullptr, onlyOutcomes.data(), 1), PET_SUCCESS);
    EXPECT_EQ(std::memcmp(onlyOutcomes.data(), outcomes.data(), sizeof outcomes), 0);
    std::array<float, 3> pet{};
    // The value-initialised entries have null data, which marks a result as not wanted. Entry 7 is
    // the one filled in, so PET is written and the other seven are passed over.
    std::array<pet_result_column, 8> petOnly{};
    petOnly[7] = {pet.data(), sizeof(float)};
    // Here the outcomes are left out as well, so this call also covers a null outcome pointer
    // together with a partial set of result columns.
    ASSERT_EQ(pet_compute(PET_DEWPOINT, 3, in.data(), petOnly.data(), nullptr, 1), PET_SUCCESS);
    // The bits are compared, so that a NaN or a zero of the other sign would show.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(&pet[0], &interleaved[7], sizeof(float)), 0);
}

TEST(Compute, ThreadsGiveWhatOneThreadGives) {
    // A large number of rows gives several threads something to share. A mistake at the border
    // between two shares would show as a row that differs from the run on one thread.
    const std::vector<Day> days = manyDays(100'000);
    for (const pet_program program : {PET_DEWPOINT, PET_WETBULB}) {
        const Output one = computeDays(program, days, 1);
        EXPECT_TRUE(computeDays(program, days, 4) == one);
        // A thread count of 0 is a valid request too, unlike a negative one, and must not change a
        // bit of the answer.
        EXPECT_TRUE(computeDays(program, days, 0) == one);
    }
}

// The switch to the exact path for every row: the same results and outcomes, row for row,
// as the default (the fast path where it proves its results); and the paths text names both.
TEST(Compute, TheExactPathAloneGivesWhatTheDefaultGives) {
    const std::vector<Day> days = manyDays(100'000);
    for (const pet_program program : {PET_DEWPOINT, PET_WETBULB}) {
        const Output byDefault = computeDays(program, days, 1);
        // The switch is not tied to a program or a call, so it stays on until it is set back. It
        // must return to 0 before the next pass of the loop, whose first run is meant to be the
        // default. The checks inside computeDays don't leave this function, so the reset is
        // reached even if one fails.
        pet_set_exact_only(1);
        const Output exactOnly = computeDays(program, days, 1);
        pet_set_exact_only(0);
        EXPECT_TRUE(exactOnly == byDefault);
    }
    // The name of the fast path may be anything without a comma, as it can vary with the machine;
    // the exact path must be one of the two names given.
    EXPECT_TRUE(std::regex_match(pet_paths(), std::regex("fast path: [^,]+, exact path: (x87|software Extended)")))
        << pet_paths();
    EXPECT_GE(pet_interface_version(), 3);
}

// A result column of stride 0 holds the last row's values, whatever the threads asked; a
// negative count of threads is an error of the call.
TEST(Compute, AResultColumnOfStrideZeroHoldsTheLastRowsValueOnAnyThreads) {
    const std::vector<Day> days = manyDays(100'000);
    // This run has a separate place for each row, so the last element of each of its columns is
    // the value that the shared places below must end up with.
    const Output each = computeDays(PET_DEWPOINT, days, 1);
    const auto in = columnsOf(days);
    for (const int threads : {0, 1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::array<float, 8> last{};
        std::array<pet_result_column, 8> out{};
        // With stride 0, all 100,000 rows share one float per result. The value left there must
        // not depend on which thread finishes last.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = {&last[i], 0};
        ASSERT_EQ(pet_compute(PET_DEWPOINT, days.size(), in.data(), out.data(), nullptr, threads), PET_SUCCESS);
        // The bits are compared, so that a NaN or a zero of the other sign would show.
        for (std::size_t i = 0; i < out.size(); ++i)
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
            EXPECT_EQ(std::memcmp(&last[i], &each.results[i].back(), sizeof(float)), 0) << "result " << i;
    }
    // The sevens are a marker: if the refused call wrote an outcome, the kind would no longer be
    // 7.
    pet_outcome outcome{7, 7, 7, 7};
    EXPECT_EQ(pet_compute(PET_DEWPOINT, 1, in.data(), nullptr, &outcome, -1), PET_ERROR_ARGUMENT);
    EXPECT_EQ(outcome.kind, 7) << "nothing written";
}

TEST(Compute, TwoProgramsOnTwoThreadsAtOnceGiveWhatEachGivesAlone) {
    const std::vector<Day> days = manyDays(50'000);
    const Output dewPointAlone = computeDays(PET_DEWPOINT, days, 1);
    const Output wetBulbAlone = computeDays(PET_WETBULB, days, 1);
    for (int round = 0; round < 4; ++round) {
        // Empty outputs hold the place until each thread assigns its own one. The two threads
        // write to different objects and share only the days, which neither changes.
        Output dewPoint(PET_DEWPOINT, 0), wetBulb(PET_WETBULB, 0);
        std::thread other([&] { dewPoint = computeDays(PET_DEWPOINT, days, 1); });
        wetBulb = computeDays(PET_WETBULB, days, 1);
        // The join must come before dewPoint is read, since the other thread assigns it. The four
        // rounds give the two calls several chances to overlap in different ways.
        other.join();
        EXPECT_TRUE(dewPoint == dewPointAlone);
        EXPECT_TRUE(wetBulb == wetBulbAlone);
    }
}

struct StoreCase {
    const char* name;
    double value;
};
// A case in the listing and the failure messages: its name and its value, every digit.
void PrintTo(const StoreCase& each, std::ostream* out) {
    *out << each.name << " (" << std::setprecision(17) << each.value << ")";
}

// Each StoreCase becomes a test of its own, which tries its value in each column of both programs.
class BeyondTheSingleRange : public testing::TestWithParam<StoreCase> {};

// As typing a value beyond the Single range: fault 6 at the store of its column (1 to 5).
TEST_P(BeyondTheSingleRange, IsFaultSixAtTheStoreOfItsColumn) {
    for (const pet_program program : {PET_DEWPOINT, PET_WETBULB}) {
        for (int k = 0; k < PET_OBSERVATIONS; ++k) {
            Day day = EXAMPLE_DAY;
            day[static_cast<std::size_t>(k)] = GetParam().value;
            const pet_outcome outcome = outcomeOfDay(program, day);
            // The location counts columns from 1 while k counts from 0: a value too large for Ta,
            // k = 1, must be reported at location 2.
            EXPECT_EQ(outcome.kind, PET_FAULT);
            EXPECT_EQ(outcome.code, 6);
            EXPECT_EQ(outcome.location, k + 1);
        }
    }
}

// 3.4028235677973366e38 is the midpoint between the largest Single and 2^128. A tie goes to the
// even neighbour, here 2^128, which is out of range. The last argument names each test after its
// case instead of its index; such names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Values, BeyondTheSingleRange,
                         testing::Values(StoreCase{"Above", 3.5e38}, StoreCase{"BelowMinus", -1e39},
                                         StoreCase{"JustAboveTheRoundingBound", 3.4028235677973366e38},
                                         StoreCase{"Huge", 1e300}, StoreCase{"Infinity", INFINITE},
                                         StoreCase{"MinusInfinity", -INFINITE}),
                         [](const testing::TestParamInfo<StoreCase>& each) { return std::string(each.param.name); });

TEST(Compute, TheLargestSingleAndWhatRoundsToItAreNoFaultAtTheStore) {
    // The largest Single, and the largest double below the midpoint between it and 2^128.
    for (const double value : {3.4028234663852886e38, 3.4028235677973362e38}) {
        Day day = EXAMPLE_DAY;
        day[PET_VP] = value;
        const pet_outcome outcome = outcomeOfDay(PET_DEWPOINT, day);
        // So strong a wind may still fault later in the computation. The check therefore rules out
        // only a fault at location 4, the store of vp, which is observation 3.
        EXPECT_FALSE(outcome.kind == PET_FAULT && outcome.location == 4) << value;
    }
}

TEST(Compute, NaNIsAMissingObservationWithNaNResultsAndAStoreFaultBeforeItComesFirst) {
    for (int k = 0; k < PET_OBSERVATIONS; ++k) {
        Day day = EXAMPLE_DAY;
        day[static_cast<std::size_t>(k)] = std::numeric_limits<double>::quiet_NaN();
        // PET_WETBULB has nine results where PET_DEWPOINT has eight. They start at 0, so the NaN
        // found afterwards must have been written by the call.
        std::array<float, 9> results{};
        std::array<pet_result_column, 9> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = {&results[i], 0};
        std::array<pet_column, PET_OBSERVATIONS> in{};
        for (std::size_t j = 0; j < PET_OBSERVATIONS; ++j)
            in[j] = {&day[j], 0, PET_FLOAT64};
        pet_outcome outcome{};
        ASSERT_EQ(pet_compute(PET_WETBULB, 1, in.data(), out.data(), &outcome, 1), PET_SUCCESS);
        EXPECT_EQ(outcome.kind, PET_MISSING);
        // A missing observation is given by its index from 0, while the location of a store fault
        // counts from 1.
        EXPECT_EQ(outcome.observation, k);
        for (const float result : results)
            EXPECT_TRUE(std::isnan(result));
    }
    // A float NaN with a payload, and a value beyond the range before a NaN.
    const float nanWithPayload = std::bit_cast<float>(0x7FA00001u);
    const std::array<float, PET_OBSERVATIONS> floats = {20, nanWithPayload, 15, 150, 1000};
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t j = 0; j < PET_OBSERVATIONS; ++j)
        in[j] = {&floats[j], 0, PET_FLOAT32};
    pet_outcome outcome{};
    ASSERT_EQ(pet_compute(PET_DEWPOINT, 1, in.data(), nullptr, &outcome, 1), PET_SUCCESS);
    EXPECT_EQ(outcome.kind, PET_MISSING);
    EXPECT_EQ(outcome.observation, PET_TA);
    // Qs comes before Ta, so its fault at the store ends the row before the NaN is looked at.
    const Day hugeThenMissing = {1e39, std::numeric_limits<double>::quiet_NaN(), 15, 150, 1000};
    EXPECT_EQ(outcomeOfDay(PET_DEWPOINT, hugeThenMissing).kind, PET_FAULT);
}

#if defined(__x86_64__) || defined(__i386__)
// The form without a wait stores the control word without first handling a pending x87 exception,
// so reading the state does not disturb it.
std::uint16_t x87ControlWord() {
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}
// As above, a reading without a wait; this instruction can put its result straight into AX, hence
// the "a" constraint.
std::uint16_t x87StatusWord() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status));
    return status;
}

// A host that left the x87 unit at 53-bit precision rounding down, with an overflow flag
// standing, and the SSE unit flushing subnormals to zero: the rows are the same as in a clean
// environment, and the host gets its environment back, its flag too.
TEST(Compute, AHostsFloatingPointEnvironmentChangesNoDigitAndIsGivenBack) {
    std::vector<Day> days = manyDays(2000);
    // As doubles these values are normal, but 1.17549e-38, 1e-45 and 1e-40 become subnormal when
    // stored as Singles. Flushing to zero would change them there.
    days.push_back({1.17549e-38, 1e-45, -1e-45, 1e-40, 1000});
    const Output clean = computeDays(PET_WETBULB, days, 1);
    // This one is subnormal already in the caller's float column, so it would be lost at its first
    // SSE load if denormals still counted as zero.
    float subnormal = std::bit_cast<float>(0x00000005u);
    const std::array<float, PET_OBSERVATIONS> tiny = {subnormal, 25, 15, 150, 1000};
    std::array<pet_column, PET_OBSERVATIONS> tinyIn{};
    for (std::size_t j = 0; j < PET_OBSERVATIONS; ++j)
        tinyIn[j] = {&tiny[j], 0, PET_FLOAT32};
    std::array<float, 8> tinyClean{}, tinyHost{};
    std::array<pet_result_column, 8> outClean{}, outHost{};
    for (std::size_t i = 0; i < 8; ++i) {
        outClean[i] = {&tinyClean[i], 0};
        outHost[i] = {&tinyHost[i], 0};
    }
    // Both reference results must be computed before the environment is changed below, or they
    // would be no measure for the later ones.
    ASSERT_EQ(pet_compute(PET_DEWPOINT, 1, tinyIn.data(), outClean.data(), nullptr, 1), PET_SUCCESS);

    const std::uint16_t hostControl = 0x067F; // 53-bit precision, rounding down, all masked
    // Both words are saved before anything is changed, so that the tests that follow can get the
    // environment they expect.
    const std::uint16_t savedControl = x87ControlWord();
    const std::uint32_t savedSse = _mm_getcsr();
    asm volatile("fldcw %0" : : "m"(hostControl));
    // The variables are volatile so that the product is computed at run time. 1e4000 squared is
    // about 1e8000, beyond the long double range of about 1e4932, so the masked overflow leaves
    // its flag behind.
    volatile long double big = 1e4000L;
    volatile long double overflowed = big * big; // raises the overflow flag
    (void)overflowed;
    _mm_setcsr(savedSse | 0x8040); // flush to zero, denormals are zero
    const std::uint16_t hostStatus = x87StatusWord();

    const Output withHost = computeDays(PET_WETBULB, days, 1);
    const int tinyStatus = pet_compute(PET_DEWPOINT, 1, tinyIn.data(), outHost.data(), nullptr, 1);
    char room[PET_TEXT_ROOM];
    // Making text is tested in the same foreign environment, since turning a number into digits
    // could also depend on the rounding mode and precision.
    const int textLength = pet_number_text(4.722873f, PET_TEXT_TABLE, room, sizeof room);

    // The state is read directly after the calls and then restored, before the checks below do any
    // work of their own in it.
    const std::uint16_t controlAfter = x87ControlWord();
    const std::uint16_t statusAfter = x87StatusWord();
    const std::uint32_t sseAfter = _mm_getcsr();
    // The flags are cleared first, so the deliberate overflow does not remain standing for later
    // tests.
    asm volatile("fnclex\n\tfldcw %0" : : "m"(savedControl));
    _mm_setcsr(savedSse);

    EXPECT_TRUE(withHost == clean);
    EXPECT_EQ(tinyStatus, PET_SUCCESS);
    // The bits are compared: a subnormal result flushed to a zero would show.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(tinyHost.data(), tinyClean.data(), sizeof tinyHost), 0) << "a subnormal Qs kept its value";
    // The maximum with 0 turns an error code into an empty text, which fails the comparison
    // without asking for an enormous string.
    EXPECT_EQ(std::string(room, static_cast<std::size_t>(std::max(textLength, 0))), "4.722873");
    EXPECT_EQ(controlAfter, hostControl);
    // The mask 0x3F keeps the six exception flags. The other bits, such as the condition codes and
    // the stack top, are not part of what is promised here.
    EXPECT_EQ(statusAfter & 0x3F, hostStatus & 0x3F) << "the host's x87 flags given back";
    EXPECT_NE(hostStatus & 0x08, 0) << "the host had an overflow flag standing";
    // The whole register is compared, so the SSE exception flags must come back unchanged along
    // with the two modes.
    EXPECT_EQ(sseAfter, savedSse | 0x8040);
}
#endif

TEST(Calls, TheVersionIsTheProjectsInTheHeaderAndTheLibrary) {
    const std::string composed = std::to_string(PET_VERSION_MAJOR) + "." + std::to_string(PET_VERSION_MINOR) + "." +
                                 std::to_string(PET_VERSION_PATCH);
    // The three numbers and the string are separate macros in the header, so they could drift
    // apart; the next checks tie the library to the same string.
    EXPECT_EQ(composed, PET_VERSION_STRING);
    EXPECT_EQ(std::string(pet_version()), PET_VERSION_STRING);
    EXPECT_EQ(std::string(pet_version()), PENMAN_VERSION) << "the programs' --version";
    EXPECT_EQ(pet_interface_version(), PET_INTERFACE_VERSION);
}

TEST(Calls, BadArgumentsAreErrorsOfTheCallAndWriteNothing) {
    const Day day = EXAMPLE_DAY;
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&day[k], 0, PET_FLOAT64};
    pet_outcome outcome{7, 7, 7, 7};
    // The valid programs are 0 and 1, so 2 is the first value past them.
    EXPECT_EQ(pet_compute(static_cast<pet_program>(2), 1, in.data(), nullptr, &outcome, 1), PET_ERROR_PROGRAM);
    EXPECT_EQ(pet_compute(PET_DEWPOINT, 1, nullptr, nullptr, &outcome, 1), PET_ERROR_ARGUMENT);
    in[PET_P].type = 9;
    EXPECT_EQ(pet_compute(PET_DEWPOINT, 1, in.data(), nullptr, &outcome, 1), PET_ERROR_TYPE);
    // The whole column is set again, which restores a valid type. The null data is then the one
    // thing wrong with it.
    in[PET_P] = {nullptr, 0, PET_FLOAT64};
    EXPECT_EQ(pet_compute(PET_DEWPOINT, 1, in.data(), nullptr, &outcome, 1), PET_ERROR_ARGUMENT);
    EXPECT_EQ(outcome.kind, 7) << "nothing written";
    // Column p still has null data here, yet with zero rows nothing is read, so the call succeeds.
    EXPECT_EQ(pet_compute(PET_DEWPOINT, 0, in.data(), nullptr, nullptr, 1), PET_SUCCESS) << "no rows need no data";

    char small[4];
    // The full text " 4.722873 " needs 11 bytes with its terminator. Four bytes hold three
    // characters and the terminator, which gives " 4." in spite of the error.
    EXPECT_EQ(pet_number_text(4.722873f, PET_TEXT_DIALOGUE, small, sizeof small), PET_ERROR_BUFFER);
    EXPECT_STREQ(small, " 4.");
    EXPECT_EQ(pet_number_text(1.0f, static_cast<pet_text_form>(5), small, sizeof small), PET_ERROR_ARGUMENT);
    // Results are counted from 0, so index 8 is one past the eight of PET_DEWPOINT but is PET, the
    // ninth and last, in PET_WETBULB.
    EXPECT_EQ(pet_result_name(PET_DEWPOINT, 8), nullptr);
    EXPECT_STREQ(pet_result_name(PET_WETBULB, 8), "PET");
    EXPECT_EQ(pet_result_count(static_cast<pet_program>(-1)), PET_ERROR_PROGRAM);
}

TEST(Calls, TheDescriptionOfEachProgramNamesItsColumnsAsTheTableDoes) {
    EXPECT_STREQ(pet_program_name(PET_WETBULB), "pet_wetbulb");
    EXPECT_STREQ(pet_observation_name(PET_DEWPOINT, PET_HUMIDITY), "Td");
    EXPECT_STREQ(pet_observation_name(PET_WETBULB, PET_HUMIDITY), "Tw");
    EXPECT_STREQ(pet_result_name(PET_WETBULB, 4), "es_Tw");
    EXPECT_STREQ(pet_result_label(PET_DEWPOINT, 0), " Qn (mm/d) =");
    EXPECT_STREQ(pet_result_unit(PET_DEWPOINT, 1), "1");
    EXPECT_STREQ(pet_observation_unit(PET_DEWPOINT, PET_P), "mb");
    pet_outcome outcome{PET_MISSING, 0, 0, PET_VP};
    char room[64];
    // The return value is the length without the terminator: "vp: missing" has 11 characters.
    EXPECT_EQ(pet_outcome_text(PET_DEWPOINT, &outcome, room, sizeof room), 11);
    EXPECT_STREQ(room, "vp: missing");
    outcome = {PET_OUT_OF_RANGE, 0, 0, -1};
    pet_outcome_text(PET_WETBULB, &outcome, room, sizeof room);
    EXPECT_STREQ(room, "wet bulb temp. out of range");
}

// Each observation's name, unit and long name, the humidity's the program's own, and
// nothing for an index or a program that is none.
TEST(Calls, EachObservationOfEachProgramHasItsNameUnitAndLongName) {
    struct Facts {
        const char* name;
        const char* unit;
        const char* longName;
    };
    // The nulls in the humidity row are never compared, because that index is looked up in the
    // array below instead.
    const std::array<Facts, PET_OBSERVATIONS> shared = {{{"Qs", "MJ/(m2*d)", "insolation"},
                                                         {"Ta", "degC", "air temperature"},
                                                         {nullptr, "degC", nullptr},
                                                         {"vp", "km/d", "wind run at 150 cm"},
                                                         {"p", "mb", "barometric pressure"}}};
    // Indexed by the program's own value, so the order must stay PET_DEWPOINT, then PET_WETBULB.
    const std::array<Facts, 2> humidity = {{{"Td", "degC", "dew point"}, {"Tw", "degC", "wet-bulb temperature"}}};
    for (const pet_program program : {PET_DEWPOINT, PET_WETBULB}) {
        for (int k = 0; k < PET_OBSERVATIONS; ++k) {
            const Facts& facts =
                k == PET_HUMIDITY ? humidity[static_cast<std::size_t>(program)] : shared[static_cast<std::size_t>(k)];
            const std::string where = std::string(pet_program_name(program)) + ", observation " + std::to_string(k);
            EXPECT_STREQ(pet_observation_name(program, k), facts.name) << where;
            EXPECT_STREQ(pet_observation_unit(program, k), facts.unit) << where;
            EXPECT_STREQ(pet_observation_long_name(program, k), facts.longName) << where;
        }
    }
    // The two nearest wrong indexes, one before the first observation and one after the last.
    for (const int bad : {-1, static_cast<int>(PET_OBSERVATIONS)}) {
        EXPECT_EQ(pet_observation_name(PET_DEWPOINT, bad), nullptr);
        EXPECT_EQ(pet_observation_unit(PET_WETBULB, bad), nullptr);
        EXPECT_EQ(pet_observation_long_name(PET_DEWPOINT, bad), nullptr);
    }
    const auto none = static_cast<pet_program>(2);
    EXPECT_EQ(pet_observation_name(none, PET_QS), nullptr);
    EXPECT_EQ(pet_observation_unit(none, PET_QS), nullptr);
    EXPECT_EQ(pet_observation_long_name(none, PET_QS), nullptr);
}

// An outcome the library never gives is an error of the call, not a text; a buffer too
// small holds the text's beginning.
TEST(Calls, AnOutcomeTextOfNoOutcomeIsAnErrorAndAShortBufferHoldsItsBeginning) {
    char room[64] = "untouched";
    // Observations are numbered from 0, so PET_OBSERVATIONS itself is one too many.
    const pet_outcome missingOfNone{PET_MISSING, 0, 0, PET_OBSERVATIONS};
    EXPECT_EQ(pet_outcome_text(PET_DEWPOINT, &missingOfNone, room, sizeof room), PET_ERROR_ARGUMENT);
    const pet_outcome noKind{9, 0, 0, -1};
    EXPECT_EQ(pet_outcome_text(PET_DEWPOINT, &noKind, room, sizeof room), PET_ERROR_ARGUMENT);
    EXPECT_EQ(pet_outcome_text(PET_DEWPOINT, nullptr, room, sizeof room), PET_ERROR_ARGUMENT);
    const pet_outcome fault{PET_FAULT, 5, 11, -1};
    EXPECT_EQ(pet_outcome_text(static_cast<pet_program>(2), &fault, room, sizeof room), PET_ERROR_PROGRAM);
    // Checked after all the refused calls, so a write by one of them would show here.
    EXPECT_STREQ(room, "untouched");
    EXPECT_EQ(pet_outcome_text(PET_DEWPOINT, &fault, room, sizeof room), 22);
    EXPECT_STREQ(room, "Error 5 at pgm-ctr: 11");
    // Unlike a refused argument, a short buffer is written: 6 bytes hold the five letters of
    // "Error" and the terminator.
    EXPECT_EQ(pet_outcome_text(PET_DEWPOINT, &fault, room, 6), PET_ERROR_BUFFER);
    EXPECT_STREQ(room, "Error");
    // A row without trouble has an empty text of length 0, which is a success and not an error.
    const pet_outcome ok{PET_OK, 0, 0, -1};
    EXPECT_EQ(pet_outcome_text(PET_WETBULB, &ok, room, sizeof room), 0);
    EXPECT_STREQ(room, "");
}

// The texts and reasons of exactly the outcomes each program gives: a fault only at a site of its
// location table with that site's code, the range message only where there is one.
TEST(Calls, AnOutcomeTextAndReasonOnlyForAnOutcomeTheProgramGives) {
    struct Case {
        pet_program program;
        pet_outcome outcome;
        std::string text; // empty: PET_ERROR_ARGUMENT
    };
    // The cases come largely in pairs that differ in one field: at location 11 code 5 has a text
    // and code 6 has none, at location 1 it is the other way round, and code 11 at location 29
    // belongs to PET_WETBULB alone.
    const std::vector<Case> cases = {
        {PET_DEWPOINT, {PET_OUT_OF_RANGE, 0, 0, -1}, ""},
        {PET_WETBULB, {PET_OUT_OF_RANGE, 0, 0, -1}, "wet bulb temp. out of range"},
        {PET_DEWPOINT, {PET_FAULT, 70000, 11, -1}, ""},
        {PET_DEWPOINT, {PET_FAULT, 0, 0, -1}, ""},
        {PET_DEWPOINT, {PET_FAULT, 5, 0, -1}, ""},
        {PET_DEWPOINT, {PET_FAULT, 5, 11, -1}, "Error 5 at pgm-ctr: 11"},
        {PET_DEWPOINT, {PET_FAULT, 6, 11, -1}, ""},
        {PET_DEWPOINT, {PET_FAULT, 6, 1, -1}, "Error 6 at pgm-ctr: 1"},
        {PET_DEWPOINT, {PET_FAULT, 5, 1, -1}, ""},
        {PET_DEWPOINT, {PET_FAULT, 6, 31, -1}, "Error 6 at pgm-ctr: 31"},
        {PET_DEWPOINT, {PET_FAULT, 6, 32, -1}, ""},
        {PET_DEWPOINT, {PET_FAULT, 11, 29, -1}, ""},
        {PET_WETBULB, {PET_FAULT, 11, 29, -1}, "Error 11 at pgm-ctr: 29"},
        {PET_WETBULB, {PET_FAULT, 6, -1, -1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(pet_program_name(c.program)) + " {" + std::to_string(c.outcome.kind) + ", " +
                     std::to_string(c.outcome.code) + ", " + std::to_string(c.outcome.location) + "}");
        char room[64] = "untouched";
        const int length = pet_outcome_text(c.program, &c.outcome, room, sizeof room);
        char reason[64] = "untouched";
        const int reasonLength = pet_outcome_reason(c.program, &c.outcome, reason, sizeof reason);
        if (c.text.empty()) {
            EXPECT_EQ(length, PET_ERROR_ARGUMENT);
            EXPECT_STREQ(room, "untouched");
            EXPECT_EQ(reasonLength, PET_ERROR_ARGUMENT) << "a reason for an outcome the program never gives";
            EXPECT_STREQ(reason, "untouched");
        } else {
            // The wording of the reason is not compared here; it is enough that there is one
            // wherever there is a text.
            EXPECT_GE(reasonLength, 0);
            EXPECT_EQ(length, static_cast<int>(c.text.size()));
            EXPECT_EQ(room, c.text);
        }
    }
    // And every outcome the programs give has its text: ordinary days, faulting ones and
    // values beyond the range in each column.
    std::vector<Day> days = manyDays(20'000);
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k) {
        // 1E39 is beyond the Single range and stops at the store. 1E30 still fits, so it passes
        // the store and can cause trouble later in the computation.
        for (const double extreme : {1E39, -1E39, 1E30, -1E30, 0.0, -300.0, 1E7}) {
            Day day = EXAMPLE_DAY;
            day[k] = extreme;
            days.push_back(day);
        }
    }
    for (const pet_program program : {PET_DEWPOINT, PET_WETBULB}) {
        const Output output = computeDays(program, days, 1);
        for (const pet_outcome& outcome : output.outcomes) {
            char room[64];
            // ASSERT stops at the first outcome without a text, so one gap does not fill the log
            // with thousands of failures.
            ASSERT_GE(pet_outcome_text(program, &outcome, room, sizeof room), 0)
                << pet_program_name(program) << " {" << outcome.kind << ", " << outcome.code << ", " << outcome.location
                << "}";
        }
    }
}

} // namespace

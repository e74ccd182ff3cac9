// The screens of both programs over many random sets of observations, once computed with
// the x87 Extended and once with the software one (the screen drivers of both builds), and
// the rule that judges their differences.
//
// PENMAN_SCREEN_SETS sets the number of sets per program (20000 unless set),
// PENMAN_SCREEN_SEED the seed of the generator.
#include "screen_comparison.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace soft_screens {
namespace {

// An unset or empty variable gives the default; text that does not start with a number gives 0,
// not the default.
std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

// Lines of a dew-point set whose Qn is traced with the given bits and printed as `QnText`.
std::vector<std::string> dewPointSet(const char* QnBits, const char* QnText, const char* deltaBits = "3F3DA8E4") {
    return {"set 0",
            "in 20",
            "# Qs 41A00000",
            "= 20 ",
            std::string("# Qn ") + QnBits,
            std::string("# deltaRatio ") + deltaBits,
            "= Qn (mm/d) =",
            std::string("= ") + QnText};
}

// Feeds compareSet hand-made sets, so the rule is checked without starting a driver. Verdict and
// screensDiffer are checked separately because either can change without the other.
TEST(ScreenDifferenceRule, JudgesTheFirstDifferingLine) {
    struct Case {
        const char* what;
        std::vector<std::string> x87, soft;
        Verdict verdict;
        bool screensDiffer;
    };
    const std::vector<Case> cases = {
        {"the same lines", dewPointSet("40BE2A1C", " 5.942238 "), dewPointSet("40BE2A1C", " 5.942238 "),
         Verdict::Identical, false},
        {"Qn one place apart, printed alike", dewPointSet("40BE2A1C", " 5.942238 "),
         dewPointSet("40BE2A1D", " 5.942238 "), Verdict::ElementaryLastBit, false},
        {"Qn one place apart, a digit differs", dewPointSet("40BE2A1C", " 5.942238 "),
         dewPointSet("40BE2A1B", " 5.942237 "), Verdict::ElementaryLastBit, true},
        {"Qn two places apart", dewPointSet("40BE2A1C", " 5.942238 "), dewPointSet("40BE2A1E", " 5.942238 "),
         Verdict::Unexplained, false},
        {"Qn of the other sign", dewPointSet("00000000", " 0 "), dewPointSet("80000001", " 0 "), Verdict::Unexplained,
         false},
        {"a statement without an elementary operation", dewPointSet("40BE2A1C", " 5.942238 ", "3F3DA8E4"),
         dewPointSet("40BE2A1C", " 5.942238 ", "3F3DA8E5"), Verdict::Unexplained, false},
        {"the same value printed otherwise", dewPointSet("40BE2A1C", " 5.942238 "),
         dewPointSet("40BE2A1C", " 5.942239 "), Verdict::Unexplained, true},
        {"a fault on one side",
         dewPointSet("40BE2A1C", " 5.942238 "),
         {"set 0", "in 20", "# Qs 41A00000", "= 20 ", "= Error 6 at pgm-ctr: 12"},
         Verdict::Unexplained,
         true},
    };
    for (const Case& c : cases) {
        const SetComparison comparison = compareSet(c.x87, c.soft);
        // The case's description goes into the failure message, and the loop continues with the
        // remaining cases after a failure.
        EXPECT_EQ(comparison.verdict, c.verdict) << c.what;
        EXPECT_EQ(comparison.screensDiffer, c.screensDiffer) << c.what;
    }
}

// Runs one program through both drivers and fails on any unexplained set; last-bit differences are
// reported but accepted.
void compareScreens(const char* program) {
    const std::uint64_t sets = fromEnvironment("PENMAN_SCREEN_SETS", 20000);
    const std::uint64_t seed = fromEnvironment("PENMAN_SCREEN_SEED", 20240607);
    // Both drivers get the same program, seed and count, so they generate the same typed lines and
    // their sets can be paired by position.
    const std::string arguments = std::string(" ") + program + " " + std::to_string(seed) + " " + std::to_string(sets);
    const RunSummary summary =
        compareRuns(std::string(SCREEN_DRIVER_X87) + arguments, std::string(SCREEN_DRIVER_SOFT) + arguments, 10);
    // Printed before the checks, so accepted differences can be seen in a passing run too. At most
    // 10 of each kind arrive here.
    for (const std::string& report : summary.reports)
        std::printf("%s", report.c_str());
    // The last-bit figure is the sum of both elementary counters, and the one in brackets is part
    // of it: 5 trace-only and 2 printed sets show as 7 and 2. The casts match %llu whatever type
    // std::uint64_t is.
    std::printf("%s: %llu sets (seed %llu), %llu identical, %llu differ by the last bit of an elementary operation "
                "(%llu with a printed digit), %llu unexplained\n",
                program, static_cast<unsigned long long>(summary.sets), static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(summary.identical),
                static_cast<unsigned long long>(summary.elementaryTraceOnly) +
                    static_cast<unsigned long long>(summary.elementaryScreen),
                static_cast<unsigned long long>(summary.elementaryScreen),
                static_cast<unsigned long long>(summary.unexplained));
    // Catches drivers that both stop early with status 0, whose shortened outputs could agree
    // completely.
    EXPECT_EQ(summary.sets, sets);
    EXPECT_EQ(summary.unexplained, 0u);
}

// The name must be one the driver accepts; for another it exits with 2, and compareRuns throws.
// With a test for each program, a failure in one does not keep the other from running.
TEST(SoftAgainstX87Screens, DewPoint) { compareScreens("dewpoint"); }
TEST(SoftAgainstX87Screens, WetBulb) { compareScreens("wetbulb"); }

} // namespace
} // namespace soft_screens

// What the reliability tests of the real programs share: the two programs with a complete set
// of answers (and their names in the tests' names), the names of signals and the count of
// error lines in a transcript.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace penman::testing {

struct ProgramUnderTest {
    const char* name;
    const char* path;
    // Five answers that run to the end without a fault, one per line, each ended by Enter.
    std::vector<std::string> answers;
};

const std::vector<ProgramUnderTest>& programsUnderTest();

// A test of one program is named by it ("…/dewpoint"), and a failure names it too.
inline std::string programName(const ::testing::TestParamInfo<const ProgramUnderTest*>& info) {
    return info.param->name;
}
inline void PrintTo(const ProgramUnderTest* program, std::ostream* out) { *out << program->name; }

// A signal's name as a test's name shows it: "sigterm", "sigusr1".
std::string signalName(int signal);

// The lines of a transcript that begin with "Error".
int errorLineCount(const std::string& transcript);

} // namespace penman::testing

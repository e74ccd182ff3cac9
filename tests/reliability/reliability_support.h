// What the reliability tests of the real programs share: the two programs with a complete set
// of answers and the count of error lines in a transcript.
#pragma once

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

// The lines of a transcript that begin with "Error".
int errorLineCount(const std::string& transcript);

} // namespace penman::testing

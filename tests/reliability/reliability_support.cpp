#include "reliability_support.h"

#include <sstream>

namespace penman::testing {

const std::vector<ProgramUnderTest>& programsUnderTest() {
    static const std::vector<ProgramUnderTest> programs = {
        {"dewpoint", PET_DEWPOINT_PATH, {"20", "25", "15", "150", "1000"}},
        {"wetbulb", PET_WETBULB_PATH, {"5", "2", "-1", "100", "1010"}},
    };
    return programs;
}

int errorLineCount(const std::string& transcript) {
    int count = 0;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("Error", 0) == 0;
    return count;
}

} // namespace penman::testing

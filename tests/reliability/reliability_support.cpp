/*
 * Holds the one table of programs that the tests build their cases from, and two stateless text
 * helpers.
 */
#include "reliability_support.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace penman::testing {

const std::vector<ProgramUnderTest>& programsUnderTest() {
    // Test cases keep pointers to these elements, so the table must outlive them and stay
    // unchanged.
    static const std::vector<ProgramUnderTest> programs = {
        {"dewpoint", PET_DEWPOINT_PATH, {"20", "25", "15", "150", "1000"}},
        {"wetbulb", PET_WETBULB_PATH, {"5", "2", "-1", "100", "1010"}},
    };
    return programs;
}

std::string signalName(int signal) {
    const char* abbreviation = sigabbrev_np(signal);
    // A number without an abbreviation is written in digits; the temporary string lasts until this
    // statement has copied it.
    std::string name = std::string("sig") + (abbreviation != nullptr ? abbreviation : std::to_string(signal).c_str());
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int errorLineCount(const std::string& transcript) {
    int count = 0;
    std::istringstream lines(transcript);
    // Searching back from position 0 matches only at the line's start.
    for (std::string line; std::getline(lines, line);)
        count += line.rfind("Error", 0) == 0;
    return count;
}

} // namespace penman::testing

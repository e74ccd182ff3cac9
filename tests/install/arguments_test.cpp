// The answers of both programs to their arguments: --help and --version on standard output
// with status 0, anything else a usage error on standard error with status 2, before the
// dialogue starts.
#include "command_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace penman::install_testing {
namespace {

struct Program {
    std::string name;
    std::string path;
};

// Shown in the test names as the program's name.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program DEWPOINT{"pet_dewpoint", PET_DEWPOINT_PATH};
const Program WETBULB{"pet_wetbulb", PET_WETBULB_PATH};

class ArgumentsTest : public ::testing::TestWithParam<Program> {
protected:
    // The program's path takes the place of argv[0], so the given arguments start at argv[1]. The
    // time limit keeps a program that hangs from blocking the suite; a killed one reports -1 and
    // fails the status checks.
    CommandResult run(const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv{GetParam().path};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return runCommand(argv, std::chrono::seconds{10});
    }
};

TEST_P(ArgumentsTest, HelpTellsWhatItDoesAndWhereTheManualIsOnStandardOutput) {
    const std::string& name = GetParam().name;
    const CommandResult result = run({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    // rfind with position 0 can match only at the start, so the usage line must open the output.
    EXPECT_EQ(result.out.rfind("Usage: " + name + " [--help | --version]\n", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("potential evapotranspiration"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Penman"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("five daily observations"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("man " + name + "\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Enter "), std::string::npos) << "the dialogue started:\n" << result.out;
}

TEST_P(ArgumentsTest, VersionIsTheProjectVersionAndThePathsOnStandardOutput) {
    const CommandResult result = run({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    const std::string first = GetParam().name + " " + PENMAN_VERSION + "\n";
    // Must be an ASSERT: on output shorter than the first line, the substr(first.size()) below
    // would throw.
    ASSERT_EQ(result.out.substr(0, first.size()), first) << result.out;
    // regex_match has to cover all the remaining text, so exactly one more line is allowed. The
    // fast path's name is left open, the exact path has two permitted names.
    EXPECT_TRUE(std::regex_match(result.out.substr(first.size()),
                                 std::regex("fast path: [^,\n]+, exact path: (x87|software Extended)\n")))
        << result.out;
    EXPECT_EQ(result.err, "");
}

TEST_P(ArgumentsTest, AnyOtherArgumentIsAUsageErrorAndNoDialogue) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named; // the argument the message names
    };
    // The message names the first argument that does not fit. --help and --version count only when
    // alone, so "--help extra" names extra and a repeated --version names the second; in "-x
    // --help" the error is already -x. The empty argument must be reported as '' and not be
    // ignored.
    const std::vector<Case> cases = {
        {{"-h"}, "-h"},
        {{"--helpx"}, "--helpx"},
        {{"--HELP"}, "--HELP"},
        {{"-"}, "-"},
        {{""}, ""},
        {{"20"}, "20"},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--version"}, "--version"},
        {{"-x", "--help"}, "-x"},
    };
    const std::string& name = GetParam().name;
    for (const Case& c : cases) {
        // Quoted for the trace, so that an empty argument stays visible: pet_wetbulb '--help'
        // 'extra'.
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += " '" + argument + "'";
        SCOPED_TRACE(name + shown);
        const CommandResult result = run(c.arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "") << "nothing, not even a prompt, belongs on standard output";
        // The complaint must come first on standard error; the usage line may follow anywhere
        // after it.
        EXPECT_EQ(result.err.rfind(name + ": unexpected argument '" + c.named + "'\n", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("Usage: " + name + " [--help | --version]\n"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("Enter "), std::string::npos) << result.err;
    }
}

std::string suiteName(const ::testing::TestParamInfo<Program>& program) {
    // Any name but pet_dewpoint becomes WetBulb, so a third program needs its own branch:
    // GoogleTest rejects duplicate names.
    return program.param.name == "pet_dewpoint" ? "DewPoint" : "WetBulb";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ArgumentsTest, ::testing::Values(DEWPOINT, WETBULB), suiteName);

} // namespace
} // namespace penman::install_testing

// The manual pages: clean under `man --warnings`, and what they show of a session is what the
// programs print (the example session, the range message, the error lines they quote).
#include "command_run.h"
#include "piped_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace penman::install_testing {
namespace {

namespace fs = std::filesystem;

fs::path pageSource(const std::string& name) { return fs::path(PENMAN_MANUAL_DIR) / (name + ".1"); }

// The page's source with the escapes of its example lines resolved, as a reader sees them.
std::string pageTextAsShown(const std::string& name) {
    std::ifstream in(pageSource(name));
    std::ostringstream source;
    source << in.rdbuf();
    std::string text = source.str();
    const std::vector<std::pair<std::string, std::string>> escapes = {{"\\-", "-"}, {"\\(aq", "'"}, {"\\e", "\\"}};
    for (const auto& [escape, shown] : escapes)
        for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + shown.size()))
            text.replace(at, escape.size(), shown);
    return text;
}

// The lines of the example block (.EX to .EE) that begins with the first prompt.
std::vector<std::string> exampleSession(const std::string& name) {
    const std::vector<std::string> lines = linesOf(pageTextAsShown(name));
    std::vector<std::string> session;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!inside && lines[i] == ".EX" && i + 1 < lines.size() && lines[i + 1].starts_with("Enter insolation"))
            inside = true;
        else if (inside && lines[i] == ".EE")
            break;
        else if (inside)
            session.push_back(lines[i]);
    }
    return session;
}

std::string programPath(const std::string& name) {
    return name == "pet_dewpoint" ? PET_DEWPOINT_PATH : PET_WETBULB_PATH;
}

std::vector<std::string> runWithAnswers(const std::string& name, const std::string& answers) {
    const testing::PipedResult run = testing::runPiped({programPath(name)}, answers);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(testing::exitedWithZero(run.status));
    return linesOf(run.output);
}

class ManualPageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ManualPageTest, FormatsWithoutWarnings) {
    if (!haveProgram("man") || !haveProgram("groff"))
        GTEST_SKIP() << "man or groff is not installed";
    const CommandResult result = runCommand({"man", "--warnings", "-l", pageSource(GetParam()).string()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "") << "man --warnings complains";
    EXPECT_NE(result.out.find("NAME"), std::string::npos);
    EXPECT_NE(result.out.find(GetParam() + " -"), std::string::npos) << "no name line:\n" << result.out;
}

TEST_P(ManualPageTest, ExampleSessionIsWhatTheProgramPrints) {
    const std::vector<std::string> session = exampleSession(GetParam());
    ASSERT_GE(session.size(), 6u) << "no example session in the page";
    // The first five lines are the prompts with the typed answers after them.
    std::string answers;
    for (std::size_t i = 0; i < 5; ++i)
        answers += session[i].substr(session[i].rfind(": ") + 2) + "\n";
    EXPECT_EQ(runWithAnswers(GetParam(), answers), session);
}

std::string pageName(const ::testing::TestParamInfo<std::string>& page) {
    return page.param == "pet_dewpoint" ? "DewPoint" : "WetBulb";
}

INSTANTIATE_TEST_SUITE_P(BothPages, ManualPageTest, ::testing::Values("pet_dewpoint", "pet_wetbulb"), pageName);

// The endings that the pages quote, each with the answers the page names for it.
TEST(ManualPageClaimsTest, QuotedEndingsAreWhatTheProgramsPrint) {
    struct Case {
        std::string program;
        std::string answers;
        std::string lastLine;
    };
    const std::vector<Case> cases = {
        {"pet_dewpoint", "20\n20\n25\n150\n1000\n", "Error 5 at pgm-ctr: 20"}, // dew point above air temperature
        {"pet_wetbulb", "20\n10\n20\n150\n1000\n", "Error 5 at pgm-ctr: 31"},  // wet bulb above air temperature
        {"pet_wetbulb", "20\n25\n70\n150\n1000\n", "wet bulb temp. out of range"},
        {"pet_wetbulb", "\n\n\n\n\n", "Error 11 at pgm-ctr: 29"}, // pressure 0, wet bulb in range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " with " + c.lastLine);
        EXPECT_NE(pageTextAsShown(c.program).find(c.lastLine), std::string::npos) << "the page does not quote it";
        const std::vector<std::string> lines = runWithAnswers(c.program, c.answers);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.lastLine);
    }
}

} // namespace
} // namespace penman::install_testing

// pet_dewpoint end to end: the whole transcript of a run, through pipes and on a
// pseudo-terminal, for the example run, the all-zero run, the faults and the break key.
#include "program_run.h"
#include "transcript_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace penman::testing {
namespace {

const std::string PROGRAM = PET_DEWPOINT_PATH;

const std::vector<std::string> PROMPTS = {
    "Enter insolation, Qs (MJ/(m2*d): ", "Enter air temperature, Ta (C): ", "Enter dew point, Td (C): ",
    "Enter wind at 150 cm, vp (km/d): ", "Enter barometric pressure, p (mb): "};

const std::string EXAMPLE_RESULTS = " Qn (mm/d) =   5.942238 \n"
                                    " delta/(gamma+delta) =       .7408664 \n"
                                    " gamma/(gamma+delta) =       .2591336 \n"
                                    " H2O saturation pressure (mb) =            31.66431 \n"
                                    " H2O vapor pressure (mb) =   17.06659 \n"
                                    " Ea (mm/d) =   9.047678 \n"
                                    " E (mm/d) =    6.746962 \n"
                                    " PET (mm/d) =                4.722873 \n";

const std::vector<RunCase> RUNS = {
    {"the example run",
     {"20", "25", "15", "150", "1000"},
     " 20            25            15            150           1000 \n" + EXAMPLE_RESULTS},
    {"five empty lines",
     {"", "", "", "", ""},
     " 0             0             0             0             0 \n"
     " Qn (mm/d) =  -1.02 \n"
     " delta/(gamma+delta) =       1 \n"
     " gamma/(gamma+delta) =       0 \n"
     " H2O saturation pressure (mb) =            6.117284 \n"
     " H2O vapor pressure (mb) =   6.117284 \n"
     " Ea (mm/d) =   0 \n"
     " E (mm/d) =   -1.02 \n"
     " PET (mm/d) =               -.714 \n"},
    {"20,25 at the air-temperature prompt gives Ta = 20",
     {"20", "20,25", "15", "150", "1000"},
     " 20            20            15            150           1000 \n",
     true},
    {"a negative air temperature below -17.8: error 5 at the power call of Qn",
     {"20", "-18", "15", "150", "1000"},
     " 20           -18            15            150           1000 \n\nError 5 at pgm-ctr: 11"},
    {"a dew point above the air temperature: error 5 at the power call of Ea",
     {"20", "20", "25", "150", "1000"},
     " 20            20            25            150           1000 \n\nError 5 at pgm-ctr: 20"},
    {"a dew point equal to an air temperature of 25: e one step above esTa",
     {"20", "25", "25", "150", "1000"},
     " 20            25            25            150           1000 \n\nError 5 at pgm-ctr: 20"},
    {"a dew point of -241: the eighth power of a ratio below -1",
     {"20", "20", "-241", "150", "1000"},
     " 20            20           -241           150           1000 \n\nError 5 at pgm-ctr: 20"},
    {"an air temperature of 1E7: error 6 at the saturation pressure",
     {"20", "10000000", "10", "150", "1013"},
     " 20            1E+7          10            150           1013 \n\nError 6 at pgm-ctr: 17"},
    {"a dew point of 1E10: error 6 at the dew-point vapour pressure",
     {"20", "20", "1E10", "150", "1000"},
     " 20            20            1E+10         150           1000 \n\nError 6 at pgm-ctr: 19"},
    {"1E39 at the first prompt: error 6 at its store, before the second prompt", {"1E39"}, "\nError 6 at pgm-ctr: 1"},
};

class DewPointRun : public ::testing::TestWithParam<bool> {
protected:
    ProgramRun run(const std::vector<std::string>& typed) const {
        return GetParam() ? runOnTerminal(PROGRAM, typed) : runThroughPipe(PROGRAM, typed);
    }
};

TEST_P(DewPointRun, WholeTranscripts) { expectTranscripts(PROGRAM, PROMPTS, RUNS, GetParam()); }

TEST_P(DewPointRun, ADewPointOf239BelowCompletes) {
    const ProgramRun result = run({"20", "20", "-239", "150", "1000"});
    EXPECT_EQ(result.transcript.find("Error"), std::string::npos);
    EXPECT_NE(result.transcript.find(" PET (mm/d) = "), std::string::npos);
    EXPECT_TRUE(exitedWithZero(result.status));
}

INSTANTIATE_TEST_SUITE_P(PipeAndTerminal, DewPointRun, ::testing::Values(false, true), pipeOrTerminal);

// Notepad and PowerShell begin a text file with a UTF-8 byte-order mark; piped answers from
// such a file are the answers, the mark neither typed nor echoed (it used to make Qs 0). A
// keyboard types no such mark, so this is a pipe's case alone.
TEST(DewPointPipe, AByteOrderMarkBeforePipedAnswersIsSkipped) {
    const ProgramRun result = runThroughPipe(PROGRAM, {std::string("\xEF\xBB\xBF") + "20", "25", "15", "150", "1000"});
    EXPECT_EQ(result.transcript, dialogue(PROMPTS, RUNS[0].typed) + RUNS[0].afterDialogue);
    EXPECT_TRUE(exitedWithZero(result.status));
}

// Windows PowerShell 5.1's > and Notepad's "Unicode" write UTF-16 with its byte-order mark:
// read byte by byte the answers would be zeros. Such an input (UTF-32 too) is named on
// standard error, nothing is computed, and the status is 1.
TEST(DewPointPipe, WideTextAnswersAreRefusedWithTheirEncodingNamed) {
    struct Case {
        const char* encoding;
        std::string input; // "20" and a line end after the mark
    };
    const std::vector<Case> cases = {
        {"UTF-16", std::string("\xFF\xFE"
                               "2\0"
                               "0\0"
                               "\n\0",
                               8)},
        {"UTF-16", std::string("\xFE\xFF"
                               "\0"
                               "2\0"
                               "0\0\n",
                               8)},
        {"UTF-32", std::string("\xFF\xFE\0\0"
                               "2\0\0\0"
                               "\n\0\0\0",
                               12)},
        {"UTF-32", std::string("\0\0\xFE\xFF"
                               "\0\0\0"
                               "2\0\0\0\n",
                               12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " beginning with byte " +
                     std::to_string(static_cast<unsigned char>(c.input[0])));
        const PipedResult result = runPiped({PROGRAM}, c.input, std::chrono::milliseconds{30000}, StandardError::Apart);
        ASSERT_FALSE(result.timedOut);
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1) << result.status;
        EXPECT_EQ(result.output, PROMPTS[0]) << "nothing but the first prompt";
        EXPECT_NE(
            result.error.find("pet_dewpoint: the answers on standard input are " + std::string(c.encoding) + " text"),
            std::string::npos)
            << result.error;
    }
}

TEST(DewPointTerminal, TheBreakKeyEndsSilentlyAndGivesTheTerminalBack) {
    PtyProgram run({PROGRAM});
    ASSERT_TRUE(run.waitForText("Enter insolation"));
    run.send("20\r2");
    ASSERT_TRUE(run.waitForText(PROMPTS[1] + "2"));
    run.send("\x1c"); // the quit key, Ctrl+\ .
    const auto status = run.waitForExit();
    EXPECT_TRUE(exitedWithZero(status));
    EXPECT_EQ(run.screen().text(), PROMPTS[0] + "20\n" + PROMPTS[1] + "2");
    EXPECT_TRUE(run.screen().cursorVisible());
    EXPECT_TRUE(sameTerminalSettings(run.settingsAtStart(), run.terminalSettings()));
}

// A terminal that takes no control sequence (an editor's shell buffer, some IDE consoles):
// the program sends none, not even the cursor-position query, and the terminal's own line
// editing reads the lines (here its erase key, DEL); the screen shows the same dialogue.
struct DumbTerminalCase {
    const char* name;
    std::string term; // an environment entry; "TERM" alone removes the variable (glibc's putenv)
};

void PrintTo(const DumbTerminalCase& c, std::ostream* os) { *os << c.name; }

class DewPointDumbTerminal : public ::testing::TestWithParam<DumbTerminalCase> {};

TEST_P(DewPointDumbTerminal, ReadsLinesWithoutAnyControlSequence) {
    PtyOptions options;
    options.environment = {GetParam().term};
    PtyProgram run({PROGRAM}, options);
    const std::vector<std::string> answers = {std::string("21\x7f") + "0", "25", "15", "150", "1000"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(run.waitForText(PROMPTS[i].substr(0, PROMPTS[i].size() - 1))) << run.screen().text();
        run.send(answers[i] + "\r");
    }
    EXPECT_TRUE(exitedWithZero(run.waitForExit())) << run.screen().text();
    EXPECT_EQ(run.output().find('\x1b'), std::string::npos);
    EXPECT_EQ(screenText(run.screen().text()), screenText(dialogue(PROMPTS, RUNS[0].typed) + RUNS[0].afterDialogue));
    EXPECT_TRUE(sameTerminalSettings(run.settingsAtStart(), run.terminalSettings()));
}

// There the terminal's interrupt key Ctrl+C is the break: the run ends silently, status 0.
TEST_P(DewPointDumbTerminal, CtrlCBreaksTheRun) {
    PtyOptions options;
    options.environment = {GetParam().term};
    PtyProgram run({PROGRAM}, options);
    ASSERT_TRUE(run.waitForText("Enter insolation"));
    run.send("20\r");
    ASSERT_TRUE(run.waitForText("Enter air temperature"));
    run.send("2\x03");
    EXPECT_TRUE(exitedWithZero(run.waitForExit())) << run.screen().text();
    EXPECT_TRUE(sameTerminalSettings(run.settingsAtStart(), run.terminalSettings()));
}

INSTANTIATE_TEST_SUITE_P(Terms, DewPointDumbTerminal,
                         ::testing::Values(DumbTerminalCase{"dumb", "TERM=dumb"},
                                           DumbTerminalCase{"emacs", "TERM=emacs"}, DumbTerminalCase{"empty", "TERM="},
                                           DumbTerminalCase{"unset", "TERM"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DewPointTerminal, AFaultLeavesTheCursorVisibleBehindTheErrorLine) {
    PtyProgram run({PROGRAM});
    ASSERT_TRUE(run.waitForText("Enter insolation"));
    run.send("1E39\r");
    EXPECT_TRUE(exitedWithZero(run.waitForExit()));
    EXPECT_TRUE(run.screen().cursorVisible());
    EXPECT_EQ(run.screen().cursorRow(), 3);
    EXPECT_EQ(run.screen().cursorColumn(), static_cast<int>(std::string("Error 6 at pgm-ctr: 1").size()) + 1);
}

} // namespace
} // namespace penman::testing

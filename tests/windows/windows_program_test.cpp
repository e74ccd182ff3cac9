// The Windows programs under Wine, as a Windows user meets them: a table whose file name lies
// outside the old ANSI code page, the version information that Explorer and the download
// warning show, and --help naming the manual's text file of the zip. Skipped where Wine is
// missing.
#include "piped_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace penman::testing {
namespace {

// These paths come from macros set by the build. An empty Wine path means that Wine is missing,
// which the fixture turns into a skip.
const std::string WINE = WINE64_PATH;
const std::string PROGRAMS = PENMAN_WINDOWS_PROGRAMS_DIR;
const std::string VERSION_HELPER = VERSION_INFO_HELPER_EXE;
// The time limit given to each run under Wine; a run that exceeds it is seen through timedOut.
constexpr auto WINE_RUN = std::chrono::milliseconds{60000};

class WindowsProgram : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so no test tries to start an empty program
    // path.
    void SetUp() override {
        if (WINE.empty())
            GTEST_SKIP() << "Wine is not installed";
    }
};

struct FileNameCase {
    // An ASCII label that stands for the case in test names and messages, since GoogleTest allows
    // only ASCII letters, digits and underscores in parameter names.
    const char* name;
    std::string fileName;
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }

class WindowsProgramFileName : public WindowsProgram, public ::testing::WithParamInterface<FileNameCase> {};

TEST_P(WindowsProgramFileName, ReadsATableOfThatName) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("penman-names-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto table = folder / GetParam().fileName;
    // The temporary stream is closed at the end of this statement, so the program finds the
    // complete table.
    std::ofstream(table) << "date,Qs,Ta,Td,vp,p\n2026-07-01,20,25,15,150,1000\n";
    // Wine runs with a UTF-8 locale, so that it hands the name over as it is.
    const PipedResult result =
        runPiped({"env", "LC_ALL=C.UTF-8", WINE, PROGRAMS + "/pet_dewpoint.exe", "--csv", table.string()}, "", WINE_RUN,
                 StandardError::Apart);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.error, "");
    // The whole output is compared, so a change in a column, a digit or a line ending fails the
    // test. The two commas at the end are the empty error and reason columns.
    EXPECT_EQ(result.output, "date,Qs,Ta,Td,vp,p,Qn,delta_ratio,gamma_ratio,es_Ta,e,Ea,E,PET,error,reason\n"
                             "2026-07-01,20,25,15,150,1000,5.942238,.7408664,.2591336,31.66431,17.06659,9.047678,"
                             "6.746962,4.722873,,\n");
    EXPECT_TRUE(exitedWithZero(result.status));
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsProgramFileName,
                         ::testing::Values(FileNameCase{"polish", "Łódź.csv"}, FileNameCase{"greek", "Αθήνα.csv"},
                                           FileNameCase{"japanese", "東京.csv"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ProgramCase {
    const char* program;
    const char* describes; // a part of its description
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.program; }

class WindowsProgramOf : public WindowsProgram, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(WindowsProgramOf, CarriesItsDescriptionAndVersion) {
    const std::string program = GetParam().program;
    // The helper is a Windows program too and runs under Wine, so the version data is read through
    // the Windows API rather than parsed here.
    const PipedResult result = runPiped({WINE, VERSION_HELPER, PROGRAMS + "/" + program + ".exe"}, "", WINE_RUN);
    ASSERT_FALSE(result.timedOut);
    // The three fields are description, version and original file name, joined by "|". The line
    // ends in \r\n because the helper writes to a Windows text stream.
    EXPECT_EQ(result.output, "Penman potential evapotranspiration of one day, from the " +
                                 std::string(GetParam().describes) + "|" PENMAN_VERSION "|" + program + ".exe\r\n");
}

TEST_P(WindowsProgramOf, HelpNamesTheManualOfTheZip) {
    const std::string program = GetParam().program;
    const PipedResult result = runPiped({WINE, PROGRAMS + "/" + program + ".exe", "--help"}, "", WINE_RUN);
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(exitedWithZero(result.status));
    // The expected text spans a line break, so it also fixes where the help wraps: "beside" must
    // end one line and "the program" fill the next.
    EXPECT_NE(result.output.find(program + ".txt, beside\r\nthe program\r\n"), std::string::npos) << result.output;
    // The Windows help must not point to a manual page.
    EXPECT_EQ(result.output.find("man pet_"), std::string::npos) << result.output;
}

// Both tests of WindowsProgramOf run once for each program here, with the program name as the
// suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Programs, WindowsProgramOf,
                         ::testing::Values(ProgramCase{"pet_dewpoint", "dew point"},
                                           ProgramCase{"pet_wetbulb", "wet-bulb temperature"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.program); });

} // namespace
} // namespace penman::testing

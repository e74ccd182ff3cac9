// `cmake --install` into a temporary prefix: both programs in bin, both manual pages in
// share/man/man1, each page the page the build writes from its template.
#include "command_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace penman::install_testing {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of an installed manual page, uncompressed when it was installed compressed.
std::string pageText(const fs::path& page) {
    if (page.extension() != ".gz")
        return fileText(page);
    const CommandResult unpacked = runCommand({"gzip", "-dc", page.string()});
    EXPECT_EQ(unpacked.exitStatus, 0) << unpacked.err;
    return unpacked.out;
}

TEST(InstallTest, InstallsBothProgramsAndTheirManualPagesUnderThePrefix) {
    TemporaryDirectory prefix;
    const CommandResult install =
        runCommand({CMAKE_COMMAND, "--install", PENMAN_BUILD_DIR, "--prefix", prefix.path().string()});
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

    for (const std::string name : {"pet_dewpoint", "pet_wetbulb"}) {
        SCOPED_TRACE(name);
        const fs::path program = prefix.path() / "bin" / name;
        ASSERT_TRUE(fs::is_regular_file(program)) << program;
        EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
        const CommandResult version = runCommand({program.string(), "--version"}, std::chrono::seconds{10});
        EXPECT_EQ(version.exitStatus, 0);
        // The name and version, then the line of the paths of computation.
        EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), name + " " + PENMAN_VERSION + "\n");

        const fs::path page = prefix.path() / "share/man/man1" / (name + ".1" + PENMAN_MAN_SUFFIX);
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        EXPECT_EQ(pageText(page), fileText(fs::path(PENMAN_MANUAL_DIR) / (name + ".1")))
            << "the installed page is not the page the build wrote";
    }
}

} // namespace
} // namespace penman::install_testing

// Key streams nobody types on purpose, into both programs through a pipe and on a
// pseudo-terminal: random bytes, escape fragments (an ESC at the very end, a cut-off CSI
// sequence), a 4 KiB paste into one prompt, NUL bytes. The program always ends within a
// bounded time, never crashes, writes at most one error line (and nothing after it) and
// exits with status 0. Through a pipe every output line also stays within the 80 columns
// of a screen, whatever was typed.
#include "piped_run.h"
#include "process_state.h"
#include "pty_driver.h"
#include "reliability_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace penman::testing {
namespace {

struct Stream {
    std::string name;
    std::string bytes;
};

std::string randomBytes(unsigned seed, std::size_t length) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes += static_cast<char>(byte(generator));
    return bytes;
}

// Pieces of keys and sequences, strung together at random.
std::string randomFragments(unsigned seed, std::size_t count) {
    static const std::vector<std::string> fragments = {"\x1b",     "\x1b[",       "\x1b[1;5", "\x1bO",
                                                       "\x1b[[",   "\x1b[24;80R", "\x1b[D",   "\x1bOD",
                                                       "\x1b[15~", "\r",          "\n",       "\r\n",
                                                       "\x7f",     "\b",          "12",       "-3.5e2",
                                                       "&H",       "&",           "1E39",     std::string(1, '\0'),
                                                       ",",        " ",           "\t",       "\xff\xfe"};
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += fragments[pick(generator)];
    return bytes;
}

std::vector<Stream> hostileStreams() {
    std::string paste;
    const std::string pattern = "1234567890.,e-+&H \t";
    while (paste.size() < 4096)
        paste += pattern;
    paste.resize(4096);
    std::vector<Stream> streams = {
        {"esc_at_the_very_end", "1\n2\n\x1b"},
        {"cut_off_csi", "1\n2\n3\x1b[1;"},
        {"paste_of_4_kib_into_one_prompt", paste + "\n25\n15\n150\n1000\n"},
        {"nul_bytes", std::string("\0\0\0"
                                  "1\0"
                                  "\n\0\n\0"
                                  "2\n\0\0\n",
                                  14) +
                          std::string(1, '\0')},
    };
    for (unsigned seed = 1; seed <= 4; ++seed)
        streams.push_back({"random_bytes_" + std::to_string(seed), randomBytes(seed, std::size_t{600} * seed)});
    for (unsigned seed = 1; seed <= 4; ++seed)
        streams.push_back({"escape_fragments_" + std::to_string(seed), randomFragments(seed, std::size_t{150} * seed)});
    return streams;
}

struct HostileCase {
    const ProgramUnderTest* program;
    Stream stream;
};

std::vector<HostileCase> allCases() {
    std::vector<HostileCase> cases;
    for (const auto& program : programsUnderTest())
        for (const auto& stream : hostileStreams())
            cases.push_back({&program, stream});
    return cases;
}

// "dewpoint_nul_bytes": the test's name and what a failure tells of its case (never the bytes).
std::string nameOf(const HostileCase& c) { return std::string(c.program->name) + "_" + c.stream.name; }
std::string caseName(const ::testing::TestParamInfo<HostileCase>& info) { return nameOf(info.param); }
void PrintTo(const HostileCase& c, std::ostream* out) { *out << nameOf(c); }

// At most one error line, and the program writes nothing after it: no prompt and no result.
// (On a terminal, keys sent while the program ends may still be echoed by the terminal
// itself once it is back in its own mode, so only the program's texts are looked for.)
void expectAtMostOneErrorLineAtTheEnd(const std::string& transcript) {
    EXPECT_LE(errorLineCount(transcript), 1) << transcript;
    const auto error = transcript.rfind("\nError");
    if (error == std::string::npos)
        return;
    const std::string after = transcript.substr(error + 1);
    for (const char* programText : {"Enter ", " (mm/d) =", " (mb) =", "wet bulb temp."})
        EXPECT_EQ(after.find(programText), std::string::npos) << "program output after the error line: " << after;
}

class HostileStream : public ::testing::TestWithParam<HostileCase> {};

// Whether the bytes begin with the byte-order mark of UTF-16 or UTF-32: a pipe of wide text,
// which the dialogue refuses with status 1.
bool beginsAsWideText(const std::string& bytes) {
    return bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0 ||
           bytes.rfind(std::string("\0\0\xFE\xFF", 4), 0) == 0;
}

TEST_P(HostileStream, ThroughAPipe) {
    const PipedResult result = runPiped({GetParam().program->path}, GetParam().stream.bytes);
    ASSERT_FALSE(result.timedOut) << "still running after 30 s";
    if (beginsAsWideText(GetParam().stream.bytes))
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1) << "wait status " << result.status;
    else
        EXPECT_TRUE(exitedWithZero(result.status)) << "wait status " << result.status;
    expectAtMostOneErrorLineAtTheEnd(result.output);
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << "a line past column 80: " << line;
}

TEST_P(HostileStream, OnATerminal) {
    // Keys go on coming while the program ends; a Ctrl+C among them, once the terminal is
    // given back, must not throw away the program's last output.
    PtyOptions options;
    options.signalKeysKeepOutput = true;
    PtyProgram run({GetParam().program->path}, options);
    ASSERT_TRUE(run.waitForText("Enter insolation"));
    const pid_t pid = run.pid();
    // In pieces, so that nothing more is written once the program has ended.
    const std::string& bytes = GetParam().stream.bytes;
    for (std::size_t at = 0; at < bytes.size() && processRunning(pid); at += 64)
        run.send(std::string_view(bytes).substr(at, 64));
    // Then Enter until the dialogue is over (empty answers are 0): five prompts at most, and
    // one Enter more for an Esc left open at the end, which takes the Enter behind it as
    // Alt+Enter when both arrive together. No other open sequence takes an Enter.
    for (int i = 0; i < 6 && processRunning(pid); ++i)
        run.send("\r");
    const auto status = run.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running after 30 s";
    EXPECT_TRUE(exitedWithZero(status)) << "wait status " << *status;
    expectAtMostOneErrorLineAtTheEnd(run.screen().transcript());
    EXPECT_TRUE(sameTerminalSettings(run.terminalSettings(), run.settingsAtStart()));
    EXPECT_TRUE(run.screen().cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileStream, ::testing::ValuesIn(allCases()), caseName);

} // namespace
} // namespace penman::testing

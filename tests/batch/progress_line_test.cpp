// The progress line: silent for the first second, then the rows and the share of a file of
// known size, erased at the end; the size is known for a regular file only.
#include "progress_line.h"
#include "stream_facts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace penman::batch {
namespace {

std::string contentOf(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    return text;
}

TEST(ProgressLine, SaysNothingInTheFirstSecondThenRowsAndShareThenErases) {
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    {
        // A clock of the test's own: the run's second passes without a wait.
        auto now = std::chrono::steady_clock::time_point{};
        ProgressLine progress("pet_dewpoint", terminal, 2000, std::nullopt, [&now] { return now; });
        now += std::chrono::milliseconds{999};
        progress.rowsDone(4096, 100);
        EXPECT_EQ(contentOf(terminal), "");
        now += std::chrono::milliseconds{51};
        std::fseek(terminal, 0, SEEK_END);
        progress.rowsDone(8192, 1000);
        now += std::chrono::milliseconds{249};
        progress.rowsDone(12288, 1500); // within a quarter second of the last: not shown
        EXPECT_EQ(contentOf(terminal), "\rpet_dewpoint: 8192 rows, 50%");
        std::fseek(terminal, 0, SEEK_END);
    }
    EXPECT_EQ(contentOf(terminal), "\rpet_dewpoint: 8192 rows, 50%\r                            \r");
    std::fclose(terminal);
}

TEST(ProgressLine, TheShareIsKnownForARegularFileAndNotForAPipe) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("Qs,Ta,Td,vp,p\n", file);
    std::fflush(file);
    EXPECT_EQ(regularFileSize(file), std::optional<std::uint64_t>{14});
    std::fclose(file);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* pipeEnd = fdopen(ends[0], "rb");
    ASSERT_NE(pipeEnd, nullptr);
    EXPECT_EQ(regularFileSize(pipeEnd), std::nullopt);
    std::fclose(pipeEnd);
    close(ends[1]);
}

} // namespace
} // namespace penman::batch

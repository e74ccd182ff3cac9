// The progress line: silent for the first second, then the rows and the share of a file of
// known size, erased at the end.
#include "progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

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
        ProgressLine progress("pet_dewpoint", terminal, 2000);
        progress.rowsDone(4096, 100);
        EXPECT_EQ(contentOf(terminal), "");
        std::this_thread::sleep_for(std::chrono::milliseconds{1050});
        std::fseek(terminal, 0, SEEK_END);
        progress.rowsDone(8192, 1000);
        progress.rowsDone(12288, 1500); // within a quarter second of the last: not shown
        EXPECT_EQ(contentOf(terminal), "\rpet_dewpoint: 8192 rows, 50%");
        std::fseek(terminal, 0, SEEK_END);
    }
    EXPECT_EQ(contentOf(terminal), "\rpet_dewpoint: 8192 rows, 50%\r                            \r");
    std::fclose(terminal);
}

} // namespace
} // namespace penman::batch

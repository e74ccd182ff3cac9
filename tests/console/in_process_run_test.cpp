// A whole run of a program inside the test's own process: standard input and output are
// files for the length of the run, and the run ends by returning its status from
// runProgram (no exit from inside the dialogue). One run a process: the console is the
// process's own.
#include "dewpoint_program.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(InProcessRun, AFaultingDayEndsWithTheErrorLineAndReturnsStatusZero) {
    char inputPath[] = "/tmp/pet_in_process_inputXXXXXX";
    char outputPath[] = "/tmp/pet_in_process_outputXXXXXX";
    const int input = mkstemp(inputPath);
    const int output = mkstemp(outputPath);
    ASSERT_GE(input, 0);
    ASSERT_GE(output, 0);
    const std::string typed = "20\n-18\n15\n150\n1000\n";
    ASSERT_EQ(write(input, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ASSERT_EQ(lseek(input, 0, SEEK_SET), 0);

    std::fflush(stdout);
    const int savedInput = dup(STDIN_FILENO);
    const int savedOutput = dup(STDOUT_FILENO);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    char name[] = "pet_dewpoint";
    char* argv[] = {name, nullptr};
    const int status = penman::runProgram(penman::dewpoint::DEW_POINT_PROGRAM, 1, argv);
    std::fflush(stdout);
    dup2(savedInput, STDIN_FILENO);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedInput);
    close(savedOutput);
    close(input);
    close(output);

    std::ifstream file(outputPath, std::ios::binary);
    std::ostringstream transcript;
    transcript << file.rdbuf();
    std::remove(inputPath);
    std::remove(outputPath);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(transcript.str(), "Enter insolation, Qs (MJ/(m2*d): 20\n"
                                "Enter air temperature, Ta (C): -18\n"
                                "Enter dew point, Td (C): 15\n"
                                "Enter wind at 150 cm, vp (km/d): 150\n"
                                "Enter barometric pressure, p (mb): 1000\n"
                                " 20           -18            15            150           1000 \n"
                                "\n"
                                "Error 5 at pgm-ctr: 11");
}

} // namespace

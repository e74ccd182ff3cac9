#include "run_program.h"

#include "batch_options.h"
#include "batch_run.h"
#include "exact_only.h"
#include "program_steps.h"
#include "stream_facts.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace penman {

namespace {

// Where the manual is: a manual page, or in the Windows zip a text file beside the program.
#ifdef _WIN32
constexpr const char* MANUAL_BEFORE_NAME = "";
constexpr const char* MANUAL_AFTER_NAME = ".txt, beside\nthe program";
#else
constexpr const char* MANUAL_BEFORE_NAME = "man ";
constexpr const char* MANUAL_AFTER_NAME = "";
#endif

// Every line within 80 columns; the table mode's lines are its own (batch_options.h).
void printUsage(const ProgramDescription& program, std::FILE* stream) {
    std::fprintf(stream, "Usage: %s [--help | --version]\n", program.name);
    batch::printTableSynopsis(stream, program.name);
    std::fprintf(stream,
                 "%s\n"
                 "Without an argument it asks for five daily observations, one per line, and\n"
                 "prints the results; the answers may also come from a pipe, one a line.\n",
                 program.summary);
    batch::printTableOptions(stream, program.observations);
    std::fprintf(stream, "  --help           print this text and exit\n"
                         "  --version        print the version and exit\n");
    std::fprintf(stream, "The manual tells the whole dialogue and the table: %s%s%s\n", MANUAL_BEFORE_NAME,
                 program.name, MANUAL_AFTER_NAME);
}

int usageError(const ProgramDescription& program, const char* argument, const char* problem = "unexpected argument") {
    // The argument may be a file's name in any script: through a console's Unicode output.
    std::fflush(stderr);
    batch::writeText(stderr, std::string(program.name) + ": " + problem + " '" + argument + "'\n");
    printUsage(program, stderr);
    return 2;
}

int runTableMode(const ProgramDescription& program, int argc, char** argv) {
    batch::BatchRequest request;
    if (const auto problem = batch::readTableArguments(argc, argv, request))
        return usageError(program, problem->argument, problem->problem);
    return batch::runBatch(program, request);
}

} // namespace

int runProgram(const ProgramDescription& program, int argc, char** argv) {
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (batch::asksForTable(argc, argv))
            return runTableMode(program, argc, argv);
        if (argc == 2 && argument == "--help") {
            printUsage(program, stdout);
            return 0;
        }
        if (argc == 2 && argument == "--version") {
            std::printf("%s %s\n%s\n", program.name, PENMAN_VERSION, computePaths());
            return 0;
        }
        // With --help or --version first, the argument after it is the unexpected one.
        const bool firstIsOption = argument == "--help" || argument == "--version";
        return usageError(program, firstIsOption ? argv[2] : argv[1]);
    }
    return runDialogue(program);
}

} // namespace penman

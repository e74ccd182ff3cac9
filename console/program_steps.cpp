#include "program_steps.h"

#include "console.h"
#include "penman_core.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace penman {

namespace {

// Every line within 80 columns.
void printUsage(const ProgramDescription& program, std::FILE* stream) {
    const int humidityLength = static_cast<int>(program.humidityColumn.size());
    std::fprintf(stream,
                 "Usage: %s [--help | --version]\n"
                 "       %s --csv [--round-trip] [FILE]\n"
                 "%s\n"
                 "Without an argument it asks for five daily observations, one per line, and\n"
                 "prints the results; the answers may also come from a pipe, one a line.\n"
                 "  --csv [FILE]  read a table of days from FILE (standard input when FILE is\n"
                 "                absent or -) with a header naming the columns Qs, Ta, %.*s, vp\n"
                 "                and p; write it to standard output with the result columns\n"
                 "  --round-trip  with --csv: each result as the shortest decimal that reads\n"
                 "                back to the same single-precision value\n"
                 "  --help        print this text and exit\n"
                 "  --version     print the version and exit\n"
                 "The manual tells the whole dialogue and the table: man %s\n",
                 program.name, program.name, program.summary, humidityLength, program.humidityColumn.data(),
                 program.name);
}

int usageError(const ProgramDescription& program, const char* argument) {
    std::fprintf(stderr, "%s: unexpected argument '%s'\n", program.name, argument);
    printUsage(program, stderr);
    return 2;
}

// The arguments behind --csv: --round-trip and at most one FILE ("-" is standard input).
int runBatchMode(const ProgramDescription& program, BatchMode batchMode, int argc, char** argv) {
    BatchRequest request;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--round-trip" && !request.shortestNumbers)
            request.shortestNumbers = true;
        else if (request.file == nullptr && (argument == "-" || (!argument.empty() && argument[0] != '-')))
            request.file = argv[i];
        else
            return usageError(program, argv[i]);
    }
    return batchMode(program, request);
}

// The day through runDay, shown as the dialogue shows it: each print checks the break
// request and its value, so a fault of the echo or of a result print leaves from that print,
// after what comes before it on the screen, as the day met it.
void runDialogue(const ProgramDescription& program) {
    startProgram();
    PromptedObservations source(program.humidityPrompt);
    const DayOutcome day = runDay(program, source);
    if (day.end == DayEnd::Fault && day.stage == DayStage::Store)
        throw day.fault;
    printObservations(day.observations, program.echoAt);
    if (day.end == DayEnd::Fault && day.stage == DayStage::Chain)
        throw day.fault;
    if (day.end == DayEnd::OutOfRange) {
        printText(program.rangeMessage);
        newLine();
        endProgram();
    }
    for (std::size_t i = 0; i < program.resultLines.size(); ++i)
        printResult(program.resultLines[i].label, day.results[i], program.resultLines[i].printAt);
    endProgram();
}

} // namespace

int runProgram(const ProgramDescription& program, BatchMode batchMode, int argc, char** argv) {
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (argument == "--csv" && batchMode != nullptr)
            return runBatchMode(program, batchMode, argc, argv);
        if (argc == 2 && argument == "--help") {
            printUsage(program, stdout);
            return 0;
        }
        if (argc == 2 && argument == "--version") {
            std::printf("%s %s\n", program.name, PENMAN_VERSION);
            return 0;
        }
        // With --help or --version first, the argument after it is the unexpected one.
        const bool firstIsOption = argument == "--help" || argument == "--version";
        return usageError(program, firstIsOption ? argv[2] : argv[1]);
    }
    try {
        try {
            runDialogue(program);
        } catch (const RuntimeFault& fault) {
            reportFault(fault);
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return 0; // runDialogue always ends through endProgram
}

std::optional<Extended> PromptedObservations::read(int observation) {
    static constexpr std::array<std::string_view, DAY_OBSERVATIONS> PROMPTS = {
        "Enter insolation, Qs (MJ/(m2*d): ", "Enter air temperature, Ta (C): ", {},
        "Enter wind at 150 cm, vp (km/d): ", "Enter barometric pressure, p (mb): "};
    beginInput(observation == 2 ? humidityPrompt_ : PROMPTS[static_cast<std::size_t>(observation)],
               INPUT_NO_QUESTION_MARK);
    return readNumberField();
}

void printObservations(const Observations& observations, const EchoSites& at) {
    printNumber(observations.Qs, at.printQs);
    nextZone();
    printNumber(observations.Ta, at.printTa);
    nextZone();
    printNumber(observations.humidity, at.printHumidity);
    nextZone();
    printNumber(observations.vp, at.printVp);
    nextZone();
    printNumber(observations.p, at.printP);
    newLine();
}

void printResult(std::string_view label, Single value, Location printAt) {
    printText(label);
    nextZone();
    printNumber(value, printAt);
    newLine();
}

} // namespace penman

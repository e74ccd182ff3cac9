#include "program_steps.h"

#include "console.h"
#include "penman_core.h"

#include <cstdio>
#include <string_view>

namespace penman {

namespace {

Single askObservation(std::string_view prompt, Location storeAt) {
    beginInput(prompt, INPUT_NO_QUESTION_MARK);
    return storeInput(readNumberField(), storeAt);
}

void printUsage(const ProgramDescription& program, std::FILE* stream) {
    std::fprintf(stream,
                 "Usage: %s [--help | --version]\n"
                 "%s\n"
                 "Without an argument it asks for five daily observations, one per line, and\n"
                 "prints the results; the answers may also come from a pipe, one a line.\n"
                 "  --help     print this text and exit\n"
                 "  --version  print the version and exit\n"
                 "The manual tells the whole dialogue: man %s\n",
                 program.name, program.summary, program.name);
}

} // namespace

int runProgram(const ProgramDescription& program, int argc, char** argv) {
    if (argc > 1) {
        const std::string_view argument = argv[1];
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
        std::fprintf(stderr, "%s: unexpected argument '%s'\n", program.name, firstIsOption ? argv[2] : argv[1]);
        printUsage(program, stderr);
        return 2;
    }
    try {
        program.mainProgram();
    } catch (const RuntimeFault& fault) {
        reportFault(fault);
    }
    endProgram();
}

Observations askObservations(std::string_view humidityPrompt, const ObservationSites& at) {
    Observations observations;
    observations.Qs = askObservation("Enter insolation, Qs (MJ/(m2*d): ", at.storeQs);
    observations.Ta = askObservation("Enter air temperature, Ta (C): ", at.storeTa);
    observations.humidity = askObservation(humidityPrompt, at.storeHumidity);
    observations.vp = askObservation("Enter wind at 150 cm, vp (km/d): ", at.storeVp);
    observations.p = askObservation("Enter barometric pressure, p (mb): ", at.storeP);
    return observations;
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

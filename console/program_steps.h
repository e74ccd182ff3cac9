// The steps that both main programs take in the same way: the program's entry with its
// fault report, asking the five observations, the echo line and the result lines.
#pragma once

#include "fault.h"
#include "single.h"

#include <string_view>

namespace penman {

// What a main program is, for its entry: the program itself, and the words of its
// --help and --version answers.
struct ProgramDescription {
    const char* name;      // "pet_dewpoint"
    const char* summary;   // one line: what the program estimates from what
    void (*mainProgram)(); // starts with startProgram, ends with endProgram
};

// The entry of a main program: with no arguments it runs the main program and passes
// every RuntimeFault that leaves it to reportFault; --help and --version answer on
// standard output; any other argument is a usage error (status 2).
int runProgram(const ProgramDescription& program, int argc, char** argv);

// The five observations, in the order asked; the third is the humidity observation
// (the wet-bulb temperature or the dew point).
struct Observations {
    Single Qs, Ta, humidity, vp, p;
};

struct ObservationSites {
    Location storeQs, storeTa, storeHumidity, storeVp, storeP;
};

struct EchoSites {
    Location printQs, printTa, printHumidity, printVp, printP;
};

// Asks the five observations with their prompts (the third prompt is the program's own),
// each read as one numeric field and stored as a Single at its own site.
Observations askObservations(std::string_view humidityPrompt, const ObservationSites& at);

// The echo line: the five stored values in print zones.
void printObservations(const Observations& observations, const EchoSites& at);

// One result line: the label, the zone separator, the number, a new line.
void printResult(std::string_view label, Single value, Location printAt);

} // namespace penman

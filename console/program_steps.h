// The steps that both main programs take in the same way: the program's entry with its
// fault report, asking the five observations, the echo line and the result lines. A
// program describes itself once (its prompts, sites, result lines and statement chain);
// the dialogue and the batch table mode both run from that description.
#pragma once

#include "fault.h"
#include "fault_reasons.h"
#include "single.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace penman {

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

// One result: its label in the dialogue, its column name in a result table, and the site
// of its print.
struct ResultLine {
    std::string_view label;    // " Qn (mm/d) ="
    std::string_view column;   // "Qn"
    Location printAt;
    std::string_view unit;     // "mm/d"; "1" for a ratio
    std::string_view longName; // "net radiation as an evaporation equivalent"
};

// The results of a statement chain, in the order of the program's result lines.
inline constexpr std::size_t MOST_RESULTS = 9;
using Results = std::array<Single, MOST_RESULTS>;

struct BatchRequest;

// What a main program is: the words of its --help and --version answers, its dialogue,
// and its statement chain.
struct ProgramDescription {
    const char* name;                // "pet_dewpoint"
    const char* summary;             // what the program estimates from what, lines of at most 80 columns
    std::string_view humidityPrompt; // "Enter dew point, Td (C): "
    std::string_view humidityColumn; // "Td"
    ObservationSites storeAt;
    EchoSites echoAt;
    std::span<const ResultLine> resultLines;
    // The statements in their order: fills the results and returns true, or returns false
    // when the run ends with `rangeMessage` instead. A fault leaves as RuntimeFault.
    bool (*computeResults)(const Observations& in, Results& results);
    // What in the observations causes a fault at a statement (the location table's).
    std::span<const FaultReason> faultReasons;
    std::string_view rangeMessage;
};

// The batch table mode (batch/), handed to runProgram by each program's main(), so that the
// dialogue does not depend on it (the web page's programs come without it).
using BatchMode = int (*)(const ProgramDescription& program, const BatchRequest& request);

// What the arguments ask of the batch table mode.
// The option values are the argument texts as given; the batch mode checks them.
struct BatchRequest {
    const char* file = nullptr;         // the table, or nullptr (or "-") for standard input
    bool shortestNumbers = false;       // --round-trip: the shortest decimals instead of the dialogue's text
    const char* delimiter = nullptr;    // --delimiter C, or nullptr to take it from the header
    bool decimalComma = false;          // --decimal-comma: cells and results with "," as the decimal mark
    const char* missingTexts = nullptr; // --na LIST: the comma-separated cell texts that mean "missing"
    bool quiet = false;                 // --quiet: no summary on standard error
    bool strict = false;                // --strict: exit status 1 when a row is an error row
    const char* jobs = nullptr;         // --jobs N: the rows computed on N cores
};

// The entry of a main program: with no arguments it runs the dialogue and passes every
// RuntimeFault that leaves it to reportFault; --help and --version answer on standard
// output; --csv with its options and FILE, in any order, runs `batchMode`; any other
// argument (and --csv without a batch mode) is a usage error (status 2).
int runProgram(const ProgramDescription& program, BatchMode batchMode, int argc, char** argv);

// Asks the five observations with their prompts (the third prompt is the program's own),
// each read as one numeric field and stored as a Single at its own site.
Observations askObservations(std::string_view humidityPrompt, const ObservationSites& at);

// The echo line: the five stored values in print zones.
void printObservations(const Observations& observations, const EchoSites& at);

// One result line: the label, the zone separator, the number, a new line.
void printResult(std::string_view label, Single value, Location printAt);

} // namespace penman

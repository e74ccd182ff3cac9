// The options of the batch table mode (--csv): what the arguments ask of it, how they are
// read, and their lines of the --help answer. The checks of the option values belong to the
// run (batch_run.cpp), which reports them as the table mode's own errors.
#pragma once

#include "observation_words.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace penman::batch {

// What the arguments ask of the batch table mode.
// The option values are the argument texts as given; the batch mode checks them.
struct BatchRequest {
    const char* file = nullptr;      // the table, or nullptr (or "-") for standard input
    bool shortestNumbers = false;    // --round-trip: the shortest decimals instead of the dialogue's text
    const char* delimiter = nullptr; // --delimiter C, or nullptr to take it from the header
    bool decimalComma = false;       // --decimal-comma: cells and results with "," as the decimal mark
    // --na LIST, each time it is given: the codes that mean "missing" (missing_codes.h).
    std::vector<const char*> missingCodes;
    bool quiet = false;         // --quiet: no summary on standard error
    bool strict = false;        // --strict: exit status 1 when a row is an error row
    const char* jobs = nullptr; // --jobs N: the rows computed on N cores
};

// An argument the table mode cannot take, and what is wrong with it.
struct ArgumentProblem {
    const char* argument;
    const char* problem; // "unexpected argument", "a value is missing after"
};

// True when the arguments (argv[1] on, before any "--") ask for the table mode.
bool asksForTable(int argc, char** argv);

// Reads the arguments of the table mode into `request`: --csv, its options (a value
// behind the option or after "="), at most one FILE ("-" is standard input), in any order
// as getopt-style tools take them; after "--" every argument is a FILE. An option given
// twice is a problem (but --na, whose lists add up), as is one without its value, and one
// whose value names an existing file when no FILE is given (the FILE taken for the value).
std::optional<ArgumentProblem> readTableArguments(int argc, char** argv, BatchRequest& request);

// The synopsis line of the table mode in the --help answer.
void printTableSynopsis(std::FILE* stream, const char* programName);
// The lines of --csv and its options in the --help answer (within 80 columns), with the
// column names of the program's observations.
void printTableOptions(std::FILE* stream, const ObservationList& observations);

} // namespace penman::batch

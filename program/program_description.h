// What a main program is: its observations and their sites, its result lines, its
// statement chain and, for its dialogue, its prompt and the words of its --help answer. A
// program describes itself once; the dialogue, the batch table mode and the C interface
// all run from that description.
#pragma once

#include "fast_rows.h"
#include "fault.h"
#include "fault_reasons.h"
#include "observation_words.h"
#include "single.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace penman {

// The five observations, in the order asked (observation_words.h); the third is the
// humidity observation (the wet-bulb temperature or the dew point).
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
    std::string_view label;  // " Qn (mm/d) ="
    std::string_view column; // "Qn"
    Location printAt;
    std::string_view unit;     // "mm/d"; "1" for a ratio
    std::string_view longName; // "net radiation as an evaporation equivalent"
};

// The results of a statement chain, in the order of the program's result lines: room for
// the program with the most of them (resultLinesOf holds every program to it).
inline constexpr std::size_t MOST_RESULTS = 9;
using Results = std::array<Single, MOST_RESULTS>;

// A program's result lines, checked at compile time against the room of Results.
template <std::size_t N> constexpr std::span<const ResultLine> resultLinesOf(const std::array<ResultLine, N>& lines) {
    static_assert(N <= MOST_RESULTS, "Results has no room for every result line of the program");
    return lines;
}

struct ProgramDescription {
    const char* name; // "pet_dewpoint"
    // What the program estimates from what (lines of at most 80 columns, for --help).
    const char* summary;
    // The words of its observations, in the order asked (observationsWith of its own).
    ObservationList observations;
    // The model.
    ObservationSites storeAt;
    EchoSites echoAt;
    std::span<const ResultLine> resultLines;
    // The statements in their order: fills the results and returns true, or returns false
    // when the run ends with `rangeMessage` instead. A fault leaves as RuntimeFault.
    bool (*computeResults)(const Observations& in, Results& results);
    // What in the observations causes a fault at a statement (the location table's).
    std::span<const FaultReason> faultReasons;
    std::string_view rangeMessage;
    // The same chain over blocks of rows in double, each result proven or the row left to
    // the exact chain (program_days.h runs both).
    fastpath::FastChain fastChain = nullptr;

    // The program's own observation, the humidity of the air.
    constexpr const ObservationWords& humidity() const { return observations[HUMIDITY_OBSERVATION]; }
};

} // namespace penman

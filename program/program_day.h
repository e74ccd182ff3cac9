// The day of a program, as the dialogue runs it: the five observations read from a source
// and stored at their sites in the order asked, the checks of their echo, the statement
// chain, the checks of the result prints. The dialogue, the batch table and the C
// interface all run a day through runDay; each shows its outcome in its own way.
#pragma once

#include "extended.h"
#include "fault.h"
#include "program_description.h"
#include "single.h"
#include "statement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace penman {

// A value that is not finite cannot be printed: fault 6 at `site` (the check of every
// print of a number, made for the values the dialogue prints).
inline void checkPrintable(Single value, Location site) {
    constexpr std::uint32_t EXPONENT_BITS = 0x7F800000u;
    if ((value.bits() & EXPONENT_BITS) == EXPONENT_BITS)
        throw RuntimeFault{FAULT_OVERFLOW, site};
}

enum class DayEnd : std::uint8_t {
    Computed,      // every result stored and printable
    Fault,         // a run-time fault: the error line
    OutOfRange,    // the program's range message
    SourceStopped, // the source gave no value for observation `index` (its own reason)
};

// Where a fault met the day, in the order of the dialogue.
enum class DayStage : std::uint8_t {
    Store,       // the store of observation `index`
    Echo,        // the echo's print of observation `index`
    Chain,       // a statement of the chain
    ResultPrint, // the print of result `index`
};

struct DayOutcome {
    DayEnd end = DayEnd::Computed;
    DayStage stage = DayStage::Store; // for Fault
    int index = 0;                    // the observation or result line of a Fault or of SourceStopped
    RuntimeFault fault{};             // for Fault
    Observations observations{};      // as stored (those before `index` for a store fault or a stop)
    Results results{};                // for Computed, and those before `index` for a ResultPrint fault
};

// The result named `column` ("PET") of a day that ended Computed; none if the program
// has no such result line.
std::optional<Single> resultNamed(const ProgramDescription& program, const DayOutcome& day, std::string_view column);

// The sites of the stores and of the echo's prints of the observations, in the order asked.
inline std::array<Location, DAY_OBSERVATIONS> storeSites(const ProgramDescription& program) {
    const ObservationSites& at = program.storeAt;
    return {at.storeQs, at.storeTa, at.storeHumidity, at.storeVp, at.storeP};
}
inline std::array<Location, DAY_OBSERVATIONS> echoSites(const ProgramDescription& program) {
    const EchoSites& at = program.echoAt;
    return {at.printQs, at.printTa, at.printHumidity, at.printVp, at.printP};
}

// Runs one day of `program`. `source.read(k)` gives observation k (0 Qs, 1 Ta, 2 the
// humidity, 3 vp, 4 p) as the Extended to store, or nothing to stop the day there; it is
// asked in that order, and not again after a store's fault. No exception leaves for a
// fault of the day; what the source itself throws passes through.
template <class Source> DayOutcome runDay(const ProgramDescription& program, Source& source) {
    const std::array<Location, DAY_OBSERVATIONS> storeAt = storeSites(program);
    const std::array<Location, DAY_OBSERVATIONS> echoAt = echoSites(program);
    DayOutcome day;
    Observations& in = day.observations;
    const std::array<Single*, DAY_OBSERVATIONS> slots = {&in.Qs, &in.Ta, &in.humidity, &in.vp, &in.p};
    DayStage stage = DayStage::Store;
    std::size_t k = 0;
    try {
        for (; k < DAY_OBSERVATIONS; ++k) {
            const std::optional<Extended> value = source.read(static_cast<int>(k));
            if (!value) {
                day.end = DayEnd::SourceStopped;
                day.index = static_cast<int>(k);
                return day;
            }
            *slots[k] = storeInput(*value, storeAt[k]);
        }
        stage = DayStage::Echo;
        for (k = 0; k < DAY_OBSERVATIONS; ++k)
            checkPrintable(*slots[k], echoAt[k]);
        stage = DayStage::Chain;
        k = 0;
        if (!program.computeResults(in, day.results)) {
            day.end = DayEnd::OutOfRange;
            return day;
        }
        stage = DayStage::ResultPrint;
        for (k = 0; k < program.resultLines.size(); ++k)
            checkPrintable(day.results[k], program.resultLines[k].printAt);
    } catch (const RuntimeFault& fault) {
        day.end = DayEnd::Fault;
        day.stage = stage;
        day.index = static_cast<int>(k);
        day.fault = fault;
    }
    return day;
}

} // namespace penman

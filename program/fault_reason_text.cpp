/*
 * Turns a fault into words, the most specific ones available. Both public overloads end in
 * reasonAt: one takes stage and index from the day's outcome, the other has the fault alone and
 * finds them by matching its site with the program's store, echo and print sites. A fault of the
 * statement chain is looked up in the program's faultReasons, and codeMeaning answers when no
 * entry fits.
 */
#include "fault_reason_text.h"

#include "observation_lookup.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace penman {

namespace {

// What a fault code means, where no site says more.
std::string codeMeaning(FaultCode code) {
    switch (code) {
    case FAULT_ILLEGAL_FUNCTION_CALL:
        return "a negative number raised to a fractional power";
    case FAULT_DIVISION_BY_ZERO:
        return "a division by zero";
    case FAULT_OVERFLOW:
        // Overflow shares the return behind the switch with any unlisted code, so no code is left
        // without a text.
        break;
    }
    return "a value beyond the single range";
}

std::string reasonAt(const ProgramDescription& program, DayStage stage, std::size_t index, const RuntimeFault& fault) {
    switch (stage) {
    case DayStage::Store:
        return std::string(observationNames(program)[index]) + " beyond the single range (3.4E+38 in size)";
    case DayStage::Echo:
        return std::string(observationNames(program)[index]) + " cannot be printed";
    case DayStage::ResultPrint:
        return std::string(program.resultLines[index].column) + " cannot be printed";
    case DayStage::Chain:
        break;
    }
    // Site and code must both match, and the first match wins: in pet_dewpoint an overflow at AT_E
    // finds the text about Td.
    for (const FaultReason& reason : program.faultReasons)
        if (reason.site == fault.site && reason.code == fault.code)
            return std::string(reason.text);
    return codeMeaning(fault.code);
}

} // namespace

std::string faultReasonText(const ProgramDescription& program, const DayOutcome& day) {
    return reasonAt(program, day.stage, static_cast<std::size_t>(day.index), day.fault);
}

std::string faultReasonText(const ProgramDescription& program, const RuntimeFault& fault) {
    const std::array<Location, DAY_OBSERVATIONS> storeAt = storeSites(program);
    const std::array<Location, DAY_OBSERVATIONS> echoAt = echoSites(program);
    for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k) {
        // In pet_dewpoint site 3 equals storeAt[2], which gives the stage Store and the name of
        // the third observation.
        if (fault.site == storeAt[k])
            return reasonAt(program, DayStage::Store, k, fault);
        if (fault.site == echoAt[k])
            return reasonAt(program, DayStage::Echo, k, fault);
    }
    for (std::size_t r = 0; r < program.resultLines.size(); ++r)
        if (fault.site == program.resultLines[r].printAt)
            return reasonAt(program, DayStage::ResultPrint, r, fault);
    // The index 0 is a filler, since the Chain stage does not read it.
    return reasonAt(program, DayStage::Chain, 0, fault);
}

} // namespace penman

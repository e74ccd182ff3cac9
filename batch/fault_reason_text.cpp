/*
 * Turns the stage at which a day ended into the words for its row. The stage settles whether the
 * day's index counts observations or result lines; a fault of the statement chain is looked up by
 * site and code instead.
 */
#include "fault_reason_text.h"

#include "header_columns.h"

namespace penman::batch {

namespace {

// What a fault code means, where no site says more.
std::string codeMeaning(FaultCode code) {
    switch (code) {
    case FAULT_ILLEGAL_FUNCTION_CALL:
        return "a negative number raised to a fractional power";
    case FAULT_DIVISION_BY_ZERO:
        return "a division by zero";
    case FAULT_OVERFLOW:
        break;
    }
    return "a value beyond the single range";
}

} // namespace

std::string faultReasonText(const ProgramDescription& program, const DayOutcome& day) {
    const auto index = static_cast<std::size_t>(day.index);
    switch (day.stage) {
    case DayStage::Store:
        return std::string(observationNames(program)[index]) + " beyond the single range (3.4E+38 in size)";
    case DayStage::Echo:
        return std::string(observationNames(program)[index]) + " cannot be printed";
    case DayStage::ResultPrint:
        return std::string(program.resultLines[index].column) + " cannot be printed";
    case DayStage::Chain:
        break;
    }
    // The first entry with both the site and the code wins. A site listed only with another code
    // falls through to the general meaning of the code.
    for (const FaultReason& reason : program.faultReasons)
        if (reason.site == day.fault.site && reason.code == day.fault.code)
            return std::string(reason.text);
    return codeMeaning(day.fault.code);
}

} // namespace penman::batch

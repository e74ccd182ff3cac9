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

std::string faultReasonText(const ProgramDescription& program, const RuntimeFault& fault) {
    const auto names = observationNames(program);
    const auto storeAt = storeSites(program);
    const auto echoAt = echoSites(program);
    for (int k = 0; k < OBSERVATION_COUNT; ++k) {
        if (fault.site == storeAt[k])
            return std::string(names[k]) + " beyond the single range (3.4E+38 in size)";
        if (fault.site == echoAt[k])
            return std::string(names[k]) + " cannot be printed";
    }
    for (const ResultLine& line : program.resultLines)
        if (fault.site == line.printAt)
            return std::string(line.column) + " cannot be printed";
    for (const FaultReason& reason : program.faultReasons)
        if (reason.site == fault.site && reason.code == fault.code)
            return std::string(reason.text);
    return codeMeaning(fault.code);
}

} // namespace penman::batch

// The reason of a fault: what in the observations caused it, in plain words, from the
// program's table of location numbers. The reason column of a result table and the C
// interface's reason of an outcome.
#pragma once

#include "fault.h"
#include "program_day.h"
#include "program_description.h"

#include <string>

namespace penman {

// The reason of the fault that ended `day` of `program`: at the store of an observation
// its column, at a print the value printed, at a statement the program's FaultReason for
// that site and code, and for a site and code without one what the code means.
std::string faultReasonText(const ProgramDescription& program, const DayOutcome& day);

// The same from the fault alone (its site tells the stage and the observation or result).
std::string faultReasonText(const ProgramDescription& program, const RuntimeFault& fault);

} // namespace penman

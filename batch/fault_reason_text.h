// The reason column of a result table: what in the observations caused a row's fault, in
// plain words, from the program's table of location numbers.
#pragma once

#include "program_day.h"
#include "program_description.h"

#include <string>

namespace penman::batch {

// The reason of the fault that ended `day` of `program`: at the store of an observation
// its column, at a print the value printed, at a statement the program's FaultReason for
// that site and code, and for a site and code without one what the code means.
std::string faultReasonText(const ProgramDescription& program, const DayOutcome& day);

} // namespace penman::batch

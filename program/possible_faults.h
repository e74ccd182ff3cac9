// Whether a program can end a day with a fault: a code at a site of its location table
// (a statement's, with its reason), a beyond-the-range store of an observation, or a
// value that cannot be printed at an echo or result line. The C interface refuses the
// text of any other fault, as the library never makes one.
#pragma once

#include "fault.h"
#include "program_description.h"

namespace penman {

bool canFault(const ProgramDescription& program, RuntimeFault fault);

} // namespace penman

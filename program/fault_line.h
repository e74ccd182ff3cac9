// The text of the error line of a run-time fault, as the dialogue prints it and the batch
// table and the C interface give it.
#pragma once

#include "fault.h"

#include <string>

namespace penman {

// "Error", the code, " at pgm-ctr:", the location: "Error 5 at pgm-ctr: 11".
std::string faultLineText(const RuntimeFault& fault);

} // namespace penman

// pet_wetbulb as a description: its prompts, sites, result lines and statement chain,
// shared by its dialogue and its batch table mode.
#pragma once

#include "program_description.h"

namespace penman::wetbulb {

extern const ProgramDescription WET_BULB_PROGRAM;

} // namespace penman::wetbulb

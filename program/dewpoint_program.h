// pet_dewpoint as a description: its prompts, sites, result lines and statement chain,
// shared by its dialogue and its batch table mode.
#pragma once

#include "program_description.h"

namespace penman::dewpoint {

extern const ProgramDescription DEW_POINT_PROGRAM;

} // namespace penman::dewpoint

// The entry of a main program: the arguments choose the dialogue (console/), the batch
// table mode (batch/) or an answer of the program itself (--help, --version).
#pragma once

#include "program_description.h"

namespace penman {

// With no arguments it runs the dialogue; --help and --version answer on standard output;
// --csv with its options and FILE, in any order, runs the batch table mode; any other
// argument is a usage error (status 2).
int runProgram(const ProgramDescription& program, int argc, char** argv);

} // namespace penman

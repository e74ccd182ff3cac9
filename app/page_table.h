// The table mode in the web page: the same table run as the programs' --csv, its input the
// file the page opened and its output the page's file to save (web/page/table_worker.js
// gives both, in a worker).
#pragma once

#include "batch_options.h"
#include "program_description.h"

namespace penman::web {

// The table mode of `program` on the page's file: the batch mode that the page's entry
// hands to runProgram. Exit status as the program's --csv gives it.
int runPageTable(const ProgramDescription& program, const batch::BatchRequest& request);

} // namespace penman::web

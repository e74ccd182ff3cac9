// The batch table mode of both programs (--csv): a table of days in, the table with the
// results of each day out, every result the text the dialogue prints for the same values.
#pragma once

#include "batch_options.h"
#include "program_description.h"

namespace penman::batch {

// Reads the table named by `request` (standard input without a file or with "-"), writes
// the result table to standard output. Exit status: 0 when every row was read and written
// (whatever errors the rows hold), 1 when the input cannot be read or the output cannot be
// written (a message on standard error, none for a closed pipe), 2 for a header without
// the columns needed (see header_columns.h).
int runBatch(const ProgramDescription& program, const BatchRequest& request);

} // namespace penman::batch

// The batch table mode of both programs (--csv): a table of days in, the table with the
// results of each day out, every result the text the dialogue prints for the same values.
#pragma once

#include "batch_options.h"
#include "byte_streams.h"
#include "program_description.h"
#include "table_run.h"

#include <string>
#include <variant>

namespace penman::batch {

// Reads the table named by `request` (standard input without a file or with "-"), writes
// the result table to standard output. Exit status: 0 when every row was read and written
// (whatever errors the rows hold), 1 when the input cannot be read or the output cannot be
// written (a message on standard error, none for a closed pipe), 2 for a header without
// the columns needed (see header_columns.h).
int runBatch(const ProgramDescription& program, const BatchRequest& request);

// The parts of runBatch that every platform's table mode shares (the program's and the web
// page's): the options read from their texts, the run of one table from a byte source to a
// byte sink, and what the run says at its end.

// How the table is read, computed and written, from the option texts of a request.
struct BatchSettings {
    TableOptions options;
    char delimiter = '\0'; // the one given, or 0 to take it from the header
    unsigned jobs = 1;
};
// The settings, or the message for an option value that is refused (exit status 2).
std::variant<BatchSettings, std::string> batchSettings(const BatchRequest& request);

// Runs the table of `source` to `sink` in the arithmetic mode, its delimiter the one given
// or the header's.
TableOutcome runBatchTable(const ProgramDescription& program, const BatchSettings& settings, ByteSource& source,
                           ByteSink& sink, ProgressListener* progress);

// The exit status and the standard error text of a run whose input was read and whose
// output was written to their ends: the header's error, or the summary (unless quiet), and
// the status --strict asks for.
struct BatchEnd {
    int status = 0;
    std::string messages;
};
BatchEnd batchEnd(const ProgramDescription& program, const BatchRequest& request, const TableOutcome& outcome);

// A message of the table mode as standard error shows it: the program's name before it.
std::string programMessage(const ProgramDescription& program, const std::string& message);

} // namespace penman::batch

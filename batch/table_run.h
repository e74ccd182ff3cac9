// One batch table, header to last row: the header checked for the five observation
// columns, then every row read, computed and written before the next is read. Every input
// row gives one output row: its fields, the results and the error column.
#pragma once

#include "cell_numbers.h"
#include "program_description.h"
#include "table_reader.h"
#include "table_writer.h"

#include <cstdint>
#include <string>

namespace penman::batch {

// Told every few thousand rows how far the run is; the progress line listens.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void rowsDone(std::uint64_t rows, std::uint64_t bytesRead) = 0;
};

// How often the listener hears of the run.
inline constexpr std::uint64_t PROGRESS_EVERY_ROWS = 4096;

struct TableOutcome {
    enum class End {
        Done,        // every row written (the rows may hold errors)
        HeaderError, // no header, or one that is too long, has an open quote, or lacks or
                     // doubles a column: nothing written
        WriteError,  // the writer failed
    };
    End end = End::Done;
    std::string message; // for a HeaderError: what is wrong, and the names expected
    std::uint64_t rows = 0;
};

// Runs the table of `reader` (its delimiter already detected) through `program`, writing
// to `writer` (made with the same delimiter), and flushes it. The arithmetic mode must be
// set. A read error of the source ends the run like the end of the input.
TableOutcome runTable(const ProgramDescription& program, TableReader& reader, TableWriter& writer, NumberForm form,
                      ProgressListener* progress = nullptr);

} // namespace penman::batch

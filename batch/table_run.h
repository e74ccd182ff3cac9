// One batch table, header to last row: the header checked for the five observation
// columns, then the rows read, and computed and written a batch at a time. Every input
// row gives one output row: its fields, the results, and the error and reason columns
// (for an error row, the reason column names the input line the row starts on).
#pragma once

#include "cell_numbers.h"
#include "header_columns.h"
#include "program_description.h"
#include "run_summary.h"
#include "table_reader.h"
#include "table_writer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    std::optional<RunSummary> summary; // from the first row on
};

// The bytes of records in a block of rows on many threads (at most MOST_RECORD_BYTES): small
// enough that a computing thread's block, its copy and its text stay near its own cache.
inline constexpr std::size_t ROWS_BLOCK_BYTES = std::size_t{1} << 18;

// How the cells are read and the results written.
struct TableOptions {
    NumberForm form = NumberForm::Dialogue;
    CellRules cells; // with a decimal comma, the results are written with it too
    // With more threads than one: the bytes of a block (smaller ones in the tests and the
    // fuzzer cut the blocks of a small table everywhere).
    std::size_t blockBytes = ROWS_BLOCK_BYTES;
};

// Runs the table of `reader` (its delimiter already detected) through `program`, writing
// to `writer` (made with the same delimiter), and flushes it. The arithmetic mode must be
// set. A read error of the source ends the run like the end of the input. A decimal
// comma with the comma as the delimiter is a HeaderError. With `jobs` above 1 the rows
// are computed on that many threads (parallel_rows.cpp), the output the same bytes.
TableOutcome runTable(const ProgramDescription& program, TableReader& reader, TableWriter& writer,
                      const TableOptions& options, ProgressListener* progress = nullptr, unsigned jobs = 1);

// The reason column of an error row: its input line, and the reason of a fault.
std::string lineReason(std::uint64_t line, std::string_view reason);

// Where the observations stand in a row, and how many fields a row has.
struct RowLayout {
    HeaderColumns columns;
    std::size_t headerFields;
};

// Input rows (under a header of `layout.headerFields` fields) written as output rows in
// their order and counted in `summary`: each row's fields, then its results or its error
// and reason. The rows are kept (copied) until a batch of them is complete or finish() is
// called; then their cells are read, their days run together (runDays of program_days.h:
// the fast chain, and the exact path for every row it cannot prove, each day as the
// dialogue runs it) and the rows written.
class RowBatch {
public:
    RowBatch(const ProgramDescription& program, const RowLayout& layout, const TableOptions& options,
             TableWriter& writer, RunSummary& summary);
    ~RowBatch();
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    void add(const Record& row);
    // Writes the rows kept.
    void finish();

private:
    struct Rows;
    const ProgramDescription& program_;
    const RowLayout& layout_;
    const TableOptions& options_;
    TableWriter& writer_;
    RunSummary& summary_;
    std::unique_ptr<Rows> rows_;
    std::size_t count_ = 0;
};

// The rows after the header, read here and computed on `jobs` threads in blocks, each
// block written in order: the bytes that one thread writes. Fills the rows, the summary
// and the end of `outcome` and flushes `writer`.
void runRowsOnCores(const ProgramDescription& program, TableReader& reader, TableWriter& writer,
                    const RowLayout& layout, const TableOptions& options, unsigned jobs, ProgressListener* progress,
                    TableOutcome& outcome);

} // namespace penman::batch

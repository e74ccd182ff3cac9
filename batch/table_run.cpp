#include "table_run.h"

#include "fast_number_text.h"
#include "fault_line.h"
#include "fault_reason_text.h"
#include "header_columns.h"
#include "input_signature.h"
#include "numbers.h"
#include "penman_core.h"
#include "program_day.h"
#include "program_days.h"
#include "visible_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace penman::batch {

namespace {

std::string cellProblem(std::string_view column, const CellReading& cell) {
    std::string text(column);
    switch (cell.verdict) {
    case CellVerdict::Empty:
        return text + ": the cell is empty";
    case CellVerdict::Missing:
        return text + ": missing (" + visibleText(cell.text) + ")";
    case CellVerdict::PointInDecimalComma:
        return text + ": \"" + visibleText(cell.text) + "\" is not a number with a decimal comma";
    case CellVerdict::TooLong:
        return text + ": the cell holds " + std::to_string(cell.text.size()) + " characters, more than a typed line (" +
               std::to_string(INPUT_LINE_CAPACITY) + ")";
    case CellVerdict::NotANumber:
    case CellVerdict::Number:
        break;
    }
    return text + ": \"" + visibleText(cell.text) + "\" is not a number";
}

// The end of an output row: a delimiter and the text of each result, the delimiters of
// the empty error and reason columns and the LF, made in one piece.
struct RowTail {
    std::array<char, MOST_RESULTS*(NUMBER_TEXT_ROOM + 1) + 3> text;
    std::size_t length = 0;
};

// Why a row has no results: the error column's text and the reason column's, and its
// kind for the summary.
struct RowProblem {
    std::string error;
    std::string reason;
    ErrorKind kind;
};

// What is wrong with the shape of a row, if anything.
std::optional<std::string> shapeProblem(const Record& row, std::size_t headerFields) {
    if (row.tooLong)
        return "the row is longer than " + std::to_string(MOST_RECORD_BYTES) + " bytes, its fields are not kept";
    if (row.unterminatedQuote)
        return std::string("a quoted field is not closed before the end of the input");
    if (row.fieldCount != headerFields)
        return "the row has " + std::to_string(row.fieldCount) + " fields, the header " + std::to_string(headerFields);
    return std::nullopt;
}

// A row's cells read as the dialogue's day reads typed lines, in the order it asks, up to
// the first cell that holds no number or whose store faults: `read` cells. Where all five
// are stored plainly (program_days.h's plainStore), `stored` holds their Singles for the
// fast chain; otherwise NaN, and the row's day is the exact path's.
struct ReadRow {
    std::optional<std::string> shape; // what is wrong with the row's shape: no cell read
    std::array<CellReading, DAY_OBSERVATIONS> cells{};
    std::size_t read = 0;
    std::array<double, DAY_OBSERVATIONS> stored{};
};

void readRow(const ProgramDescription& program, const Record& row, std::size_t headerFields,
             const HeaderColumns& columns, const CellRules& rules, RunSummary& summary, ReadRow& into) {
    into.shape = shapeProblem(row, headerFields);
    into.read = 0;
    into.stored.fill(std::numeric_limits<double>::quiet_NaN());
    if (into.shape)
        return;
    const std::array<Location, DAY_OBSERVATIONS> storeAt = storeSites(program);
    std::array<double, DAY_OBSERVATIONS> stored{};
    for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k) {
        const CellReading& cell = into.cells[k] = readCell(row.fields[columns.field[k]], rules);
        ++into.read;
        if (cell.verdict != CellVerdict::Number)
            return;
        summary.numberCell(static_cast<int>(k), cell.text);
        try {
            stored[k] = static_cast<double>(storeInput(cell.value, storeAt[k]).toFloat());
        } catch (const RuntimeFault&) {
            return; // the day's own store faults here, and reads no further cell
        }
    }
    into.stored = stored;
}

// The cells of a read row again, as runDay's source: the same values in the same order,
// with no cell read twice.
class ReadCells {
public:
    explicit ReadCells(const ReadRow& row) : row_(row) {}

    std::optional<Extended> read(int k) const {
        const CellReading& cell = row_.cells[static_cast<std::size_t>(k)];
        if (row_.shape || static_cast<std::size_t>(k) >= row_.read || cell.verdict != CellVerdict::Number)
            return std::nullopt;
        return cell.value;
    }

private:
    const ReadRow& row_;
};

// The read rows of a block as the rows of runDays.
class ReadRows {
public:
    explicit ReadRows(const ReadRow* rows) : rows_(rows) {}
    double value(std::size_t row, int k) const { return rows_[row].stored[static_cast<std::size_t>(k)]; }
    ReadCells source(std::size_t row) const { return ReadCells(rows_[row]); }

private:
    const ReadRow* rows_;
};

// The error of a row's day and its reason, or an empty error when the day has results:
// then their texts are in `tail`.
RowProblem dayProblem(const ProgramDescription& program, const ReadRow& row, const DayOutcome& day,
                      const TableOptions& options, char delimiter, RowTail& tail) {
    switch (day.end) {
    case DayEnd::SourceStopped: {
        const CellReading& cell = row.cells[static_cast<std::size_t>(day.index)];
        return {cellProblem(observationNames(program)[static_cast<std::size_t>(day.index)], cell),
                {},
                ErrorKind(day.index, cell.verdict, cell.text)};
    }
    case DayEnd::Fault:
        return {faultLineText(day.fault), faultReasonText(program, day), ErrorKind::Source::Fault};
    case DayEnd::OutOfRange:
        return {std::string(program.rangeMessage), {}, ErrorKind::Source::Range};
    case DayEnd::Computed:
        break;
    }
    for (std::size_t i = 0; i < program.resultLines.size(); ++i) {
        tail.text[tail.length++] = delimiter;
        char* number = tail.text.data() + tail.length;
        const std::size_t length = options.form == NumberForm::Dialogue
                                       ? numberTextWithoutBlanks(day.results[i], number) // inline: the common case
                                       : resultText(day.results[i], options.form, number);
        if (options.cells.decimalComma)
            std::replace(number, number + length, '.', ',');
        tail.length += length;
    }
    tail.text[tail.length++] = delimiter; // the empty error column
    tail.text[tail.length++] = delimiter; // the empty reason column
    tail.text[tail.length++] = '\n';
    return {{}, {}, ErrorKind::Source::Fault}; // no error: the kind is not looked at
}

// Writes the output row of one input row and counts it in `summary`: its fields, then its
// results or its error and reason.
void writeRow(const ProgramDescription& program, const Record& row, const ReadRow& read, const DayOutcome& day,
              std::size_t headerFields, const TableOptions& options, TableWriter& writer, RunSummary& summary) {
    // The row's own fields: as many as the header has, the missing ones empty. A plain
    // row of the right width goes out as its text.
    if (row.plain && row.fieldCount == headerFields) {
        writer.plainField(row.text);
    } else {
        for (std::size_t i = 0; i < headerFields; ++i)
            writer.field(i < row.fields.size() ? row.fields[i] : std::string_view{});
    }

    RowTail tail;
    const RowProblem problem = read.shape ? RowProblem{*read.shape, {}, ErrorKind::Source::Shape}
                                          : dayProblem(program, read, day, options, writer.delimiter(), tail);
    if (!problem.error.empty()) {
        summary.errorRow(problem.kind, problem.error, problem.reason);
        for (std::size_t i = 0; i < program.resultLines.size(); ++i)
            writer.plainField({});
        writer.field(problem.error);
        writer.field(problem.reason);
        writer.endRow();
        return;
    }
    writer.rowTail(std::string_view(tail.text.data(), tail.length));
    summary.resultRow(day.observations);
}

} // namespace

void writeRows(const ProgramDescription& program, std::span<const Record> rows, const HeaderColumns& columns,
               std::size_t headerFields, const TableOptions& options, TableWriter& writer, RunSummary& summary) {
    // A few rows at a time, so that their cells stay in the first caches between the
    // reading, the days and the writing.
    std::array<ReadRow, FAST_BLOCK_ROWS> read;
    for (std::size_t first = 0; first < rows.size(); first += read.size()) {
        const std::span<const Record> part = rows.subspan(first, std::min(read.size(), rows.size() - first));
        for (std::size_t r = 0; r < part.size(); ++r)
            readRow(program, part[r], headerFields, columns, options.cells, summary, read[r]);
        runDays(program, ReadRows(read.data()), 0, part.size(), [&](std::size_t r, const DayOutcome& day) {
            writeRow(program, part[r], read[r], day, headerFields, options, writer, summary);
        });
    }
}

TableOutcome runTable(const ProgramDescription& program, TableReader& reader, TableWriter& writer,
                      const TableOptions& options, ProgressListener* progress, unsigned jobs) {
    TableOutcome outcome;
    if (options.cells.decimalComma && writer.delimiter() == ',') {
        outcome.end = TableOutcome::End::HeaderError;
        outcome.message = "--decimal-comma needs a table delimited by semicolons or tabs, and this one's delimiter "
                          "is the comma (--delimiter names another)";
        return outcome;
    }
    Record header;
    const bool hasHeader = reader.next(header);
    if (const std::optional<std::string> problem = notATextTable(reader.inputStart())) {
        outcome.end = TableOutcome::End::HeaderError;
        outcome.message = *problem;
        return outcome;
    }
    const HeaderColumns columns = findColumns(program, hasHeader ? &header : nullptr);
    if (!columns.problem.empty()) {
        outcome.end = TableOutcome::End::HeaderError;
        outcome.message = columns.problem;
        return outcome;
    }

    outcome.summary.emplace(program, writer.delimiter(), options.cells);
    const std::size_t headerFields = header.fields.size();
    reader.keepAtMostFields(headerFields);
    for (const std::string_view name : header.fields)
        writer.field(name);
    for (const ResultLine& line : program.resultLines)
        writer.field(line.column);
    writer.field("error");
    writer.field("reason");
    writer.endRow();

    runRowsOnCores(program, reader, writer, {columns, headerFields}, options, jobs, progress, outcome);
    return outcome;
}

} // namespace penman::batch

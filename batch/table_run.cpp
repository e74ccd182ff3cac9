#include "table_run.h"

#include "count_text.h"
#include "fast_number_text.h"
#include "fault_line.h"
#include "fault_reason_text.h"
#include "header_columns.h"
#include "input_signature.h"
#include "numbers.h"
#include "penman_core.h"
#include "program_day.h"
#include "visible_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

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

// The five cells of a row as the day's source: each read as a typed line is read, in
// the order the dialogue asks; the first cell that holds no number stops the day, and
// its problem is the row's error.
class CellSource {
public:
    CellSource(const ProgramDescription& program, const Record& row, const HeaderColumns& columns,
               const CellRules& rules, RunSummary& summary)
        : program_(program), row_(row), columns_(columns), rules_(rules), summary_(summary) {}

    std::optional<Extended> read(int k) {
        const CellReading cell = readCell(row_.fields[columns_.field[static_cast<std::size_t>(k)]], rules_);
        if (cell.verdict != CellVerdict::Number) {
            problem_ = {cellProblem(observationNames(program_)[static_cast<std::size_t>(k)], cell),
                        {},
                        ErrorKind(k, cell.verdict, cell.text)};
            return std::nullopt;
        }
        summary_.numberCell(k, cell.text, cell.value);
        return cell.value;
    }

    // The problem of the cell that stopped the day.
    RowProblem& problem() { return problem_; }

private:
    const ProgramDescription& program_;
    const Record& row_;
    const HeaderColumns& columns_;
    const CellRules& rules_;
    RunSummary& summary_;
    RowProblem problem_{{}, {}, ErrorKind::Source::Fault};
};

// The day of one row, run as the dialogue runs it. Returns the error and its reason, an
// empty error when the results are in `tail` (and the values stored in `in`).
RowProblem computeRow(const ProgramDescription& program, const Record& row, const HeaderColumns& columns,
                      const TableOptions& options, char delimiter, RowTail& tail, Observations& in,
                      RunSummary& summary) {
    CellSource source(program, row, columns, options.cells, summary);
    const DayOutcome day = runDay(program, source);
    switch (day.end) {
    case DayEnd::SourceStopped:
        return std::move(source.problem());
    case DayEnd::Fault:
        return {faultLineText(day.fault), faultReasonText(program, day), ErrorKind::Source::Fault};
    case DayEnd::OutOfRange:
        return {std::string(program.rangeMessage), {}, ErrorKind::Source::Range};
    case DayEnd::Computed:
        break;
    }
    in = day.observations;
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

// What is wrong with the shape of a row, if anything: the error text and the group of the
// summary that counts it.
struct ShapeProblem {
    std::string error;
    std::string group;
};

std::optional<ShapeProblem> shapeProblem(const Record& row, std::size_t headerFields) {
    if (row.tooLong)
        return ShapeProblem{
            "the row is longer than " + std::to_string(MOST_RECORD_BYTES) + " bytes, its fields are not kept", "long"};
    if (row.openQuote == Record::OpenQuote::AtEndOfInput)
        return ShapeProblem{"the quote opening a field on line " + std::to_string(row.openQuoteLine) +
                                " is never closed (it would take in the " +
                                countText(row.openQuoteLines, "line", "lines") +
                                " to the end of the input): it is read as a character",
                            "open quote"};
    if (row.openQuote == Record::OpenQuote::AtLimit)
        return ShapeProblem{"the quote opening a field on line " + std::to_string(row.openQuoteLine) +
                                " is not closed within " + std::to_string(MOST_RECORD_BYTES) +
                                " bytes (it would take in more than " + countText(row.openQuoteLines, "line", "lines") +
                                "): it is read as a character",
                            "open quote"};
    if (row.fieldCount != headerFields) {
        std::string error = "the row has " + countText(row.fieldCount, "field", "fields") + ", the header " +
                            std::to_string(headerFields);
        return ShapeProblem{error, error};
    }
    return std::nullopt;
}

} // namespace

std::string lineReason(std::uint64_t line, std::string_view reason) {
    return "line " + std::to_string(line) + (reason.empty() ? std::string() : ": " + std::string(reason));
}

void writeRow(const ProgramDescription& program, const Record& row, const HeaderColumns& columns,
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
    const std::optional<ShapeProblem> shape = shapeProblem(row, headerFields);
    Observations stored;
    const RowProblem problem =
        shape ? RowProblem{shape->error, {}, ErrorKind(shape->group)}
              : computeRow(program, row, columns, options, writer.delimiter(), tail, stored, summary);
    const std::size_t resultCount = program.resultLines.size();
    if (!problem.error.empty()) {
        summary.errorRow(problem.kind, row.line, problem.error, problem.reason);
        for (std::size_t i = 0; i < resultCount; ++i)
            writer.plainField({});
        writer.field(problem.error);
        writer.field(lineReason(row.line, problem.reason));
        writer.endRow();
        return;
    }
    writer.rowTail(std::string_view(tail.text.data(), tail.length));
    summary.resultRow(stored);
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
    const HeaderColumns columns = findColumns(program, hasHeader ? &header : nullptr, writer.delimiter());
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

    if (jobs > 1) {
        runRowsOnCores(program, reader, writer, {columns, headerFields}, options, jobs, progress, outcome);
        return outcome;
    }
    Record row;
    while (reader.next(row)) {
        writeRow(program, row, columns, headerFields, options, writer, *outcome.summary);
        ++outcome.rows;
        if (writer.failed()) {
            outcome.end = TableOutcome::End::WriteError;
            return outcome;
        }
        if (progress != nullptr && outcome.rows % PROGRESS_EVERY_ROWS == 0)
            progress->rowsDone(outcome.rows, reader.bytesConsumed());
    }
    if (!writer.flush())
        outcome.end = TableOutcome::End::WriteError;
    return outcome;
}

} // namespace penman::batch

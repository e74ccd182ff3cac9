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
#include "program_days.h"
#include "visible_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

// A row's cells read as the dialogue's day reads typed lines, in the order it asks, up to
// the first cell that holds no number or whose store faults: `read` cells. Where all five
// are stored plainly (fastpath/plain_store.h's plainStore), `stored` holds their Singles
// for the fast chain; otherwise NaN, and the row's day is the exact path's. A plain decimal
// is read straight to its Single (readStoredCell): its Extended value is read again only
// where it is needed (`valueRead` false).
struct ReadRow {
    std::optional<ShapeProblem> shape; // what is wrong with the row's shape: no cell read
    std::array<CellReading, DAY_OBSERVATIONS> cells{};
    std::array<bool, DAY_OBSERVATIONS> valueRead{};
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
        const std::string_view field = row.fields[columns.field[k]];
        ++into.read;
        if (const std::optional<StoredCell> plain = readStoredCell(field, rules)) [[likely]] {
            into.cells[k].verdict = CellVerdict::Number;
            into.cells[k].text = plain->text;
            into.valueRead[k] = false;
            summary.numberCell(static_cast<int>(k), plain->text, plain->single,
                               [&] { return readCell(field, rules).value; });
            stored[k] = static_cast<double>(plain->single);
            continue;
        }
        const CellReading& cell = into.cells[k] = readCell(field, rules);
        into.valueRead[k] = true;
        if (cell.verdict != CellVerdict::Number)
            return;
        summary.numberCell(static_cast<int>(k), cell.text, cell.value);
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
    ReadCells(const ReadRow& row, const CellRules& rules) : row_(row), rules_(rules) {}

    std::optional<Extended> read(int k) const {
        const std::size_t i = static_cast<std::size_t>(k);
        const CellReading& cell = row_.cells[i];
        if (row_.shape || i >= row_.read || cell.verdict != CellVerdict::Number)
            return std::nullopt;
        return row_.valueRead[i] ? cell.value : readCell(cell.text, rules_).value;
    }

private:
    const ReadRow& row_;
    const CellRules& rules_;
};

// The read rows of a batch as the rows of runDays.
class ReadRows {
public:
    ReadRows(const ReadRow* rows, const CellRules& rules) : rows_(rows), rules_(rules) {}
    double value(std::size_t row, int k) const { return rows_[row].stored[static_cast<std::size_t>(k)]; }
    ReadCells source(std::size_t row) const { return ReadCells(rows_[row], rules_); }

private:
    const ReadRow* rows_;
    const CellRules& rules_;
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
    const std::size_t resultCount = program.resultLines.size();
    // The common form inline, all the results' digits found before any is laid out.
    std::array<SignedDigits, MOST_RESULTS> digits;
    if (options.form == NumberForm::Dialogue)
        for (std::size_t i = 0; i < resultCount; ++i)
            digits[i] = textDigits(day.results[i]);
    for (std::size_t i = 0; i < resultCount; ++i) {
        tail.text[tail.length++] = delimiter;
        char* number = tail.text.data() + tail.length;
        const std::size_t length = options.form == NumberForm::Dialogue
                                       ? layOutNumber(digits[i].negative, digits[i].number, number)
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

} // namespace

std::string lineReason(std::uint64_t line, std::string_view reason) {
    return "line " + std::to_string(line) + (reason.empty() ? std::string() : ": " + std::string(reason));
}

namespace {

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
    const RowProblem problem = read.shape ? RowProblem{read.shape->error, {}, ErrorKind(read.shape->group)}
                                          : dayProblem(program, read, day, options, writer.delimiter(), tail);
    if (!problem.error.empty()) {
        summary.errorRow(problem.kind, row.line, problem.error, problem.reason);
        for (std::size_t i = 0; i < program.resultLines.size(); ++i)
            writer.plainField({});
        writer.field(problem.error);
        writer.field(lineReason(row.line, problem.reason));
        writer.endRow();
        return;
    }
    writer.rowTail(std::string_view(tail.text.data(), tail.length));
    summary.resultRow(day.observations);
}

} // namespace

// The rows of a batch: each record's facts, its text copied into `bytes` (at `begin`) and
// its fields as places in that text, and the rows as read.
struct RowBatch::Rows {
    struct Kept {
        Record record;
        std::size_t begin = 0;
        std::vector<std::pair<std::size_t, std::size_t>> fields; // offset from `begin`, length
    };
    std::array<Kept, FAST_BLOCK_ROWS> kept;
    std::array<ReadRow, FAST_BLOCK_ROWS> read;
    std::string bytes;
};

RowBatch::RowBatch(const ProgramDescription& program, const RowLayout& layout, const TableOptions& options,
                   TableWriter& writer, RunSummary& summary)
    : program_(program), layout_(layout), options_(options), writer_(writer), summary_(summary),
      rows_(std::make_unique<Rows>()) {}

RowBatch::~RowBatch() = default;

void RowBatch::add(const Record& row) {
    Rows::Kept& kept = rows_->kept[count_++];
    kept.record = row; // the facts; its text and fields become views of `bytes` in finish()
    kept.begin = rows_->bytes.size();
    rows_->bytes.append(row.text);
    kept.fields.clear();
    // The text and the fields (unquoted in place) all lie within the record's bytes.
    for (const std::string_view field : row.fields)
        kept.fields.emplace_back(field.empty() ? 0 : static_cast<std::size_t>(field.data() - row.text.data()),
                                 field.size());
    if (count_ == FAST_BLOCK_ROWS)
        finish();
}

void RowBatch::finish() {
    for (std::size_t r = 0; r < count_; ++r) {
        Rows::Kept& kept = rows_->kept[r];
        const char* base = rows_->bytes.data() + kept.begin;
        kept.record.text = std::string_view(base, kept.record.text.size());
        kept.record.fields.clear();
        for (const auto& [offset, length] : kept.fields)
            kept.record.fields.emplace_back(base + offset, length);
        readRow(program_, kept.record, layout_.headerFields, layout_.columns, options_.cells, summary_, rows_->read[r]);
    }
    runDays(program_, ReadRows(rows_->read.data(), options_.cells), 0, count_,
            [&](std::size_t r, const DayOutcome& day) {
                writeRow(program_, rows_->kept[r].record, rows_->read[r], day, layout_.headerFields, options_, writer_,
                         summary_);
            });
    count_ = 0;
    rows_->bytes.clear();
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
    const RowLayout layout{columns, headerFields};
    RowBatch batch(program, layout, options, writer, *outcome.summary);
    Record row;
    while (reader.next(row)) {
        batch.add(row);
        ++outcome.rows;
        if (writer.failed()) {
            outcome.end = TableOutcome::End::WriteError;
            return outcome;
        }
        if (progress != nullptr && outcome.rows % PROGRESS_EVERY_ROWS == 0)
            progress->rowsDone(outcome.rows, reader.bytesConsumed());
    }
    batch.finish();
    if (!writer.flush())
        outcome.end = TableOutcome::End::WriteError;
    return outcome;
}

} // namespace penman::batch

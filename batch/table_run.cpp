#include "table_run.h"

#include "fault_line.h"
#include "numbers.h"
#include "program_day.h"
#include "header_columns.h"
#include "penman_core.h"

#include <array>
#include <optional>
#include <string_view>

namespace penman::batch {

namespace {

std::string cellProblem(std::string_view column, const CellReading& cell) {
    std::string text(column);
    switch (cell.verdict) {
    case CellVerdict::Empty:
        return text + ": the cell is empty";
    case CellVerdict::TooLong:
        return text + ": the cell holds " + std::to_string(cell.text.size()) + " characters, more than a typed line (" +
               std::to_string(INPUT_LINE_CAPACITY) + ")";
    case CellVerdict::NotANumber:
    case CellVerdict::Number:
        break;
    }
    return text + ": \"" + std::string(cell.text) + "\" is not a number";
}

// A value that is not finite cannot be printed: fault 6 at the print, as in the dialogue.
// The end of an output row: a delimiter and the text of each result, the delimiter of the
// error column and the LF, made in one piece.
struct RowTail {
    std::array<char, MOST_RESULTS*(NUMBER_TEXT_ROOM + 1) + 2> text;
    std::size_t length = 0;
};

// The day of one row as the dialogue runs it: each observation read and stored in the
// order asked, the echo, the statements, the result prints. Returns the error column's
// text, empty when the results are in `tail`.
std::string computeRow(const ProgramDescription& program, const Record& row, const HeaderColumns& columns,
                       NumberForm form, char delimiter, RowTail& tail) {
    const auto names = observationNames(program);
    const std::array<Location, OBSERVATION_COUNT> storeAt = {program.storeAt.storeQs, program.storeAt.storeTa,
                                                             program.storeAt.storeHumidity, program.storeAt.storeVp,
                                                             program.storeAt.storeP};
    const std::array<Location, OBSERVATION_COUNT> echoAt = {program.echoAt.printQs, program.echoAt.printTa,
                                                            program.echoAt.printHumidity, program.echoAt.printVp,
                                                            program.echoAt.printP};
    try {
        Observations in;
        const std::array<Single*, OBSERVATION_COUNT> slots = {&in.Qs, &in.Ta, &in.humidity, &in.vp, &in.p};
        for (int k = 0; k < OBSERVATION_COUNT; ++k) {
            const CellReading cell = readCell(row.fields[columns.field[k]]);
            if (cell.verdict != CellVerdict::Number)
                return cellProblem(names[k], cell);
            *slots[k] = storeInput(cell.value, storeAt[k]);
        }
        for (int k = 0; k < OBSERVATION_COUNT; ++k)
            checkPrintable(*slots[k], echoAt[k]);
        Results results;
        if (!program.computeResults(in, results))
            return std::string(program.rangeMessage);
        for (std::size_t i = 0; i < program.resultLines.size(); ++i) {
            checkPrintable(results[i], program.resultLines[i].printAt);
            tail.text[tail.length++] = delimiter;
            tail.length += resultText(results[i], form, tail.text.data() + tail.length);
        }
        tail.text[tail.length++] = delimiter; // the empty error column
        tail.text[tail.length++] = '\n';
    } catch (const RuntimeFault& fault) {
        return faultLineText(fault);
    }
    return {};
}

// What is wrong with the shape of a row, if anything.
std::optional<std::string> shapeProblem(const Record& row, std::size_t headerFields) {
    if (row.tooLong)
        return "the row is longer than " + std::to_string(MOST_RECORD_BYTES) + " bytes, its fields are not kept";
    if (row.unterminatedQuote)
        return std::string("a quoted field is not closed before the end of the input");
    if (row.fieldCount != headerFields)
        return "the row has " + std::to_string(row.fieldCount) + " fields, the header " +
               std::to_string(headerFields);
    return std::nullopt;
}

void writeRow(const ProgramDescription& program, const Record& row, const HeaderColumns& columns,
              std::size_t headerFields, NumberForm form, TableWriter& writer) {
    // The row's own fields: as many as the header has, the missing ones empty. A plain
    // row of the right width goes out as its text.
    if (row.plain && row.fieldCount == headerFields) {
        writer.plainField(row.text);
    } else {
        for (std::size_t i = 0; i < headerFields; ++i)
            writer.field(i < row.fields.size() ? row.fields[i] : std::string_view{});
    }

    RowTail tail;
    const std::optional<std::string> shape = shapeProblem(row, headerFields);
    const std::string error = shape ? *shape : computeRow(program, row, columns, form, writer.delimiter(), tail);
    const std::size_t resultCount = program.resultLines.size();
    if (!error.empty()) {
        for (std::size_t i = 0; i < resultCount; ++i)
            writer.plainField({});
        writer.field(error);
        writer.endRow();
        return;
    }
    writer.rowTail(std::string_view(tail.text.data(), tail.length));
}

} // namespace

TableOutcome runTable(const ProgramDescription& program, TableReader& reader, TableWriter& writer, NumberForm form,
                      ProgressListener* progress) {
    TableOutcome outcome;
    Record header;
    const bool hasHeader = reader.next(header);
    const HeaderColumns columns = findColumns(program, hasHeader ? &header : nullptr);
    if (!columns.problem.empty()) {
        outcome.end = TableOutcome::End::HeaderError;
        outcome.message = columns.problem;
        return outcome;
    }

    const std::size_t headerFields = header.fields.size();
    reader.keepAtMostFields(headerFields);
    for (const std::string_view name : header.fields)
        writer.field(name);
    for (const ResultLine& line : program.resultLines)
        writer.field(line.column);
    writer.field("error");
    writer.endRow();

    Record row;
    while (reader.next(row)) {
        writeRow(program, row, columns, headerFields, form, writer);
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

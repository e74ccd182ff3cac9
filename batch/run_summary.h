// The summary of a table run on standard error, said only when there is something to say:
// the rows read and the rows with results; the error rows by kind and column, each with
// its first text and a hint where the cause is common (decimal commas, missing-value
// marks); and the values a station does not measure, usual missing-value codes computed
// as values and slips of unit (plausibility.h). The table itself is never changed by it.
#pragma once

#include "cell_numbers.h"
#include "header_columns.h"
#include "plausibility.h"
#include "program_description.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace penman::batch {

// What went wrong in an error row, for its group in the summary.
struct ErrorKind {
    enum class Source { Shape, Cell, Fault, Range };
    ErrorKind(Source of) : source(of) {}
    explicit ErrorKind(std::string_view shapeGroup) : source(Source::Shape), group(shapeGroup) {}
    ErrorKind(int cellColumn, CellVerdict cellVerdict, std::string_view text)
        : source(Source::Cell), column(cellColumn), verdict(cellVerdict), cellText(text) {}
    Source source;
    int column = -1;                           // for a Cell: in the order asked
    CellVerdict verdict = CellVerdict::Number; // for a Cell
    std::string_view cellText;                 // for a Cell
    std::string_view group;                    // for a Shape: the rows counted together
};

class RunSummary {
public:
    RunSummary(const ProgramDescription& program, char delimiter, const CellRules& rules);

    // A row computed to its results, with the five values stored.
    void resultRow(const Observations& stored) {
        ++rows_;
        ++resultRows_;
        suspects_.resultRow(stored);
    }
    // An error row: what caused it, the input line it starts on, its error text and reason.
    void errorRow(const ErrorKind& kind, std::uint64_t line, const std::string& error, const std::string& reason);
    // A cell read as a number (its text without blanks) in the column asked `k`-th: a
    // usual missing-value code among them is counted.
    void numberCell(int k, std::string_view text, Extended value) { suspects_.numberCell(k, text, value); }
    // The same for a cell whose value stores as `stored`, the value given by `value()`
    // where it is needed.
    template <class Value> void numberCell(int k, std::string_view text, float stored, Value&& value) {
        suspects_.numberCell(k, text, stored, value);
    }
    // The rows of `later`, a summary of the rows behind these (of the same table).
    void add(const RunSummary& later);

    std::uint64_t rows() const { return rows_; }
    std::uint64_t errorRows() const { return rows_ - resultRows_; }
    // The summary's lines, each ending with LF; empty when there is nothing to say.
    std::string text() const;

private:
    struct Group {
        std::uint64_t rows = 0;
        std::uint64_t firstLine = 0; // the input line of the first row
        std::string example;         // the first row's error, with its reason or a hint
    };
    std::string hint(const ErrorKind& kind) const;

    std::string programName_;
    char delimiter_;
    bool decimalComma_;
    std::uint64_t rows_ = 0;
    std::uint64_t resultRows_ = 0;
    std::map<std::string, Group> groups_; // by kind and column, in the order of the key
    std::vector<std::string> groupOrder_; // the keys in the order first met
    SuspectValues suspects_;
};

} // namespace penman::batch

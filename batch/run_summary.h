// The summary of a table run on standard error, said only when there is something to say:
// the rows read and the rows with results; the error rows by kind and column, each with
// its first text and a hint where the cause is common (decimal commas, missing-value
// marks); cells holding a usual missing-value code (-9999, -999.9, -99.9, -999) that were
// computed as values; and observations outside what a surface station measures that look
// like a unit mistake (p below 300 mb, vp below 10 km/d on most rows, Qs above 45
// MJ/(m2*d)). The table itself is never changed by it.
#pragma once

#include "cell_numbers.h"
#include "header_columns.h"
#include "program_description.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace penman::batch {

// How many usual missing-value codes the summary looks for (their texts are in
// run_summary.cpp).
inline constexpr std::size_t MISSING_CODE_COUNT = 4;

// What went wrong in an error row, for its group in the summary.
struct ErrorKind {
    enum class Source { Shape, Cell, Fault, Range };
    ErrorKind(Source of) : source(of) {}
    ErrorKind(int cellColumn, CellVerdict cellVerdict, std::string_view text)
        : source(Source::Cell), column(cellColumn), verdict(cellVerdict), cellText(text) {}
    Source source;
    int column = -1;                           // for a Cell: in the order asked
    CellVerdict verdict = CellVerdict::Number; // for a Cell
    std::string_view cellText;                 // for a Cell
};

class RunSummary {
public:
    RunSummary(const ProgramDescription& program, char delimiter, const CellRules& rules);

    // A row computed to its results, with the five values stored.
    void resultRow(const Observations& stored) {
        ++rows_;
        ++resultRows_;
        if (stored.p.toFloat() >= 0.0f && stored.p.toFloat() < 300.0f)
            ++lowPressureRows_;
        if (stored.vp.toFloat() >= 0.0f && stored.vp.toFloat() < 10.0f)
            ++lowWindRows_;
        if (stored.Qs.toFloat() > 45.0f)
            ++highInsolationRows_;
    }
    // An error row: its error text and what caused it.
    void errorRow(const ErrorKind& kind, const std::string& error, const std::string& reason);
    // A cell read as a number (its text without blanks) in the column asked `k`-th: a
    // missing-value code among them is counted.
    void numberCell(int k, std::string_view text) {
        if (text.size() >= 4 && text[0] == '-') [[unlikely]]
            countCode(k, text);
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
        std::string example; // the first row's error, with its reason or a hint
    };
    std::string hint(const ErrorKind& kind) const;
    void countCode(int k, std::string_view text);

    std::string programName_;
    std::array<std::string_view, OBSERVATION_COUNT> names_;
    char delimiter_;
    bool decimalComma_;
    std::array<bool, MISSING_CODE_COUNT> codeIsMissing_{}; // a code named by --na: its cells are not computed
    std::uint64_t rows_ = 0;
    std::uint64_t resultRows_ = 0;
    std::uint64_t lowPressureRows_ = 0;
    std::uint64_t lowWindRows_ = 0;
    std::uint64_t highInsolationRows_ = 0;
    std::map<std::string, Group> groups_; // by kind and column, in the order of the key
    std::vector<std::string> groupOrder_; // the keys in the order first met
    // Per column, the cells of each code computed as values.
    std::array<std::array<std::uint64_t, MISSING_CODE_COUNT>, OBSERVATION_COUNT> codeCells_{};
};

} // namespace penman::batch

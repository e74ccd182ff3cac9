/*
 * Counts the rows of a run and sorts its error rows into groups, so that many alike take one line
 * of the report. errorRow() builds a key for the error; the first row under a key supplies the
 * line number and example, later ones only raise the count. add() merges the summary of a later
 * stretch, and text() prints the groups in the order first met, which groupOrder_ keeps because
 * the map sorts by key.
 */
#include "run_summary.h"

#include "count_text.h"

#include "visible_text.h"

namespace penman::batch {

namespace {

// The whole text must match, in either case of the ASCII letters: "n/a" does, "NA?" does not.
bool looksLikeMissingMark(std::string_view text) {
    static constexpr std::array<std::string_view, 9> MARKS = {"NA", "N/A",     "NAN", "NULL", "-",
                                                              "--", "MISSING", "M",   "#N/A"};
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const std::string_view mark : MARKS)
        if (upper == mark)
            return true;
    return false;
}

} // namespace

RunSummary::RunSummary(const ProgramDescription& program, char delimiter, const CellRules& rules)
    : programName_(program.name), delimiter_(delimiter), decimalComma_(rules.decimalComma),
      suspects_(program, rules.decimalComma, "--na ") {}

std::string RunSummary::hint(const ErrorKind& kind) const {
    if (kind.source != ErrorKind::Source::Cell)
        return {};
    if (kind.verdict == CellVerdict::NotANumber && looksLikeMissingMark(kind.cellText))
        return " — a missing-value mark? try --na " + visibleText(kind.cellText);
    if (kind.verdict == CellVerdict::NotANumber && !decimalComma_ &&
        kind.cellText.find(',') != std::string_view::npos) {
        // The cell is read again with the comma rule, so a comma in plain text brings no hint
        // unless the result is a number.
        CellRules commaRules;
        commaRules.decimalComma = true;
        // With a comma between cells too, an unquoted 12,5 would split in two, hence the advice on
        // semicolons.
        if (readCell(kind.cellText, commaRules).verdict == CellVerdict::Number)
            return delimiter_ == ',' ? " — decimal commas? export with semicolons and try --decimal-comma"
                                     : " — decimal commas? try --decimal-comma";
    }
    if (kind.verdict == CellVerdict::PointInDecimalComma)
        return " — a decimal point or thousands separators? --decimal-comma takes no point";
    return {};
}

void RunSummary::errorRow(const ErrorKind& kind, std::uint64_t line, const std::string& error,
                          const std::string& reason) {
    ++rows_;
    const std::string hintText = hint(kind);
    // Grouped by the kind and column, or by the error text of a fault or the range.
    std::string key;
    switch (kind.source) {
    case ErrorKind::Source::Shape:
        key = "shape " + std::string(kind.group);
        break;
    case ErrorKind::Source::Cell:
        // The hint is part of the key: "NA" and "N/A" in one column form two groups, each naming
        // its own mark.
        key = "cell " + std::to_string(kind.column) + " " + std::to_string(static_cast<int>(kind.verdict)) + hintText;
        break;
    case ErrorKind::Source::Fault:
    case ErrorKind::Source::Range:
        key = error;
        break;
    }
    Group& group = groups_[key];
    if (group.rows++ == 0) {
        group.firstLine = line;
        group.example = error + (reason.empty() ? std::string() : " (" + reason + ")") + hintText;
        groupOrder_.push_back(key);
    }
}

void RunSummary::add(const RunSummary& later) {
    rows_ += later.rows_;
    resultRows_ += later.resultRows_;
    for (const std::string& key : later.groupOrder_) {
        const Group& theirs = later.groups_.at(key);
        Group& group = groups_[key];
        // A key new here takes over its line number unshifted, so `later` must count lines from
        // the start of the whole input. Groups A 3, B 1 and later B 2, C 1 give A 3, B 3, C 1.
        if (group.rows == 0) {
            group.example = theirs.example;
            group.firstLine = theirs.firstLine;
            groupOrder_.push_back(key);
        }
        group.rows += theirs.rows;
    }
    suspects_.add(later.suspects_);
}

std::string RunSummary::text() const {
    std::string lines;
    const std::string name = programName_ + ": ";
    for (const std::string& key : groupOrder_) {
        const Group& group = groups_.at(key);
        lines += "  " + rowCount(group.rows) + " (" + (group.rows == 1 ? "line " : "the first on line ") +
                 std::to_string(group.firstLine) + "): " + group.example + "\n";
    }
    lines += suspects_.hints();
    // Without error groups or suspect values the run stays silent; suspect values alone still
    // bring the head line, then without a colon.
    if (lines.empty())
        return {};
    return name + rowCount(rows_) + " read, " + std::to_string(resultRows_) + " with results, " +
           std::to_string(rows_ - resultRows_) + " error " + (rows_ - resultRows_ == 1 ? "row" : "rows") +
           (groupOrder_.empty() ? "\n" : ":\n") + lines;
}

} // namespace penman::batch

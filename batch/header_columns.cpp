#include "header_columns.h"

#include <vector>

namespace penman::batch {

namespace {

std::string_view withoutSurroundingBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerCase(a[i]) != lowerCase(b[i]))
            return false;
    return true;
}

std::string joinedNames(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string expectedColumns(const ProgramDescription& program) {
    const auto names = observationNames(program);
    return "the columns expected are " + joinedNames({names.begin(), names.end()}) +
           ", named in any order and any case";
}

// When the program's humidity column is missing and the header names another program's
// (a table with the other one's is for the other program).
std::string otherProgramsColumn(const ProgramDescription& program, const Record& header) {
    for (const observation_words::OwnObservation& other : observation_words::OWN_OBSERVATIONS) {
        const std::string_view name = other.words.column;
        if (name == program.humidity().column)
            continue;
        for (const std::string_view field : header.fields)
            if (sameNameIgnoringCase(withoutSurroundingBlanks(field), name))
                return "; it names " + std::string(name) + ", the " + std::string(other.words.longName) + ", which " +
                       std::string(other.program) + " takes";
    }
    return {};
}

// The columns of a header that was read whole.
HeaderColumns namedColumns(const ProgramDescription& program, const Record& header) {
    const auto names = observationNames(program);
    HeaderColumns columns;
    std::vector<std::string_view> missing, doubled;
    for (int k = 0; k < OBSERVATION_COUNT; ++k) {
        int found = 0;
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            if (sameNameIgnoringCase(withoutSurroundingBlanks(header.fields[i]), names[k])) {
                if (found++ == 0)
                    columns.field[k] = i;
            }
        }
        if (found == 0)
            missing.push_back(names[k]);
        else if (found > 1)
            doubled.push_back(names[k]);
    }
    if (!missing.empty())
        columns.problem = "the header lacks the column" + std::string(missing.size() > 1 ? "s " : " ") +
                          joinedNames(missing) +
                          (missing.front() == program.humidity().column || missing.back() == program.humidity().column
                               ? otherProgramsColumn(program, header)
                               : std::string());
    if (!doubled.empty()) {
        if (!columns.problem.empty())
            columns.problem += " and ";
        else
            columns.problem = "the header ";
        columns.problem +=
            "names the column" + std::string(doubled.size() > 1 ? "s " : " ") + joinedNames(doubled) + " twice";
    }
    if (!columns.problem.empty())
        columns.problem += "; " + expectedColumns(program);
    return columns;
}

} // namespace

std::array<std::string_view, OBSERVATION_COUNT> observationNames(const ProgramDescription& program) {
    std::array<std::string_view, OBSERVATION_COUNT> names;
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = program.observations[k].column;
    return names;
}

HeaderColumns findColumns(const ProgramDescription& program, const Record* header) {
    HeaderColumns columns;
    if (header == nullptr)
        columns.problem = "the input holds no header line; " + expectedColumns(program);
    else if (header->tooLong)
        columns.problem = "the header line is longer than " + std::to_string(MOST_RECORD_BYTES) + " bytes";
    else if (header->unterminatedQuote) // it has taken in every row behind it
        columns.problem = "a quoted field of the header is not closed before the end of the input";
    else
        columns = namedColumns(program, *header);
    return columns;
}

} // namespace penman::batch

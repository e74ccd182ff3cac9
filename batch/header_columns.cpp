/*
 * Finds the field of each observation column in the header, or builds one problem message piece by
 * piece. A header that is absent, too long or left with an open quote is turned away before its
 * names are looked at. Otherwise the names are matched, and on a failure the fields found, a
 * delimiter that would work and the names expected are added in that order. The delimiter search
 * runs the same name matching on each trial split, so a suggested delimiter has passed the very
 * test that the header failed.
 */
#include "header_columns.h"

#include "observation_lookup.h"
#include "visible_text.h"

#include <optional>
#include <vector>

namespace penman::batch {

namespace {

std::string joinedNames(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Two names give "a and b", three give "a, b and c".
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
        // The program's own humidity column is already known to be missing, so only a different
        // name can tell the user anything.
        if (name == program.humidity().column)
            continue;
        for (const std::string_view field : header.fields)
            if (namesColumn(field, name))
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
        // Matches are counted through the whole header so that a repeated name is noticed, while
        // the first match gives the index. A name without a match leaves its index at 0, which is
        // also a valid field: the indexes mean something only when `problem` is empty.
        int found = 0;
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            if (namesColumn(header.fields[i], names[k])) {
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
    // Both kinds of problem can stand in one sentence, as in "the header lacks the column A and
    // names the column B twice"; the opening words are needed only where nothing is missing.
    if (!doubled.empty()) {
        if (!columns.problem.empty())
            columns.problem += " and ";
        else
            columns.problem = "the header ";
        columns.problem +=
            "names the column" + std::string(doubled.size() > 1 ? "s " : " ") + joinedNames(doubled) + " twice";
    }
    return columns;
}

std::string delimiterName(char delimiter) {
    // A tab between quotes could not be told from blanks in the message, so it is named in words.
    return delimiter == '\t' ? std::string("a tab") : std::string("'") + delimiter + "'";
}

// The header's fields as the delimiter split them, for the message: the first few, each
// cut short, with control bytes shown as escapes.
std::string fieldsFound(const Record& header, char delimiter) {
    constexpr std::size_t MOST_SHOWN = 8, MOST_CHARACTERS = 24;
    std::string text = "split at " + delimiterName(delimiter) + ", the header has " +
                       std::to_string(header.fieldCount) + (header.fieldCount == 1 ? " field: " : " fields: ");
    for (std::size_t i = 0; i < header.fields.size() && i < MOST_SHOWN; ++i) {
        const std::string_view field = header.fields[i];
        // The field is cut before its control bytes are escaped, so the limit counts bytes of the
        // input and the text shown may be longer.
        text += (i > 0 ? ", \"" : "\"") + visibleText(field.substr(0, MOST_CHARACTERS)) +
                (field.size() > MOST_CHARACTERS ? "...\"" : "\"");
    }
    // With 11 fields the first 8 are shown, followed by "and 3 more".
    if (header.fields.size() > MOST_SHOWN)
        text += " and " + std::to_string(header.fields.size() - MOST_SHOWN) + " more";
    return text;
}

// Another delimiter at which the header's line (its fields joined again) splits into
// names that hold every column, if there is one.
std::optional<char> delimiterThatFindsTheColumns(const ProgramDescription& program, const Record& header,
                                                 char delimiter) {
    // A header "a;b;c" read with a comma arrives as one field; joined again it is the same line,
    // which the loop below can split at ";". The trial fields are views into this string, so it
    // must outlive them.
    std::string line;
    for (std::size_t i = 0; i < header.fields.size(); ++i)
        line += (i > 0 ? std::string(1, delimiter) : std::string()) + std::string(header.fields[i]);
    for (const char other : {',', ';', '\t', '|'}) {
        if (other == delimiter)
            continue;
        Record split;
        std::string_view rest = line;
        for (std::size_t at = rest.find(other); at != std::string_view::npos; at = rest.find(other)) {
            split.fields.push_back(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        // What lies behind the last delimiter is a field too; a line without `other` thus gives
        // one field, not none.
        split.fields.push_back(rest);
        // An empty problem means that every column was found exactly once, so a split that doubles
        // a name is passed over. The first delimiter that succeeds is taken.
        if (namedColumns(program, split).problem.empty())
            return other;
    }
    return std::nullopt;
}

} // namespace

HeaderColumns findColumns(const ProgramDescription& program, const Record* header, char delimiter) {
    HeaderColumns columns;
    // The test for nullptr must stay first, as the branches after it read the header. This message
    // brings the expected names itself, since the block below is skipped without a header.
    if (header == nullptr)
        columns.problem = "the input holds no header line; " + expectedColumns(program);
    else if (header->tooLong)
        columns.problem = "the header line is longer than " + std::to_string(MOST_RECORD_BYTES) + " bytes";
    else if (header->openQuote != Record::OpenQuote::None)
        columns.problem = "a quoted field of the header is not closed" +
                          std::string(header->openQuote == Record::OpenQuote::AtEndOfInput
                                          ? " before the end of the input"
                                          : " within " + std::to_string(MOST_RECORD_BYTES) + " bytes");
    else
        columns = namedColumns(program, *header);
    // Fields are listed only for a header that was read whole and whose names were the trouble;
    // for the other problems a list of fields or another delimiter would not explain anything.
    if (header != nullptr && !columns.problem.empty() && !header->tooLong &&
        header->openQuote == Record::OpenQuote::None) {
        columns.problem += "; " + fieldsFound(*header, delimiter);
        if (const std::optional<char> other = delimiterThatFindsTheColumns(program, *header, delimiter))
            columns.problem += "; split at " + delimiterName(*other) + " it has every column: try --delimiter " +
                               (*other == '\t' ? std::string("tab") : "'" + std::string(1, *other) + "'");
        columns.problem += "; " + expectedColumns(program);
    }
    return columns;
}

} // namespace penman::batch

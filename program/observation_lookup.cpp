/*
 * Matches a label to one of a program's observations: observationIndex takes the column names from
 * the program's description and tries them in the order asked, and namesColumn decides each match
 * after trimming the label.
 */
#include "observation_lookup.h"

#include <array>
#include <cstddef>

namespace penman {

namespace {

std::string_view withoutSurroundingBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters, so the result does not depend on the locale; any other byte is
// compared as it stands.
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool namesColumn(std::string_view label, std::string_view name) {
    const std::string_view text = withoutSurroundingBlanks(label);
    // Blanks inside the label still count: "Q s" keeps three characters and so cannot match "Qs".
    if (text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowerCase(text[i]) != lowerCase(name[i]))
            return false;
    return true;
}

std::array<std::string_view, DAY_OBSERVATIONS> observationNames(const ProgramDescription& program) {
    std::array<std::string_view, DAY_OBSERVATIONS> names;
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = program.observations[k].column;
    return names;
}

int observationIndex(const ProgramDescription& program, std::string_view label) {
    const std::array<std::string_view, DAY_OBSERVATIONS> names = observationNames(program);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (namesColumn(label, names[k]))
            return static_cast<int>(k);
    return -1;
}

} // namespace penman

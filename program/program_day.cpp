/*
 * Finds a result by its column, relying on results[i] belonging to resultLines[i], the same
 * pairing runDay uses when it checks the prints.
 */
#include "program_day.h"

namespace penman {

std::optional<Single> resultNamed(const ProgramDescription& program, const DayOutcome& day, std::string_view column) {
    if (day.end != DayEnd::Computed)
        return std::nullopt;
    for (std::size_t i = 0; i < program.resultLines.size(); ++i) {
        if (program.resultLines[i].column == column)
            return day.results[i];
    }
    return std::nullopt;
}

} // namespace penman

// The header of a batch table: the field of each of the five observation columns, found
// by name without regard to case or the blanks around it, or what keeps them from being
// found (no header, one too long or with a quote never closed, a column missing or named
// twice), said with the names expected.
#pragma once

#include "observation_lookup.h"
#include "program_description.h"
#include "table_reader.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace penman::batch {

inline constexpr int OBSERVATION_COUNT = static_cast<int>(DAY_OBSERVATIONS); // as an int, for the loops over them

struct HeaderColumns {
    std::array<std::size_t, OBSERVATION_COUNT> field{}; // in the order asked
    std::string problem;                                // empty when every column was found
};

// The columns of `header`, the input's first record split at `delimiter`, or nullptr for
// an input without one. A problem with the names tells the fields found, and another
// delimiter that would find every column.
HeaderColumns findColumns(const ProgramDescription& program, const Record* header, char delimiter);

} // namespace penman::batch

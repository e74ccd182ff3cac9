// The dialogue's text of a number, without the blanks around it, made fast for the rows
// of a batch table. It gives exactly the text of numberText (console.h): the seven digits
// come from a double-precision scaling wherever that decides them beyond doubt, and from
// numberText itself for the rare values near a rounding boundary (and for subnormals).
// tests/batch/cell_numbers_test.cpp holds the two against each other.
#pragma once

#include "single.h"

#include <cstddef>

namespace penman::batch {

// Writes the text of a finite `value` to `out` (room for 16 characters); returns its length.
std::size_t dialogueNumberText(Single value, char* out);

} // namespace penman::batch

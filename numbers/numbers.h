// The numbers of a typed line and of a printed one: the reader of a numeric field, the
// seven-digit text of a Single (and its fast form for tables, and the shortest form), and
// the decimal scaling they share. Plain functions of a
// text, with no terminal behind them: the dialogue, the batch table and the C interface
// read and write numbers alike through them.
#pragma once

#include "extended.h"
#include "single.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace penman {

// The most characters a typed line holds; a table cell is read as such a line.
inline constexpr std::size_t INPUT_LINE_CAPACITY = 255;

// Reads the next numeric field of `line` from `readPosition`, which ends behind what was
// consumed. Never fails: a malformed field reads as its longest valid beginning, or 0.
Extended readNumberField(std::string_view line, std::size_t& readPosition);
// The text form of a Single: seven significant digits, 3 to 14 characters, a leading
// blank or "-", a trailing blank.
std::string numberText(Single value);
// Room enough for the text of any Single in either NumberForm.
inline constexpr std::size_t NUMBER_TEXT_ROOM = 32;
enum class NumberForm {
    Dialogue, // the dialogue's seven-digit text, without the blanks around it (fast_number_text.h)
    Shortest, // the shortest decimal that reads back to the same Single
};
// The text of a finite `value` in `form`, written to `out` (NUMBER_TEXT_ROOM); returns its
// length. The shortest form is std::to_chars where the standard library has it for float,
// else shortestBySearch.
std::size_t resultText(Single value, NumberForm form, char* out);
// The shortest "%g" text of `value` that strtof reads back to it: the same digits as
// std::to_chars, in the "%g" layout.
std::size_t shortestBySearch(Single value, char* out);

// x · 10^n, every step rounded to Extended, with the Extended-nearest powers of ten.
Extended scaleByPowerOfTen(Extended x, int n);

} // namespace penman

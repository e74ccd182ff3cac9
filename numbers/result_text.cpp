// The text of a result in the dialogue's form or the shortest one.
#include "fast_number_text.h"
#include "numbers.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace penman {

std::size_t shortestBySearch(Single value, char* out) {
    // The fewest significant digits (1 to 9; 9 always suffice for a Single) whose text the
    // C library reads back to the same Single.
    for (int digits = 1;; ++digits) {
        const int length = std::snprintf(out, NUMBER_TEXT_ROOM, "%.*g", digits, static_cast<double>(value.toFloat()));
        if (digits == 9 || Single::fromFloat(std::strtof(out, nullptr)) == value)
            return static_cast<std::size_t>(length);
    }
}

std::size_t resultText(Single value, NumberForm form, char* out) {
    if (form == NumberForm::Shortest) {
#if defined(__cpp_lib_to_chars)
        const std::to_chars_result written = std::to_chars(out, out + NUMBER_TEXT_ROOM, value.toFloat());
        return static_cast<std::size_t>(written.ptr - out);
#else
        return shortestBySearch(value, out); // a standard library without to_chars for float
#endif
    }
    return numberTextWithoutBlanks(value, out);
}

} // namespace penman

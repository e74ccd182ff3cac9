/*
 * Copies a text byte by byte, spelling a control byte as four characters: 27 becomes \x1b, from
 * its high digit 1 and low digit b.
 */
#include "visible_text.h"

namespace penman::batch {

std::string visibleText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xc3 would be negative, count as below 32 and
        // be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 32 && c != '\t') || byte == 127) {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace penman::batch

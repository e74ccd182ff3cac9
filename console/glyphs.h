// How one written character looks on the screen. Every character takes exactly one column:
// printable ASCII shows itself; a control character (0 to 31, 127) or a byte from 128 up
// shows its code page 437 glyph, sent as UTF-8, when the locale is UTF-8, and "?" otherwise.
#pragma once

#include <optional>
#include <string_view>

namespace penman::console {

// The bytes to send for the character `code`: one byte, or the UTF-8 of one glyph.
std::string_view glyphFor(unsigned char code, bool utf8);

// The other way round, for a typed character (UTF-16): the code whose code page 437 glyph it
// is. Characters 0 to 127 are their own codes (a control character typed as such keeps its
// code); none when code page 437 has no such glyph.
std::optional<unsigned char> codePage437Code(char16_t character);

// Whether the environment's locale (LC_ALL, then LC_CTYPE, then LANG) asks for UTF-8.
bool localeIsUtf8();

} // namespace penman::console

/*
 * Translates between code page 437 bytes and the text a terminal can show. Going out, a byte
 * becomes a UTF-8 glyph, or plain ASCII with a question mark as the fallback; coming in, a UTF-16
 * unit is turned into UTF-8 and looked up among the same glyphs, so one pair of tables serves both
 * directions. The environment test at the end helps the console choose between the two output
 * forms when it is set up.
 */
#include "glyphs.h"

#include <array>
#include <cstdlib>
#include <string>

namespace penman::console {

namespace {

// Code page 437 glyphs of the codes 0 to 31 (0 shows as a blank), in UTF-8.
constexpr std::array<std::string_view, 32> CONTROL_GLYPHS = {
    "\x20",         "\xe2\x98\xba", "\xe2\x98\xbb", "\xe2\x99\xa5", "\xe2\x99\xa6", "\xe2\x99\xa3", "\xe2\x99\xa0",
    "\xe2\x80\xa2", "\xe2\x97\x98", "\xe2\x97\x8b", "\xe2\x97\x99", "\xe2\x99\x82", "\xe2\x99\x80", "\xe2\x99\xaa",
    "\xe2\x99\xab", "\xe2\x98\xbc", "\xe2\x96\xba", "\xe2\x97\x84", "\xe2\x86\x95", "\xe2\x80\xbc", "\xc2\xb6",
    "\xc2\xa7",     "\xe2\x96\xac", "\xe2\x86\xa8", "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x86\x92", "\xe2\x86\x90",
    "\xe2\x88\x9f", "\xe2\x86\x94", "\xe2\x96\xb2", "\xe2\x96\xbc",
};

// Code page 437 glyphs of the codes 128 to 255 (255 is the no-break space), in UTF-8.
constexpr std::array<std::string_view, 128> HIGH_GLYPHS = {
    "\xc3\x87",     "\xc3\xbc",     "\xc3\xa9",     "\xc3\xa2",     "\xc3\xa4",     "\xc3\xa0",     "\xc3\xa5",
    "\xc3\xa7",     "\xc3\xaa",     "\xc3\xab",     "\xc3\xa8",     "\xc3\xaf",     "\xc3\xae",     "\xc3\xac",
    "\xc3\x84",     "\xc3\x85",     "\xc3\x89",     "\xc3\xa6",     "\xc3\x86",     "\xc3\xb4",     "\xc3\xb6",
    "\xc3\xb2",     "\xc3\xbb",     "\xc3\xb9",     "\xc3\xbf",     "\xc3\x96",     "\xc3\x9c",     "\xc2\xa2",
    "\xc2\xa3",     "\xc2\xa5",     "\xe2\x82\xa7", "\xc6\x92",     "\xc3\xa1",     "\xc3\xad",     "\xc3\xb3",
    "\xc3\xba",     "\xc3\xb1",     "\xc3\x91",     "\xc2\xaa",     "\xc2\xba",     "\xc2\xbf",     "\xe2\x8c\x90",
    "\xc2\xac",     "\xc2\xbd",     "\xc2\xbc",     "\xc2\xa1",     "\xc2\xab",     "\xc2\xbb",     "\xe2\x96\x91",
    "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1", "\xe2\x95\xa2", "\xe2\x95\x96",
    "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97", "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b",
    "\xe2\x94\x90", "\xe2\x94\x94", "\xe2\x94\xb4", "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc",
    "\xe2\x95\x9e", "\xe2\x95\x9f", "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0",
    "\xe2\x95\x90", "\xe2\x95\xac", "\xe2\x95\xa7", "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99",
    "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab", "\xe2\x95\xaa", "\xe2\x94\x98", "\xe2\x94\x8c",
    "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80", "\xce\xb1",     "\xc3\x9f",
    "\xce\x93",     "\xcf\x80",     "\xce\xa3",     "\xcf\x83",     "\xc2\xb5",     "\xcf\x84",     "\xce\xa6",
    "\xce\x98",     "\xce\xa9",     "\xce\xb4",     "\xe2\x88\x9e", "\xcf\x86",     "\xce\xb5",     "\xe2\x88\xa9",
    "\xe2\x89\xa1", "\xc2\xb1",     "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7",
    "\xe2\x89\x88", "\xc2\xb0",     "\xe2\x88\x99", "\xc2\xb7",     "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2",
    "\xe2\x96\xa0", "\xc2\xa0",
};

constexpr std::string_view HOUSE_GLYPH = "\xe2\x8c\x82"; // code 127

// Gives each byte value an address in static storage, so that glyphFor can return a one-character
// view that never dangles.
constexpr std::array<char, 256> identityBytes() {
    std::array<char, 256> bytes{};
    for (int code = 0; code < 256; ++code)
        bytes[static_cast<std::size_t>(code)] = static_cast<char>(code);
    return bytes;
}
constexpr std::array<char, 256> ASCII_BYTES = identityBytes();

// Lowers only A to Z, independent of the C locale, then searches anywhere in the value:
// "en_US.UTF-8" and "de_DE.utf8" both match.
bool namesUtf8(const char* value) {
    std::string text(value);
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text.find("utf-8") != std::string::npos || text.find("utf8") != std::string::npos;
}

} // namespace

std::string_view glyphFor(unsigned char code, bool utf8) {
    if (code >= 32 && code < 127)
        return {&ASCII_BYTES[code], 1};
    // Comes after the printable ASCII test, so without UTF-8 the control codes, 127 and the high
    // half all become one visible character and no raw control byte is returned.
    if (!utf8)
        return "?";
    if (code < 32)
        return CONTROL_GLYPHS[code];
    if (code == 127)
        return HOUSE_GLYPH;
    // Code 225 takes entry 97, the sharp s.
    return HIGH_GLYPHS[code - 128u];
}

// The result may be a control code: U+2022, the bullet, gives 7. A character without a glyph gives
// none, as does half of a surrogate pair.
std::optional<unsigned char> codePage437Code(char16_t character) {
    if (character < 128)
        return static_cast<unsigned char>(character);
    // The UTF-8 of the character, to be found among the glyphs.
    std::string utf8;
    // Two bytes reach up to U+07FF, three cover the rest of a char16_t. U+00E9 becomes C3 A9,
    // which is entry 2 of the high glyphs and so code 130.
    if (character < 0x800) {
        utf8 = {static_cast<char>(0xC0 | (character >> 6)), static_cast<char>(0x80 | (character & 0x3F))};
    } else {
        utf8 = {static_cast<char>(0xE0 | (character >> 12)), static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
                static_cast<char>(0x80 | (character & 0x3F))};
    }
    // The lookup must ask for UTF-8 glyphs, since the fallback form would hide every non-ASCII
    // entry. Code 0 can be left out because its glyph is a plain blank, already answered above.
    for (int code = 1; code < 256; ++code)
        if (glyphFor(static_cast<unsigned char>(code), true) == utf8)
            return static_cast<unsigned char>(code);
    return std::nullopt;
}

bool localeIsUtf8() {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives false even when
    // LANG names UTF-8.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return namesUtf8(value);
    }
    return false;
}

} // namespace penman::console

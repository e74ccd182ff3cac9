// Texts of the tests: a transcript as a screen shows it, the keystrokes of typed lines, and
// how often a text occurs in another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace penman::testing {

// The lines of a text as a screen shows them: the trailing blanks of each line and the
// trailing empty lines dropped.
std::vector<std::string> screenLines(std::string_view text);
// Those lines joined by '\n', the form of ScreenGrid::text().
std::string screenText(std::string_view text);

// The keystrokes of typed lines: each line followed by `enter` ("\n" through a pipe, "\r" on
// a terminal).
std::string keystrokes(const std::vector<std::string>& lines, std::string_view enter);

// How often `part` occurs in `text`, counting from each of its positions.
std::size_t occurrences(std::string_view text, std::string_view part);

} // namespace penman::testing

/*
 * Helpers for comparing and composing terminal text; screenLines does the splitting and trimming
 * that screenText builds on.
 */
#include "transcript_text.h"

namespace penman::testing {

std::vector<std::string> screenLines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const auto lastShown = line.find_last_not_of(' ');
        lines.emplace_back(lastShown == std::string_view::npos ? std::string_view() : line.substr(0, lastShown + 1));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    // Only empty lines at the end go, so "a \n\nb\n\n" gives "a", "" and "b".
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string screenText(std::string_view text) {
    const std::vector<std::string> lines = screenLines(text);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i > 0 ? "\n" : "") + lines[i];
    return joined;
}

std::string keystrokes(const std::vector<std::string>& lines, std::string_view enter) {
    std::string keys;
    for (const auto& line : lines)
        keys += line + std::string(enter);
    return keys;
}

// Each search resumes one position after the last match, so overlaps count: "aa" occurs twice in
// "aaa". An empty part is found at each position and at the end, four times in "abc".
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace penman::testing

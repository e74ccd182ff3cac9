// The line editor on a transcript (output that is not a terminal): what each key leaves in
// the held echo, the wrap's line end (the platform's: LF, or CR LF on Windows) taken back as
// a whole by Backspace across it.
#include "line_editor.h"

#include "console.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace penman::console {
namespace {

#ifdef _WIN32
const std::string LINE_END = "\r\n";
#else
const std::string LINE_END = "\n";
#endif

std::string written;
bool collect(std::string_view bytes) {
    written.append(bytes);
    return true;
}

Key ch(unsigned char c) { return {KeyKind::Character, c}; }
const Key BACKSPACE{KeyKind::Backspace};
const Key LEFT{KeyKind::Left};
const Key ESCAPE{KeyKind::Escape};

std::vector<Key> typed(const std::string& text) {
    std::vector<Key> keys;
    for (const char c : text)
        keys.push_back(ch(static_cast<unsigned char>(c)));
    return keys;
}

std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

struct EditCase {
    const char* name;
    std::vector<Key> keys;
    std::string line;       // the input line afterwards
    std::string transcript; // what the echo leaves in the transcript
    int column;             // the cursor column afterwards
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; } // a failure names its case

// From column 8 of a 10-column screen: the third character fills column 10 and wraps.
class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, LeavesTheLineAndItsEcho) {
    const EditCase& c = GetParam();
    written.clear();
    OutputBuffer output(collect);
    ScreenWriter writer(output, false, false);
    Layout layout(10, 8);
    std::string line;
    output.hold();
    LineEditor editor(line, layout, writer);
    for (const Key& key : c.keys)
        editor.apply(key);
    output.release();
    output.flush();
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(written, c.transcript);
    EXPECT_EQ(layout.column(), c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineEditing,
    ::testing::Values(EditCase{"typing_wraps_after_column_10", typed("abcd"), "abcd", "abc" + LINE_END + "d", 2},
                      EditCase{"backspace_across_the_wrap_takes_its_line_end_back",
                               typed("abcd") + std::vector<Key>{BACKSPACE, BACKSPACE}, "ab", "ab", 10},
                      EditCase{"left_removes_the_character_after_the_wrap", typed("abcd") + std::vector<Key>{LEFT},
                               "abc", "abc" + LINE_END, 1},
                      EditCase{"esc_removes_everything", typed("abcd") + std::vector<Key>{ESCAPE}, "", "", 8},
                      EditCase{"backspace_on_an_empty_line_changes_nothing", {BACKSPACE}, "", "", 8},
                      EditCase{"control_and_high_characters_show_as_question_marks_without_utf8",
                               {ch(0), ch(3), ch(200)},
                               std::string("\0\3\310", 3),
                               "???" + LINE_END,
                               1}),
    [](const ::testing::TestParamInfo<EditCase>& row) { return std::string(row.param.name); });

TEST(LineEditingLimit, KeepsAtMost255Characters) {
    written.clear();
    OutputBuffer output(collect);
    ScreenWriter writer(output, false, false);
    Layout layout(80, 1);
    std::string line;
    LineEditor editor(line, layout, writer);
    for (int i = 0; i < 300; ++i)
        editor.apply(ch('7'));
    output.flush();
    EXPECT_EQ(line, std::string(INPUT_LINE_CAPACITY, '7'));
    EXPECT_EQ(written, std::string(80, '7') + LINE_END + std::string(80, '7') + LINE_END + std::string(80, '7') +
                           LINE_END + std::string(15, '7'));
}

} // namespace
} // namespace penman::console

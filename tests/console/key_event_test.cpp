// The keys of console key events: virtual-key code, character and modifier state in, the key
// of line editing out. Esc is tested here only: Wine's console on a Unix terminal cannot
// deliver a lone Esc reliably (it reads ESC before the next key as an Alt prefix).
#include "key_events.h"

#include "glyphs.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

namespace penman::console {
namespace {

namespace vk = virtual_key;
using namespace control_key;

constexpr bool DOWN = true;
constexpr bool UP = false;

std::optional<Key> noKey() { return std::nullopt; }
std::optional<Key> key(KeyKind kind) { return Key{kind}; }
std::optional<Key> ch(unsigned char c) { return Key{KeyKind::Character, c}; }

struct EventCase {
    const char* name;
    ConsoleKeyEvent event;
    std::optional<Key> expected;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; } // a failure names its case

class ConsoleKeyEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ConsoleKeyEvents, NameTheKeyOfLineEditing) {
    const EventCase& c = GetParam();
    EXPECT_EQ(keyFromConsoleEvent(c.event), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleKeyEvents,
    ::testing::Values(
        // The editing keys by their virtual-key codes, whatever character they bring.
        EventCase{"enter", {DOWN, vk::RETURN, u'\r', 0}, key(KeyKind::Enter)},
        EventCase{"ctrl_enter_types_lf_and_is_enter", {DOWN, vk::RETURN, u'\n', LEFT_CTRL}, key(KeyKind::Enter)},
        EventCase{"backspace", {DOWN, vk::BACK, u'\b', 0}, key(KeyKind::Backspace)},
        EventCase{
            "ctrl_backspace_types_del_and_is_backspace", {DOWN, vk::BACK, 127, RIGHT_CTRL}, key(KeyKind::Backspace)},
        EventCase{"esc", {DOWN, vk::ESCAPE, 27, 0}, key(KeyKind::Escape)},
        EventCase{"esc_without_a_character_as_wine_reports_it", {DOWN, vk::ESCAPE, 0, 0}, key(KeyKind::Escape)},
        EventCase{"left_arrow", {DOWN, vk::LEFT, 0, 0}, key(KeyKind::Left)},
        EventCase{"left_arrow_with_numlock_on_is_still_left", {DOWN, vk::LEFT, 0, 0x20}, key(KeyKind::Left)},
        EventCase{"shift_left_is_no_character", {DOWN, vk::LEFT, 0, SHIFT}, ch(0)},
        EventCase{"ctrl_left_is_no_character", {DOWN, vk::LEFT, 0, LEFT_CTRL}, ch(0)},
        EventCase{"ctrl_break_is_the_break_key", {DOWN, vk::CANCEL, 0, LEFT_CTRL}, key(KeyKind::Break)},
        // Characters by their code page 437 code.
        EventCase{"digit", {DOWN, '7', u'7', 0}, ch('7')},
        EventCase{"shifted_letter", {DOWN, 'E', u'E', SHIFT}, ch('E')},
        EventCase{"ctrl_c_is_character_3", {DOWN, 'C', 3, LEFT_CTRL}, ch(3)},
        EventCase{"ctrl_z_is_character_26", {DOWN, 'Z', 26, LEFT_CTRL}, ch(26)},
        EventCase{"ctrl_h_is_backspace", {DOWN, 'H', 8, LEFT_CTRL}, key(KeyKind::Backspace)},
        EventCase{"ctrl_m_is_enter", {DOWN, 'M', u'\r', LEFT_CTRL}, key(KeyKind::Enter)},
        EventCase{"ctrl_j_is_enter", {DOWN, 'J', u'\n', LEFT_CTRL}, key(KeyKind::Enter)},
        EventCase{"ctrl_left_bracket_is_esc", {DOWN, 0xDB, 27, LEFT_CTRL}, key(KeyKind::Escape)},
        EventCase{"ctrl_i_is_tab_character_9", {DOWN, 'I', u'\t', LEFT_CTRL}, ch(9)},
        EventCase{"ctrl_backslash_is_character_28_not_a_break", {DOWN, 0xDC, 28, LEFT_CTRL}, ch(28)},
        EventCase{"a_umlaut_is_132", {DOWN, 0xDE, u'\u00e4', 0}, ch(132)},
        EventCase{"a_character_without_its_key_as_wine_reports_it", {DOWN, 0, u'\u00e4', 0}, ch(132)},
        EventCase{"no_break_space_is_255", {DOWN, 0x20, u'\u00a0', 0}, ch(255)},
        EventCase{"a_box_drawing_glyph", {DOWN, 0, u'\u2554', 0}, ch(201)},
        EventCase{"a_control_glyph_typed_is_its_code", {DOWN, 0, u'\u263a', 0}, ch(1)},
        EventCase{"the_house_glyph_is_127", {DOWN, 0, u'\u2302', 0}, ch(127)},
        EventCase{"a_character_outside_code_page_437_is_0", {DOWN, 0, u'\u20ac', 0}, ch(0)},
        EventCase{"altgr_types_its_character", {DOWN, 'Q', u'@', RIGHT_ALT | LEFT_CTRL}, ch('@')},
        // Keys that type no character are the character 0.
        EventCase{"f1", {DOWN, 0x70, 0, 0}, ch(0)}, EventCase{"up_arrow", {DOWN, 0x26, 0, 0}, ch(0)},
        EventCase{"home", {DOWN, 0x24, 0, 0x100}, ch(0)}, EventCase{"delete", {DOWN, 0x2E, 0, 0x100}, ch(0)},
        EventCase{"alt_x", {DOWN, 'X', u'x', LEFT_ALT}, ch(0)},
        EventCase{"alt_enter", {DOWN, vk::RETURN, u'\r', RIGHT_ALT}, ch(0)},
        EventCase{"alt_backspace", {DOWN, vk::BACK, u'\b', LEFT_ALT}, ch(0)},
        // No key at all.
        EventCase{"a_release", {UP, 'A', u'a', 0}, noKey()},
        EventCase{"shift_alone", {DOWN, vk::SHIFT, 0, SHIFT}, noKey()},
        EventCase{"ctrl_alone", {DOWN, vk::CONTROL, 0, LEFT_CTRL}, noKey()},
        EventCase{"alt_alone", {DOWN, vk::MENU, 0, LEFT_ALT}, noKey()},
        EventCase{"caps_lock", {DOWN, vk::CAPITAL, 0, 0x80}, noKey()},
        EventCase{"windows_key", {DOWN, vk::LWIN, 0, 0}, noKey()},
        EventCase{
            "a_digit_of_an_alt_numpad_code", {DOWN, static_cast<std::uint16_t>(vk::NUMPAD0 + 1), 0, LEFT_ALT}, noKey()},
        EventCase{"the_alt_release_that_ends_the_code", {UP, vk::MENU, u'\u00e9', 0}, ch(130)},
        EventCase{"the_first_half_of_a_character_beyond_16_bits", {DOWN, 0, 0xD83D, 0}, noKey()},
        EventCase{"its_second_half_is_no_code_page_437_character", {DOWN, 0, 0xDE00, 0}, ch(0)}),
    [](const ::testing::TestParamInfo<EventCase>& row) { return std::string(row.param.name); });

// The UTF-16 character of a glyph of one, two or three UTF-8 bytes.
char16_t utf16Of(std::string_view utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1)
        return static_cast<char16_t>(byte(0));
    if (utf8.size() == 2)
        return static_cast<char16_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    return static_cast<char16_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
}

// Every one of the 65536 UTF-16 characters: the code found is the one whose glyph it is.
TEST(CodePage437Codes, EveryGlyphTypedGivesItsCodeAndNothingElseGivesOne) {
    int glyphsFound = 0;
    for (unsigned u = 128; u <= 0xFFFF; ++u) {
        const auto code = codePage437Code(static_cast<char16_t>(u));
        if (!code)
            continue;
        ++glyphsFound;
        EXPECT_EQ(utf16Of(glyphFor(*code, true)), u) << "character " << u << " gave code " << int(*code);
    }
    // The glyphs of the codes 1 to 31, 127 and 128 to 255 (code 0 shows as a blank).
    EXPECT_EQ(glyphsFound, 31 + 1 + 128);
    for (unsigned c = 0; c < 128; ++c)
        EXPECT_EQ(codePage437Code(static_cast<char16_t>(c)), static_cast<unsigned char>(c));
}

} // namespace
} // namespace penman::console

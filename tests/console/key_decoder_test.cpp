/*
 * Feeds bytes to a KeyDecoder and compares the keys that come out with those line editing expects,
 * for a terminal and for a stream. The table cases go through decode(), which feeds a whole input,
 * calling expire() wherever a wait is to run out, and only then collects the keys. The tests after
 * the table drive a decoder directly, since they look at what it reports between bytes: the wait
 * it asks for, a position report kept apart from the keys, and its state after discard().
 */
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace penman::console {
namespace {

Key enter() { return {KeyKind::Enter}; }
Key backspace() { return {KeyKind::Backspace}; }
Key left() { return {KeyKind::Left}; }
Key escape() { return {KeyKind::Escape}; }
Key breakKey() { return {KeyKind::Break}; }
Key ch(unsigned char c) { return {KeyKind::Character, c}; }
// The expected result for a key that has no character of its own, such as an up arrow or a
// function key. It equals the key of a typed zero byte, so the table cannot tell the two apart.
Key noCharacter() { return ch(0); }

// Input bytes, where '#' marks the moment the wait for the next byte ran out.
std::vector<Key> decode(KeySource source, const std::string& input) {
    KeyDecoder decoder(source);
    for (const char c : input) {
        // The mark is taken out of the input here, so no case in the table can type a '#' itself.
        if (c == '#')
            decoder.expire();
        else
            decoder.feed(static_cast<unsigned char>(c));
    }
    std::vector<Key> keys;
    // An empty result ends the loop, so only finished keys are collected. A case that stops on an
    // undecided ESC therefore closes with '#', as "\x1b#" does to get its Escape.
    while (const auto key = decoder.next())
        keys.push_back(*key);
    return keys;
}

// The name becomes part of the GoogleTest test name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct DecodeCase {
    const char* name;
    KeySource source;
    std::string input;
    std::vector<Key> keys;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as DecodeCase.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; } // a failure names its case

class KeyDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesTheKeysOfLineEditing) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode(c.source, c.input), c.keys);
}

constexpr KeySource TERMINAL = KeySource::Terminal;
constexpr KeySource STREAM = KeySource::Stream;

// The input with a zero byte gives its length, 5, because a plain literal would end at that byte.
// Literals are split after a hex escape when a digit follows: "\xBF" joined to "20" would be read
// as one longer escape.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    ::testing::Values(
        DecodeCase{"plain_characters", TERMINAL, "1.5", {ch('1'), ch('.'), ch('5')}},
        DecodeCase{"control_and_high_bytes_are_characters",
                   TERMINAL,
                   std::string("\x03\x1a\t\x00\xff", 5),
                   {ch(3), ch(26), ch(9), ch(0), ch(255)}},
        DecodeCase{"cr_and_lf_are_enter_on_a_terminal", TERMINAL, "\r\n", {enter(), enter()}},
        DecodeCase{
            "cr_lf_is_one_enter_on_a_stream", STREAM, "1\r\n2\n\r", {ch('1'), enter(), ch('2'), enter(), enter()}},
        DecodeCase{"backspace_is_8_and_127", TERMINAL, "\b\x7f", {backspace(), backspace()}},
        DecodeCase{"quit_key_is_break", TERMINAL, "\x1c", {breakKey()}},
        DecodeCase{"left_arrow_csi_and_ss3", TERMINAL, "\x1b[D\x1bOD", {left(), left()}},
        DecodeCase{"other_cursor_keys_are_one_character_0",
                   TERMINAL,
                   "\x1b[A\x1b[C\x1bOH\x1b[1;5D",
                   {noCharacter(), noCharacter(), noCharacter(), noCharacter()}},
        DecodeCase{"function_and_editing_keys_are_read_whole",
                   TERMINAL,
                   "\x1b[3~\x1b[15~\x1b[[A\x1bOP7",
                   {noCharacter(), noCharacter(), noCharacter(), noCharacter(), ch('7')}},
        DecodeCase{"lone_escape_after_the_time_out", TERMINAL, "12\x1b#3", {ch('1'), ch('2'), escape(), ch('3')}},
        DecodeCase{"escape_never_swallows_the_next_key_after_the_time_out", TERMINAL, "\x1b#\r", {escape(), enter()}},
        DecodeCase{"alt_key_on_a_terminal_is_one_character_0", TERMINAL, "\x1bx5", {noCharacter(), ch('5')}},
        DecodeCase{"escape_escape_is_escape_then_a_new_sequence", TERMINAL, "\x1b\x1b[D", {escape(), left()}},
        DecodeCase{"escape_before_a_byte_on_a_stream", STREAM, "\x1bx\x1b\r", {escape(), ch('x'), escape(), enter()}},
        DecodeCase{"cursor_keys_on_a_stream", STREAM, "\x1b[D\x1b[A", {left(), noCharacter()}},
        DecodeCase{"escape_at_the_end_of_a_stream", STREAM, "\x1b#", {escape()}},
        DecodeCase{"sequence_cut_by_the_time_out", TERMINAL, "\x1b[1#2", {noCharacter(), ch('2')}},
        DecodeCase{"sequence_broken_by_a_control_byte", TERMINAL, "\x1b[1\r", {noCharacter(), enter()}},
        DecodeCase{"position_report_unasked_is_a_key", TERMINAL, "\x1b[3;7R", {noCharacter()}},
        DecodeCase{"byte_order_mark_at_the_start_of_a_stream_is_dropped",
                   STREAM,
                   "\xEF\xBB\xBF"
                   "20\r\n",
                   {ch('2'), ch('0'), enter()}},
        DecodeCase{"byte_order_mark_later_in_a_stream_is_typed",
                   STREAM,
                   "1\xEF\xBB\xBF",
                   {ch('1'), ch(0xEF), ch(0xBB), ch(0xBF)}},
        DecodeCase{"broken_byte_order_mark_gives_its_bytes",
                   STREAM,
                   "\xEF\xBB"
                   "5",
                   {ch(0xEF), ch(0xBB), ch('5')}},
        DecodeCase{"stream_ending_inside_a_byte_order_mark_gives_its_bytes", STREAM, "\xEF\xBB#", {ch(0xEF), ch(0xBB)}},
        DecodeCase{
            "second_byte_order_mark_is_typed", STREAM, "\xEF\xBB\xBF\xEF\xBB\xBF", {ch(0xEF), ch(0xBB), ch(0xBF)}},
        DecodeCase{
            "byte_order_mark_from_a_keyboard_is_typed", TERMINAL, "\xEF\xBB\xBF", {ch(0xEF), ch(0xBB), ch(0xBF)}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(KeyDecoderTimeouts, WaitLongAfterEscapeShortInsideASequenceNeverOnAStream) {
    KeyDecoder terminal(KeySource::Terminal);
    EXPECT_FALSE(terminal.timeoutMs().has_value());
    terminal.feed(0x1b);
    EXPECT_EQ(terminal.timeoutMs(), ESCAPE_TIMEOUT_MS);
    terminal.feed('[');
    EXPECT_EQ(terminal.timeoutMs(), SEQUENCE_TIMEOUT_MS);
    // The final byte completes the sequence, so nothing is pending and the decoder may wait
    // without limit again.
    terminal.feed('D');
    EXPECT_FALSE(terminal.timeoutMs().has_value());

    KeyDecoder stream(KeySource::Stream);
    // The same ESC sets no time limit on a stream; there it is settled by the next byte or by
    // expire(), as the table's stream cases show.
    stream.feed(0x1b);
    EXPECT_FALSE(stream.timeoutMs().has_value());
}

TEST(KeyDecoderPositionReport, IsKeptAsideOnceAndKeysAroundItStay) {
    KeyDecoder decoder(KeySource::Terminal);
    decoder.expectPositionReport(true);
    for (const char c : std::string("7\x1b[12;34R8\x1b[5;6R"))
        decoder.feed(static_cast<unsigned char>(c));
    // Both reports have been fed by now, yet the first is the one returned: one request keeps one
    // report, here row value 12 and column value 34 in the order they were sent.
    const auto report = decoder.takePositionReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, (PositionReport{12, 34}));
    EXPECT_FALSE(decoder.takePositionReport().has_value());
    std::vector<Key> keys;
    // The kept report leaves no key behind, so '7' and '8' come out next to each other.
    while (const auto key = decoder.next())
        keys.push_back(*key);
    // The second report came after the first had been taken: it is a key again.
    EXPECT_EQ(keys, (std::vector<Key>{ch('7'), ch('8'), noCharacter()}));
}

TEST(KeyDecoderDiscard, ForgetsKeysAndAnOpenSequence) {
    KeyDecoder decoder(KeySource::Terminal);
    for (const char c : std::string("12\x1b["))
        decoder.feed(static_cast<unsigned char>(c));
    // At this point two finished keys are queued and ESC [ is still open, so both kinds of state
    // have to go.
    decoder.discard();
    decoder.feed('D');
    // Had the sequence stayed open, this D would have completed ESC [ D and come out as Left; had
    // the queue stayed, '1' would come first.
    ASSERT_EQ(decoder.next(), ch('D'));
    EXPECT_FALSE(decoder.next().has_value());
}

} // namespace
} // namespace penman::console

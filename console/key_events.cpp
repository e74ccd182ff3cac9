#include "key_events.h"

#include "glyphs.h"

namespace penman::console {

namespace {

constexpr std::uint32_t ALT = control_key::LEFT_ALT | control_key::RIGHT_ALT;
constexpr std::uint32_t CTRL = control_key::LEFT_CTRL | control_key::RIGHT_CTRL;

// Keys that only change what other keys do.
bool isModifierOrLock(std::uint16_t key) {
    using namespace virtual_key;
    return key == SHIFT || key == CONTROL || key == MENU || key == CAPITAL || key == NUMLOCK || key == SCROLL ||
           key == LWIN || key == RWIN || (key >= LSHIFT && key <= RMENU);
}

// The first half of a character beyond the 16-bit range: the second half brings the key.
bool isLeadingSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

Key characterKey(char16_t character) { return {KeyKind::Character, codePage437Code(character).value_or(0)}; }

} // namespace

std::optional<Key> keyFromConsoleEvent(const ConsoleKeyEvent& event) {
    const std::uint16_t key = event.virtualKey;
    const bool alt = (event.controlKeys & ALT) != 0;
    const bool ctrl = (event.controlKeys & CTRL) != 0;
    if (!event.keyDown) {
        // Alt held while digits were typed on the numeric pad: its release types that code.
        if (key == virtual_key::MENU && event.character != 0)
            return characterKey(event.character);
        return std::nullopt;
    }
    if (isModifierOrLock(key) || isLeadingSurrogate(event.character))
        return std::nullopt;
    if (alt && !ctrl && key >= virtual_key::NUMPAD0 && key <= virtual_key::NUMPAD9)
        return std::nullopt; // a digit of an Alt+numpad code
    if (key == virtual_key::CANCEL)
        return Key{KeyKind::Break};
    if (alt && !ctrl)
        return Key{KeyKind::Character, 0};
    switch (key) {
    case virtual_key::RETURN:
        return Key{KeyKind::Enter};
    case virtual_key::BACK:
        return Key{KeyKind::Backspace};
    case virtual_key::ESCAPE:
        return Key{KeyKind::Escape};
    case virtual_key::LEFT:
        if ((event.controlKeys & (CTRL | control_key::SHIFT)) == 0)
            return Key{KeyKind::Left};
        return Key{KeyKind::Character, 0};
    default:
        break;
    }
    // A control character that a terminal sends for an editing key means that key whichever
    // key typed it: Ctrl+H (8) and DEL (127) are Backspace, Ctrl+M (13) and Ctrl+J (10)
    // Enter, Ctrl+[ (27) Esc, as the same bytes are on a terminal.
    if (event.character < 128)
        if (const auto kind = editingKeyOfCharacter(static_cast<unsigned char>(event.character)))
            return Key{*kind};
    return characterKey(event.character);
}

} // namespace penman::console

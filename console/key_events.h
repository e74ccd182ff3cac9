// The keys of a console's key events (a Windows console reports each key press as an event
// with its virtual-key code, the character it types and the state of the modifier keys).
// Pure: it only names the key, so that it is built and tested on every platform.
//
//   Enter, Backspace, Left arrow, Esc   by their virtual-key codes (Left only without Shift,
//                                       Ctrl or Alt, as a terminal sends ESC [ D only then)
//   Ctrl+H, Ctrl+M, Ctrl+J, Ctrl+[     Backspace, Enter, Enter, Esc (by the control
//                                       character they type, as on a terminal)
//   Ctrl+Break                          the break key (the console also signals it)
//   Alt+key (Alt without Ctrl)          the character 0; Ctrl+Alt is AltGr, which types
//   any other key that types a character  that character's code page 437 code
//   a key that types none (arrows, Home, End, Insert, Delete, F1-F12), or a character that
//   code page 437 lacks                 the character 0
//   Shift, Ctrl, Alt, the lock keys and the Windows keys on their own, key releases, and
//   the Alt+numpad digits of a typed code   no key; the Alt release that ends such a code
//                                       types its character
#pragma once

#include "key_decoder.h"

#include <cstdint>
#include <optional>

namespace penman::console {

struct ConsoleKeyEvent {
    bool keyDown;
    std::uint16_t virtualKey;
    char16_t character; // UTF-16, 0 when the key types none
    std::uint32_t controlKeys;
};

// The virtual-key codes and modifier flags of the console's key events (their Windows values).
namespace virtual_key {
inline constexpr std::uint16_t BACK = 0x08;
inline constexpr std::uint16_t RETURN = 0x0D;
inline constexpr std::uint16_t SHIFT = 0x10;
inline constexpr std::uint16_t CONTROL = 0x11;
inline constexpr std::uint16_t MENU = 0x12;   // Alt
inline constexpr std::uint16_t CANCEL = 0x03; // Ctrl+Break
inline constexpr std::uint16_t CAPITAL = 0x14;
inline constexpr std::uint16_t ESCAPE = 0x1B;
inline constexpr std::uint16_t LEFT = 0x25;
inline constexpr std::uint16_t LWIN = 0x5B;
inline constexpr std::uint16_t RWIN = 0x5C;
inline constexpr std::uint16_t NUMPAD0 = 0x60;
inline constexpr std::uint16_t NUMPAD9 = 0x69;
inline constexpr std::uint16_t NUMLOCK = 0x90;
inline constexpr std::uint16_t SCROLL = 0x91;
inline constexpr std::uint16_t LSHIFT = 0xA0;
inline constexpr std::uint16_t RMENU = 0xA5;
} // namespace virtual_key

namespace control_key {
inline constexpr std::uint32_t RIGHT_ALT = 0x0001;
inline constexpr std::uint32_t LEFT_ALT = 0x0002;
inline constexpr std::uint32_t RIGHT_CTRL = 0x0004;
inline constexpr std::uint32_t LEFT_CTRL = 0x0008;
inline constexpr std::uint32_t SHIFT = 0x0010;
} // namespace control_key

std::optional<Key> keyFromConsoleEvent(const ConsoleKeyEvent& event);

} // namespace penman::console

// Console key events (a Windows console's: key down or up, virtual-key code, UTF-16
// character, modifier state), arbitrary ones, named by keyFromConsoleEvent and acted on by
// the console's line editor over its layout model and screen writer (LineModel checks the
// line and the cursor after every key), at any width and any starting column.
//
// Checked for every event: a released key gives no key but the Alt release of an Alt+numpad
// code; a character key's code is 0 or the code page 437 code whose glyph is the character
// typed, its own code below 128.
#include "glyphs.h"
#include "key_events.h"
#include "line_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

using penman::console::codePage437Code;
using penman::console::ConsoleKeyEvent;
using penman::console::KeyKind;
using penman::fuzzing::fail;
using penman::fuzzing::LineModel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int width = provider.ConsumeIntegralInRange<int>(1, 400);
    const int startColumn = provider.ConsumeIntegralInRange<int>(-2, width + 2);
    LineModel model(width, startColumn, provider.ConsumeBool());
    while (provider.remaining_bytes() > 0) {
        ConsoleKeyEvent event{};
        event.keyDown = provider.ConsumeBool();
        event.virtualKey = provider.ConsumeIntegral<std::uint16_t>();
        event.character = static_cast<char16_t>(provider.ConsumeIntegral<std::uint16_t>());
        event.controlKeys = provider.ConsumeIntegral<std::uint32_t>();
        const auto key = penman::console::keyFromConsoleEvent(event);
        if (!key)
            continue;
        if (!event.keyDown && event.virtualKey != penman::console::virtual_key::MENU)
            fail("a key from a released key", width, event.virtualKey, 0);
        if (key->kind == KeyKind::Character && key->character != 0 &&
            key->character != codePage437Code(event.character).value_or(0))
            fail("a character that is not the one typed", width, event.character, key->character);
        model.act(*key);
    }
    return 0;
}

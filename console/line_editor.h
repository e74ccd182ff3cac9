// The editing of one input line: what each editing key does to the line and on the screen.
// Enter and the break key belong to the caller, which waits for the keys.
#pragma once

#include "key_decoder.h"
#include "layout.h"
#include "screen_writer.h"

#include <string>

namespace penman::console {

class LineEditor {
public:
    LineEditor(std::string& line, Layout& layout, ScreenWriter& writer)
        : line_(line), layout_(layout), writer_(writer) {}

    // Backspace and Left arrow remove the last character, Esc all of them, one at a time; a
    // character is appended and written while the line holds fewer than 255. Other keys
    // change nothing.
    void apply(const Key& key);

private:
    void eraseLast();

    std::string& line_;
    Layout& layout_;
    ScreenWriter& writer_;
};

} // namespace penman::console

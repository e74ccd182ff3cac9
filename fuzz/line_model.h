// The console's own line editor, over its layout model and screen writer, for the key
// fuzzers: after every key it checks that the line never holds more than 255 characters and
// that the cursor column stays within 1..W and is always the one that counting the cells
// gives (the prompt's end plus the characters typed, wrapped after column W), so Backspace
// across the wrap comes back exactly where it should. A check that fails aborts.
#pragma once

#include "key_decoder.h"
#include "layout.h"
#include "line_editor.h"
#include "output_buffer.h"
#include "screen_writer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace penman::fuzzing {

using console::Key;
using console::Layout;
using console::LineEditor;
using console::OutputBuffer;
using console::ScreenWriter;

[[noreturn]] void fail(const char* what, int width, int column, std::size_t lineLength);

// Enter starts the next line behind a prompt, as the programs do; the break key would end the
// program, so the line goes on for the fuzzer's sake. The output is thrown away.
class LineModel {
public:
    LineModel(int width, int column, bool terminal);
    void act(const Key& key);

private:
    void beginLine();
    void check() const;
    static bool discard(std::string_view) { return true; }

    OutputBuffer output_{discard};
    ScreenWriter writer_;
    Layout layout_;
    std::string line_;
    LineEditor editor_;
    bool terminal_;
    int lineStart_;
};

} // namespace penman::fuzzing

// The one console of the process: the layout, the output, the key decoder and the current
// input line. Shared by the files of the console's operations only.
#pragma once

#include "key_decoder.h"
#include "layout.h"
#include "output_buffer.h"
#include "screen_writer.h"
#include "terminal.h"

#include <cstddef>
#include <string>

namespace penman::console {

struct ConsoleState {
    terminal::Streams streams = terminal::probeStreams();
    OutputBuffer output{terminal::writeOutput};
    ScreenWriter writer;
    Layout layout{DEFAULT_WIDTH, 1};
    KeyDecoder decoder;
    std::string line;
    std::size_t readPosition = 0;
    bool inputEnded = false;
    bool inputBegun = false; // bytes have come from the input
    bool cursorHidden = false;
    bool started = false;
    bool ending = false;

    ConsoleState();
};

ConsoleState& consoleState();

// Writes out what is buffered; a closed output ends the program quietly.
void flushOutput();
void setCursorHidden(bool hidden);

} // namespace penman::console

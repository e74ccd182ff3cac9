// Turns what the console does on the screen into output. When the output is not a terminal
// it writes plain text and no control sequence at all (screen_writer.cpp); on a terminal the
// platform's one file that knows its control moves the cursor: screen_sequences.cpp (the
// control sequences of a terminal) or windows/screen_console.cpp (the Windows console's
// functions).
#pragma once

#include "output_buffer.h"

#include <string_view>

namespace penman::console {

class ScreenWriter {
public:
    ScreenWriter(OutputBuffer& output, bool terminal, bool utf8) : output_(output), terminal_(terminal), utf8_(utf8) {}

    bool terminal() const { return terminal_; }

    // One character in the cursor cell; `wrapped` when it stood in the last column, so that
    // the cursor goes on to column 1 of the next line.
    void character(unsigned char code, bool wrapped);
    void newLine();
    // Backspace on the screen: back one cell (across the wrap to column `width` of the line
    // above when `acrossWrap`), a blank there, and the cursor back onto that blank.
    void eraseBack(bool acrossWrap, int width);
    void hideCursor();
    void showCursor();
    void queryCursorPosition();

    // The bytes that show and hide the cursor, for the signal path that gives the terminal
    // back without this object (terminals with control sequences only).
    static std::string_view showCursorBytes();
    static std::string_view hideCursorBytes();

private:
    // The platform's part: only called when the output is a terminal.
    void newLineOnScreen();
    void eraseBackOnScreen(bool acrossWrap, int width);
    void setCursorVisibleOnScreen(bool visible);
    void queryCursorPositionOnScreen();
    // The line end of a transcript written to a file or pipe: the platform's own.
    static std::string_view textLineEnd();

    OutputBuffer& output_;
    bool terminal_;
    bool utf8_;
};

} // namespace penman::console

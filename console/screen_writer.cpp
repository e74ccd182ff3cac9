// The screen's operations, the same on every platform when the output is not a terminal:
// the glyphs and the platform's line end as plain text, and Backspace taking the last
// character back out of the held echo. On a terminal the platform's part does the rest.
#include "screen_writer.h"

#include "glyphs.h"

namespace penman::console {

void ScreenWriter::character(unsigned char code, bool wrapped) {
    output_.append(glyphFor(code, utf8_));
    if (wrapped)
        newLine();
}

void ScreenWriter::newLine() {
    if (terminal_)
        newLineOnScreen();
    else
        output_.append(textLineEnd());
}

void ScreenWriter::eraseBack(bool acrossWrap, int width) {
    if (terminal_) {
        eraseBackOnScreen(acrossWrap, width);
        return;
    }
    // The line end of the wrap first: each of its bytes is one character (CR LF is two).
    if (acrossWrap)
        for (std::size_t i = 0; i < textLineEnd().size(); ++i)
            output_.takeBackCharacter();
    output_.takeBackCharacter();
}

void ScreenWriter::hideCursor() {
    if (terminal_)
        setCursorVisibleOnScreen(false);
}

void ScreenWriter::showCursor() {
    if (terminal_)
        setCursorVisibleOnScreen(true);
}

void ScreenWriter::queryCursorPosition() {
    if (terminal_)
        queryCursorPositionOnScreen();
}

} // namespace penman::console

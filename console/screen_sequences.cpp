// Every control sequence the console sends, and only when the output is a terminal:
//   CR LF          new line (the wrap after the last column is sent as one as well, so the
//                  cursor never waits in the pending-wrap state of the last column)
//   BS             cursor back one column (Backspace within a line)
//   ESC [ A        cursor up one line (Backspace across the wrap)
//   ESC [ n G      cursor to column n of its line (Backspace across the wrap)
//   ESC [ ? 25 l   hide the cursor
//   ESC [ ? 25 h   show the cursor
//   ESC [ 6 n      ask for the cursor position (answered as ESC [ row ; column R)
// No colour is ever set: the terminal's own default colours stand for light grey on black.
// Written to something that is not a terminal, a new line is a plain LF.
#include "screen_writer.h"

#include <string>

namespace penman::console {

namespace {
constexpr std::string_view NEW_LINE_TERMINAL = "\r\n";
constexpr std::string_view NEW_LINE_TEXT = "\n";
constexpr std::string_view BACK_ONE_COLUMN = "\b";
constexpr std::string_view CURSOR_UP = "\x1b[A";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view QUERY_POSITION = "\x1b[6n";

std::string cursorToColumn(int column) { return "\x1b[" + std::to_string(column) + "G"; }
} // namespace

void ScreenWriter::newLineOnScreen() { output_.append(NEW_LINE_TERMINAL); }

std::string_view ScreenWriter::textLineEnd() { return NEW_LINE_TEXT; }

void ScreenWriter::eraseBackOnScreen(bool acrossWrap, int width) {
    if (acrossWrap) {
        output_.append(CURSOR_UP);
        output_.append(cursorToColumn(width));
        output_.append(" ");
        output_.append(cursorToColumn(width)); // also leaves the pending-wrap state of the last column
        return;
    }
    output_.append(BACK_ONE_COLUMN);
    output_.append(" ");
    output_.append(BACK_ONE_COLUMN);
}

void ScreenWriter::setCursorVisibleOnScreen(bool visible) { output_.append(visible ? SHOW_CURSOR : HIDE_CURSOR); }

void ScreenWriter::queryCursorPositionOnScreen() { output_.append(QUERY_POSITION); }

std::string_view ScreenWriter::showCursorBytes() { return SHOW_CURSOR; }
std::string_view ScreenWriter::hideCursorBytes() { return HIDE_CURSOR; }

} // namespace penman::console

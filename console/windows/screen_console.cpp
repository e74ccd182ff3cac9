// The screen of a Windows console, moved by the console's own functions (what the control
// sequences do on a terminal). The console's output mode is set by windows/terminal.cpp:
// processed output (CR, LF and BS act), no automatic wrap at the end of a line, so that the
// cursor stays in the last column after a character there and the console dialogue starts
// the next line itself, as on a terminal. Glyphs go out as UTF-8, written as UTF-16.
// Written to a file or pipe, a new line is the Windows line end CR LF.
#include "screen_writer.h"

#include <windows.h>

namespace penman::console {

namespace {

constexpr std::string_view NEW_LINE = "\r\n";

HANDLE screen() { return GetStdHandle(STD_OUTPUT_HANDLE); }

} // namespace

void ScreenWriter::newLineOnScreen() { output_.append(NEW_LINE); }

std::string_view ScreenWriter::textLineEnd() { return NEW_LINE; }

void ScreenWriter::eraseBackOnScreen(bool acrossWrap, int width) {
    output_.flush(); // the cursor stands where everything written so far left it
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen(), &info))
        return;
    COORD cell = info.dwCursorPosition;
    if (acrossWrap) {
        cell.X = static_cast<SHORT>(info.srWindow.Left + width - 1);
        if (cell.Y > 0)
            --cell.Y;
    } else if (cell.X > 0) {
        --cell.X;
    }
    SetConsoleCursorPosition(screen(), cell);
    output_.append(" ");
    output_.flush();
    SetConsoleCursorPosition(screen(), cell);
}

void ScreenWriter::setCursorVisibleOnScreen(bool visible) {
    output_.flush();
    CONSOLE_CURSOR_INFO cursor;
    if (!GetConsoleCursorInfo(screen(), &cursor))
        return;
    cursor.bVisible = visible ? TRUE : FALSE;
    SetConsoleCursorInfo(screen(), &cursor);
}

// The console tells the cursor's position itself (terminal::Streams::startColumn).
void ScreenWriter::queryCursorPositionOnScreen() {}

} // namespace penman::console

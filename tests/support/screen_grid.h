// ScreenGrid: what a terminal shows after a stream of output bytes, as a grid of cells.
//
// It renders the subset of terminal behaviour the programs use, the way xterm and tmux do:
//   printable text and UTF-8 glyphs (one cell each), with deferred auto-wrap: a character
//     written in the last column leaves the cursor there, and only the next character wraps
//   CR, LF (scrolling at the bottom row; scrolled-off rows are kept as history), BS, TAB
//   ESC [ n A/B/C/D (cursor up/down/right/left), ESC [ n G (column), ESC [ r ; c H (position),
//   ESC [ n J and ESC [ n K (erase), ESC [ ? 25 l / h (cursor hidden / shown),
//   ESC [ 6 n (a cursor-position query: recorded, see takePositionQueries)
//   other CSI sequences (colours and the like) are read and ignored.
//
// Rows and columns are counted from 1, as a terminal counts them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace penman::testing {

class ScreenGrid {
public:
    ScreenGrid(int columns, int rows);

    void feed(std::string_view bytes);

    // One row of the screen, trailing blanks dropped.
    std::string row(int row) const;
    // The screen rows joined by '\n', trailing blanks of each row and trailing empty rows
    // dropped.
    std::string text() const;
    // The rows scrolled off the top followed by the screen rows, in the same form as text():
    // the whole transcript a user could scroll back through.
    std::string transcript() const;

    int cursorRow() const { return cursorRow_ + 1; }
    int cursorColumn() const { return cursorColumn_ + 1; }
    bool cursorVisible() const { return cursorVisible_; }
    // The cursor positions (row, column) at each position query seen since the last call.
    std::vector<std::pair<int, int>> takePositionQueries();

private:
    void put(const std::string& glyph);
    void lineFeed();
    void csi(char finalByte, const std::string& parameters);
    int parameter(const std::string& parameters, std::size_t index, int defaultValue) const;
    void eraseCells(int row, int from, int to);
    void moveTo(int row, int column);

    int columns_;
    int rows_;
    std::vector<std::vector<std::string>> cells_;
    std::vector<std::string> history_;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool pendingWrap_ = false;
    bool cursorVisible_ = true;
    std::vector<std::pair<int, int>> positionQueries_;

    enum class State { Ground, Escape, Csi, Utf8 };
    State state_ = State::Ground;
    std::string sequence_;
    int utf8Remaining_ = 0;
};

} // namespace penman::testing

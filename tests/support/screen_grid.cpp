/*
 * Plays a stream of terminal output into a grid of cells, so that a test can read what would be on
 * the screen. Bytes enter through feed, a state machine that passes finished glyphs to put and
 * finished CSI sequences to csi; these two change the cells, the cursor and the wrap flag. Rows
 * pushed off the top move into the history, which only transcript reads. Cursor indices count from
 * 0 inside and become 1-based where they leave the class.
 */
#include "screen_grid.h"

#include "transcript_text.h"

#include <algorithm>
#include <cstdlib>

namespace penman::testing {

namespace {

// Trimming the joined bytes is sound for multi-byte glyphs too, since a space byte never occurs
// inside a UTF-8 sequence.
std::string trimmedRight(const std::vector<std::string>& cells) {
    std::string text;
    for (const auto& cell : cells)
        text += cell;
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

// Both sizes must be at least 1: put indexes a cell without a check, and std::clamp in moveTo
// needs an upper bound not below 0.
ScreenGrid::ScreenGrid(int columns, int rows)
    : columns_(columns), rows_(rows),
      cells_(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns), " ")) {}

// The state, the collected sequence and the count of missing UTF-8 bytes are members, so a glyph
// or escape sequence may be split between two calls.
void ScreenGrid::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
        case State::Utf8:
            if ((byte & 0xC0) == 0x80) {
                sequence_ += c;
                if (--utf8Remaining_ == 0) {
                    state_ = State::Ground;
                    put(sequence_);
                }
                continue;
            }
            state_ = State::Ground;
            put("?"); // a broken UTF-8 sequence shows as one replacement cell
            // This leaves only the switch, so the byte that broke the sequence is then handled
            // from the ground state: 0xE2 followed by 'A' shows as "?A".
            break;
        case State::Escape:
            if (c == '[') {
                state_ = State::Csi;
                sequence_.clear();
            } else {
                state_ = State::Ground; // two-byte escapes (ESC 7, ESC =, …) change nothing here
            }
            continue;
        case State::Csi:
            // A byte from 0x40 to 0x7E ends the sequence; those before it are its parameters. ESC
            // [ 2;5H thus calls csi('H', "2;5").
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::Ground;
                csi(c, sequence_);
            } else {
                sequence_ += c;
            }
            continue;
        case State::Ground:
            break;
        }
        if (byte >= 0xC0 && byte < 0xF8) {
            state_ = State::Utf8;
            sequence_.assign(1, c);
            // Counts the continuation bytes still to come: 0xC3 waits for one, 0xE2 for two, 0xF0
            // for three.
            utf8Remaining_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
            continue;
        }
        switch (byte) {
        case 0x1B:
            state_ = State::Escape;
            break;
        case '\r':
            cursorColumn_ = 0;
            pendingWrap_ = false;
            break;
        case '\n':
        case 0x0B:
        case 0x0C:
            lineFeed();
            pendingWrap_ = false;
            break;
        case '\b':
            pendingWrap_ = false;
            cursorColumn_ = std::max(0, cursorColumn_ - 1);
            break;
        case '\t':
            pendingWrap_ = false;
            // Tab stops lie at every eighth column: index 3 goes to 8 and 8 to 16, but in 80
            // columns index 79 stays at 79.
            cursorColumn_ = std::min(columns_ - 1, (cursorColumn_ / 8 + 1) * 8);
            break;
        default:
            if (byte >= 0x20 && byte != 0x7F && byte < 0x80)
                put(std::string(1, c));
            else if (byte >= 0x80)
                put("?");
            break; // other control bytes (BEL, …) show nothing
        }
    }
}

void ScreenGrid::put(const std::string& glyph) {
    // The wrap owed by an earlier glyph in the last column happens here. With 80 columns, the 80th
    // glyph leaves the cursor at index 79, and the 81st lands at index 0 of the next row.
    if (pendingWrap_) {
        pendingWrap_ = false;
        cursorColumn_ = 0;
        lineFeed();
    }
    cells_[static_cast<std::size_t>(cursorRow_)][static_cast<std::size_t>(cursorColumn_)] = glyph;
    if (cursorColumn_ == columns_ - 1)
        pendingWrap_ = true;
    else
        ++cursorColumn_;
}

void ScreenGrid::lineFeed() {
    if (cursorRow_ < rows_ - 1) {
        ++cursorRow_;
        return;
    }
    // The top row must be saved before it is erased. One blank row then replaces it, so the grid
    // keeps rows_ rows and the cursor stays at the bottom.
    history_.push_back(trimmedRight(cells_.front()));
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(columns_), " ");
}

// Returns the parameter at a 0-based index; std::atoi stops at the next semicolon. "5;12" gives 12
// at index 1, while a missing, empty or zero parameter gives the default.
int ScreenGrid::parameter(const std::string& parameters, std::size_t index, int defaultValue) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = parameters.find(';', start);
        if (start == std::string::npos)
            return defaultValue;
        ++start;
    }
    const int value = std::atoi(parameters.c_str() + start);
    return value > 0 ? value : defaultValue;
}

void ScreenGrid::moveTo(int row, int column) {
    // Every cursor movement cancels the owed wrap, even when clamping leaves the cursor in place,
    // so the next glyph overwrites the cell under it.
    pendingWrap_ = false;
    cursorRow_ = std::clamp(row, 0, rows_ - 1);
    cursorColumn_ = std::clamp(column, 0, columns_ - 1);
}

void ScreenGrid::eraseCells(int row, int from, int to) {
    for (int column = from; column <= to; ++column)
        cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = " ";
}

void ScreenGrid::csi(char finalByte, const std::string& parameters) {
    if (!parameters.empty() && parameters[0] == '?') {
        if (parameters == "?25" && (finalByte == 'l' || finalByte == 'h'))
            cursorVisible_ = finalByte == 'h';
        return;
    }
    const int n = parameter(parameters, 0, 1);
    switch (finalByte) {
    case 'A':
        moveTo(cursorRow_ - n, cursorColumn_);
        break;
    case 'B':
        moveTo(cursorRow_ + n, cursorColumn_);
        break;
    case 'C':
        moveTo(cursorRow_, cursorColumn_ + n);
        break;
    case 'D':
        moveTo(cursorRow_, cursorColumn_ - n);
        break;
    case 'G':
        moveTo(cursorRow_, n - 1);
        break;
    case 'H':
    case 'f':
        moveTo(n - 1, parameter(parameters, 1, 1) - 1);
        break;
    case 'K': {
        // Read again with default 0, because n turns a missing mode into 1. Mode 0 erases from the
        // cursor to the end of the row, 1 from its start through the cursor, others the whole row.
        const int mode = parameter(parameters, 0, 0);
        eraseCells(cursorRow_, mode == 0 ? cursorColumn_ : 0, mode == 1 ? cursorColumn_ : columns_ - 1);
        break;
    }
    case 'J': {
        const int mode = parameter(parameters, 0, 0);
        // The loop takes the whole rows below the cursor (mode 0), above it (mode 1) or all of
        // them; the cursor's own row is erased in part afterwards. On the bottom row mode 0 leaves
        // the loop empty.
        const int first = mode == 0 ? cursorRow_ + 1 : 0;
        const int last = mode == 1 ? cursorRow_ - 1 : rows_ - 1;
        for (int row = first; row <= last; ++row)
            eraseCells(row, 0, columns_ - 1);
        if (mode == 0)
            eraseCells(cursorRow_, cursorColumn_, columns_ - 1);
        if (mode == 1)
            eraseCells(cursorRow_, 0, cursorColumn_);
        break;
    }
    case 'n':
        if (parameters == "6")
            positionQueries_.emplace_back(cursorRow_ + 1, cursorColumn_ + 1);
        break;
    default:
        break; // SGR and the rest change no cell
    }
}

// A row outside 1 to rows_ throws std::out_of_range; row 0 becomes a huge index in the conversion.
std::string ScreenGrid::row(int row) const { return trimmedRight(cells_.at(static_cast<std::size_t>(row - 1))); }

std::string ScreenGrid::text() const {
    std::string rows;
    for (int r = 1; r <= rows_; ++r)
        rows += row(r) + "\n";
    return screenText(rows);
}

std::string ScreenGrid::transcript() const {
    std::string lines;
    for (const auto& line : history_)
        lines += line + "\n";
    return screenText(lines + text());
}

std::vector<std::pair<int, int>> ScreenGrid::takePositionQueries() { return std::exchange(positionQueries_, {}); }

} // namespace penman::testing

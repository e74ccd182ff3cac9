// The layout model of the console: the screen width W and the cursor column, and the rules
// that move the column (the wrap after column W, the fit rule of print items, the zone
// separator, the step back of Backspace). It knows nothing of terminals; the console asks it
// where things go and writes accordingly.
#pragma once

#include <cstddef>

namespace penman::console {

inline constexpr int DEFAULT_WIDTH = 80;

class Layout {
public:
    // A width below 1 is taken as the default width; the column is kept within 1..W.
    Layout(int width, int column);

    int width() const { return width_; }
    int column() const { return column_; }

    // One character was placed at the cursor. Returns true when it stood in column W, so
    // that the cursor went on to column 1 of the next line.
    bool advance();
    void newLine() { column_ = 1; }
    // The fit rule: an item of `length` characters that would run past column W, and fits on
    // a line of its own, is preceded by a new line.
    bool itemNeedsNewLine(std::size_t length) const;
    // The zone separator: the number of blanks to the next zone, or 0 when the separator
    // starts a new line instead (no further zone fits on this line).
    int zoneBlanks() const;
    // Backspace on the screen: the cursor moves back one cell. Returns true when it went from
    // column 1 back to column W of the line above.
    bool stepBack();

private:
    int width_;
    int column_;
};

} // namespace penman::console

/*
 * Does the arithmetic of a single cursor column kept within 1..W; advance() and stepBack() undo
 * each other, also across the wrap.
 */
#include "layout.h"

#include "console.h"

#include <algorithm>

namespace penman::console {

Layout::Layout(int width, int column)
    : width_(width >= 1 ? width : DEFAULT_WIDTH), column_(std::clamp(column, 1, width_)) {}

bool Layout::advance() {
    if (column_ < width_) {
        ++column_;
        return false;
    }
    column_ = 1;
    return true;
}

bool Layout::itemNeedsNewLine(std::size_t length) const {
    const auto width = static_cast<std::size_t>(width_);
    // With W = 80 and column 71, 10 characters end at 80 and stay; 11 would end at 81 and move
    // down.
    return length <= width && static_cast<std::size_t>(column_) + length - 1 > width;
}

int Layout::zoneBlanks() const {
    const int before = column_ - 1;
    const int nextZoneStart = (before / ZONE_WIDTH + 1) * ZONE_WIDTH;
    if (nextZoneStart + ZONE_WIDTH >= width_)
        return 0;
    return nextZoneStart - before;
}

bool Layout::stepBack() {
    if (column_ > 1) {
        --column_;
        return false;
    }
    column_ = width_;
    return true;
}

} // namespace penman::console

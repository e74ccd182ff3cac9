// The cells of a batch table, each read as a typed line is read (the texts of the results
// are numbers.h's resultText).
#pragma once

#include "extended.h"
#include "missing_codes.h"
#include "numbers.h"
#include "single.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penman::batch {

enum class CellVerdict {
    Number,              // one complete number: `value` is what typing `text` gives
    Empty,               // nothing but blanks
    Missing,             // one of the texts that mean a missing value
    NotANumber,          // no digit, or text after the number
    PointInDecimalComma, // a "." where the decimal mark is the comma (a thousands separator?)
    TooLong,             // longer than a typed line
};

// How the cells of a table are read.
struct CellRules {
    bool decimalComma = false; // "," is the decimal mark, "." is none
    MissingCodes missing;      // the cells that are missing values
};

struct CellReading {
    CellVerdict verdict;
    std::string_view text; // the cell without its surrounding blanks
    Extended value;        // for a Number
};

// The cell's text without the blanks around it, read by the number reader of a typed line.
// Unlike a typed line, the text must be the reader's field alone (nothing after it, not
// even the comma the reader would pass over) with at least one digit of its mantissa.
// A cell that `rules.missing` matches, by its text or its value, is Missing; with a decimal comma the text is read with
// its comma as the point.
CellReading readCell(std::string_view cell, const CellRules& rules = {});

// A cell read straight to the Single that storing readCell's value gives: its text without
// blanks and that Single.
struct StoredCell {
    std::string_view text;
    float single;
};

// The common cell of a table, a plain decimal, read to its stored Single without its
// Extended value (plainDecimalSingle of plain_decimal.h) where that is certain and the
// cell cannot be a missing-value code's value; nothing otherwise, and then readCell reads
// the cell.
// Where it gives a cell, readCell gives a Number of that text whose store is that Single.
std::optional<StoredCell> readStoredCell(std::string_view cell, const CellRules& rules);

} // namespace penman::batch

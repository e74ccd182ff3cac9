// The console dialogue of both programs: prompted number input with line editing, print
// items in 14-column zones, the text form of numbers, the break key, program start and
// end, and the report of a run-time fault.
#pragma once

#include "extended.h"
#include "fault.h"
#include "single.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace penman {

inline constexpr int ZONE_WIDTH = 14;
inline constexpr std::size_t INPUT_LINE_CAPACITY = 255;

// Options of beginInput.
enum InputOption : unsigned {
    INPUT_NO_QUESTION_MARK = 1u << 0, // nothing after the prompt (else "? ")
    INPUT_KEEP_LINE = 1u << 1,        // the cursor stays behind the typed text after Enter
};

// Writes the characters at the cursor, wrapping after column W. No fit rule, no break check.
void writeText(std::string_view text);
// Cursor to column 1 of the next line.
void newLine();
// checkBreak, the fit rule, writeText.
void printText(std::string_view text);
// checkBreak; a value that is not finite is fault 6 at `site` before anything is written;
// otherwise numberText, the fit rule, writeText.
void printNumber(Single value, Location site);
// A value that is not finite cannot be printed: fault 6 at `site` (printNumber's check, also
// made by the batch table for the values the dialogue would print).
void checkPrintable(Single value, Location site);
// The zone separator.
void nextZone();
// Writes the prompt and lets the user type one line.
void beginInput(std::optional<std::string_view> prompt, unsigned options);
// Reads the next numeric field from the current input line. Never fails.
Extended readNumberField();
// Reads the next numeric field of `line` from `readPosition`, which ends behind what was
// consumed. The parser behind readNumberField(), usable on any text.
Extended readNumberField(std::string_view line, std::size_t& readPosition);
// The text form of a Single: seven significant digits, 3 to 14 characters, a leading
// blank or "-", a trailing blank.
std::string numberText(Single value);
// x · 10^n, every step rounded to Extended, with the Extended-nearest powers of ten.
Extended scaleByPowerOfTen(Extended x, int n);
// If a break request is pending: clears it, discards waiting keystrokes, endProgram.
void checkBreak();
// Prepares the run: adopts the screen, hides the cursor, watches the break key, sets
// the arithmetic mode, checks the break request once.
void startProgram();
// Gives the terminal back and exits with status 0.
[[noreturn]] void endProgram();
// Writes the error line ("Error", the code, " at pgm-ctr:", the location) and ends.
[[noreturn]] void reportFault(const RuntimeFault& fault);
// The text of that error line ("Error 5 at pgm-ctr: 11").
std::string faultLineText(const RuntimeFault& fault);

} // namespace penman

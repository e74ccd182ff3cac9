// The console dialogue of both programs: prompted number input with line editing, print
// items in 14-column zones, the break key, program start and end, and the report of a
// run-time fault. The numbers themselves (numbers.h) and the check of a printed value
// (program_day.h) come from the layers below, which know no terminal.
#pragma once

#include "extended.h"
#include "fault.h"
#include "fault_line.h"
#include "numbers.h"
#include "program_day.h"
#include "single.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace penman {

inline constexpr int ZONE_WIDTH = 14;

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
// The zone separator.
void nextZone();
// Writes the prompt and lets the user type one line.
void beginInput(std::optional<std::string_view> prompt, unsigned options);
// Reads the next numeric field from the current input line (readNumberField of numbers.h
// on it). Never fails.
Extended readNumberField();
// If a break request is pending: clears it, discards waiting keystrokes, endProgram.
void checkBreak();
// The end of a dialogue, from wherever it comes (the last result line, the break key, an
// error line, an input that ends at an empty line, a closed output): thrown by endProgram
// once the terminal is given back, it unwinds to runProgram, which returns `status` to main.
struct ProgramEnd {
    int status;
};

// The answers on standard input (a pipe or a file, not a terminal) begin with the byte-order
// mark of UTF-16 or UTF-32: wide text, which read byte by byte would be zeros. Thrown once
// the terminal is given back, before any answer is taken; runProgram says so on standard
// error and ends with status 1.
struct WideTextInput {
    const char* encoding; // "UTF-16" or "UTF-32"
};

// Prepares the run: adopts the screen, hides the cursor, watches the break key, sets
// the arithmetic mode, checks the break request once.
void startProgram();
// Gives the terminal back and ends the dialogue with status 0: throws ProgramEnd.
[[noreturn]] void endProgram();
// Writes the error line (faultLineText) and ends.
[[noreturn]] void reportFault(const RuntimeFault& fault);

} // namespace penman

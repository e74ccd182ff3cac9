// The comparison of the screen drivers' outputs, one set of observations at a time, and
// the judgement of every difference.
//
// The software +, -, *, / and conversions give the x87 unit's bits and events exactly; only
// the three elementary operations (y·log2 x, y·log2(1 + u), 2^a − 1) may differ, by one unit
// in the last Extended place, where the x87 unit does not round correctly. They run only in
// the power calls with a fractional exponent: in Qn (exponent 1.87) and Ea (0.88). So a set
// whose outputs differ is put down to them when, and only when, the first line that
// differs is the trace of Qn or of Ea on both sides, with the two stored Singles next to
// each other (same sign, bits one apart): every value stored before it is the same, so the
// statement had the same operands, and one Extended unit of its power result can move its
// Single result by at most one place. Everything after that line follows from it. Any
// other first difference (another statement, a fault on one side only, a number text of
// the same value, the typed lines) is unexplained.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace soft_screens {

enum class Verdict { Identical, ElementaryLastBit, Unexplained };

struct SetComparison {
    Verdict verdict = Verdict::Identical;
    bool screensDiffer = false;    // a printed line ("= …") differs
    std::size_t firstDifference{}; // the index of the first line that differs
};

// Compares the output lines of one set, from the x87 build and from the software build.
SetComparison compareSet(const std::vector<std::string>& x87, const std::vector<std::string>& soft);

struct RunSummary {
    std::uint64_t sets = 0;
    std::uint64_t identical = 0;
    std::uint64_t elementaryTraceOnly = 0; // put down to the elementary operations; screens the same
    std::uint64_t elementaryScreen = 0;    // put down to them, and a printed digit differs
    std::uint64_t unexplained = 0;
    std::vector<std::string> reports; // the sets that differ, both outputs (the first few of each kind)
};

// Runs the two driver commands, compares their outputs set by set, and writes a report of
// every differing set (up to `reportLimit` of each kind) into the summary.
RunSummary compareRuns(const std::string& x87Command, const std::string& softCommand, std::size_t reportLimit);

} // namespace soft_screens

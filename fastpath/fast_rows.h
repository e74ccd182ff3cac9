// The fast path over a block of days: the stored Singles of the five observations in, the
// results of the statement chain and, per row, whether every one of them is proven to be
// the Single the exact path stores. A row that is not proven has unspecified results and
// must be run by the exact path (program/program_days.h does that).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace penman::fastpath {

// How much the decision demands: the proven one, or (only for the identity tool's proof
// that its comparison can fail) none at all: margin and bound taken as 0.
struct DecisionRule {
    bool withoutMargin = false;
};

inline constexpr std::size_t OBSERVATION_COLUMNS = 5; // Qs, Ta, the humidity, vp, p
inline constexpr std::size_t MOST_RESULT_COLUMNS = 9;

struct FastBlock {
    std::size_t rows = 0;
    // Each column `rows` long, contiguous: the stored Singles (finite) of the day's
    // observations.
    std::array<const float*, OBSERVATION_COLUMNS> observations{};
    // One column per result of the program, in the order of its result lines.
    std::array<float*, MOST_RESULT_COLUMNS> results{};
    std::uint8_t* proven = nullptr; // 1 where the row's results are all proven, else 0
};

// A program's chain over a block.
using FastChain = void (*)(const FastBlock& block, const DecisionRule& rule);

void dewPointRows(const FastBlock& block, const DecisionRule& rule);
void wetBulbRows(const FastBlock& block, const DecisionRule& rule);

// The lanes the fast path runs on here: "AVX2 (Highway)", "scalar" and the like.
const char* fastPathTarget();

} // namespace penman::fastpath

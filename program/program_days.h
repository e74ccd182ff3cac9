// Many days of a program at once, with results and outcomes exactly those of runDay for
// every row: the observations stored as the dialogue stores them, the program's fast chain
// over each block of rows, and runDay for every row the fast chain cannot prove (and for
// every row with a missing or unstorable observation, whose outcome only runDay gives).
#pragma once

#include "exact_only.h"
#include "fast_rows.h"
#include "program_day.h"
#include "program_description.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace penman {

// Rows in one call of the fast chain: its columns stay in the first-level cache.
inline constexpr std::size_t FAST_BLOCK_ROWS = 256;

// The Single a typed value is stored as, when its store is certainly plain: a finite
// value that rounds to a normal Single or is zero. The conversion rounds to nearest, ties
// to even, as the store does (the caller runs in the default rounding mode). Anything else
// (missing, beyond the Single range, or in the subnormal range) is left to runDay.
inline bool plainStore(double value, float& stored) {
    constexpr double LARGEST_SINGLE = 0x1.fffffep127;
    constexpr float SMALLEST_NORMAL_SINGLE = 0x1p-126f;
    if (!(std::fabs(value) <= LARGEST_SINGLE))
        return false; // NaN (missing), infinite, or beyond the largest Single
    stored = static_cast<float>(value);
    return value == 0.0 || std::fabs(stored) >= SMALLEST_NORMAL_SINGLE;
}

// Runs rows [first, end). `rows.value(row, k)` gives observation k of a row as a double
// (a float widens exactly; NaN for a missing value); `rows.source(row)` the Source of the
// same row for runDay. `done(row, outcome)` receives every row's outcome once, in order
// (the outcome lives only for that call). The caller runs in the default rounding mode of
// double (the C interface's ArithmeticScope sets it), which the fast chain needs.
template <class Rows, class Done>
void runDays(const ProgramDescription& program, const Rows& rows, std::size_t first, std::size_t end, Done&& done) {
    const bool fast = program.fastChain != nullptr && !exactOnly();
    std::array<std::array<float, FAST_BLOCK_ROWS>, DAY_OBSERVATIONS> in;
    std::array<std::array<float, FAST_BLOCK_ROWS>, MOST_RESULTS> out;
    std::array<std::uint8_t, FAST_BLOCK_ROWS> proven;
    std::array<bool, FAST_BLOCK_ROWS> stored;
    const std::size_t resultCount = program.resultLines.size();
    DayOutcome provenDay;
    for (std::size_t blockFirst = first; blockFirst < end; blockFirst += FAST_BLOCK_ROWS) {
        const std::size_t count = std::min(FAST_BLOCK_ROWS, end - blockFirst);
        proven.fill(0);
        if (fast) {
            // Column by column: each column's reading is the same for all its rows.
            stored.fill(true);
            for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k) {
                for (std::size_t i = 0; i < count; ++i) {
                    float single = 1.0f; // a harmless value where the row is left to runDay
                    stored[i] = plainStore(rows.value(blockFirst + i, static_cast<int>(k)), single) && stored[i];
                    in[k][i] = single;
                }
            }
            fastpath::FastBlock block;
            block.rows = count;
            for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k)
                block.observations[k] = in[k].data();
            for (std::size_t r = 0; r < MOST_RESULTS; ++r)
                block.results[r] = out[r].data();
            block.proven = proven.data();
            program.fastChain(block, fastpath::DecisionRule{});
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t row = blockFirst + i;
            if (fast && stored[i] && proven[i] != 0) {
                // One outcome for every proven row: Computed, its observations and results.
                provenDay.observations = {Single::fromFloat(in[0][i]), Single::fromFloat(in[1][i]),
                                          Single::fromFloat(in[2][i]), Single::fromFloat(in[3][i]),
                                          Single::fromFloat(in[4][i])};
                for (std::size_t r = 0; r < resultCount; ++r)
                    provenDay.results[r] = Single::fromFloat(out[r][i]);
                done(row, static_cast<const DayOutcome&>(provenDay));
            } else {
                auto source = rows.source(row);
                done(row, runDay(program, source));
            }
        }
    }
}

} // namespace penman

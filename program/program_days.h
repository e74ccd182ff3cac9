// Many days of a program at once, with results and outcomes exactly those of runDay for
// every row: the observations stored as the dialogue stores them, the program's fast chain
// over each block of rows, and runDay for every row the fast chain cannot prove (and for
// every row with a missing or unstorable observation, whose outcome only runDay gives).
#pragma once

#include "exact_only.h"
#include "fast_rows.h"
#include "plain_store.h"
#include "program_day.h"
#include "program_description.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace penman {

// Rows in one call of the fast chain: its columns stay in the first-level cache.
inline constexpr std::size_t FAST_BLOCK_ROWS = 256;

// Observation k of rows [first, first + count) as rows.value gives them, into `out`: through
// rows.values where the rows can read a block of a column at once (the C interface's
// columns, whose type and stride are then looked at once, not for every value).
template <class Rows> void readColumn(const Rows& rows, int k, std::size_t first, std::size_t count, double* out) {
    if constexpr (requires { rows.values(k, first, count, out); }) {
        rows.values(k, first, count, out);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = rows.value(first + i, k);
    }
}

// One block of rows through the fast chain: the stored observations, the results, and
// whether each row's results are proven (all its observations plainly stored, and every
// statement proven by the chain).
struct FastRowsBlock {
    std::array<std::array<float, FAST_BLOCK_ROWS>, DAY_OBSERVATIONS> in;
    std::array<std::array<float, FAST_BLOCK_ROWS>, MOST_RESULTS> out;
    std::array<std::uint8_t, FAST_BLOCK_ROWS> proven;
};

// Whether runDays and runFastBlock use the program's fast chain (not with the switch to the
// exact path).
inline bool usesFastChain(const ProgramDescription& program) { return program.fastChain != nullptr && !exactOnly(); }

// Rows [blockFirst, blockFirst + count) (count <= FAST_BLOCK_ROWS) through the program's
// fast chain, as runDays takes them; `fast` is usesFastChain(program) (without it no row
// is proven). The caller computes the rows not proven by runDay.
template <class Rows>
void runFastBlock(const ProgramDescription& program, bool fast, const Rows& rows, std::size_t blockFirst,
                  std::size_t count, FastRowsBlock& block) {
    block.proven.fill(0);
    if (!fast)
        return;
    // Column by column: each column's reading is the same for all its rows.
    std::array<std::uint8_t, FAST_BLOCK_ROWS> stored;
    std::array<double, FAST_BLOCK_ROWS> typed;
    stored.fill(1);
    for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k) {
        readColumn(rows, static_cast<int>(k), blockFirst, count, typed.data());
        // A row left to runDay keeps the harmless value 1 in the chain.
        fastpath::plainStores(typed.data(), count, block.in[k].data(), stored.data());
    }
    fastpath::FastBlock chain;
    chain.rows = count;
    for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k)
        chain.observations[k] = block.in[k].data();
    for (std::size_t r = 0; r < MOST_RESULTS; ++r)
        chain.results[r] = block.out[r].data();
    chain.proven = block.proven.data();
    program.fastChain(chain, fastpath::DecisionRule{});
    for (std::size_t i = 0; i < count; ++i)
        block.proven[i] = static_cast<std::uint8_t>(stored[i] & static_cast<std::uint8_t>(block.proven[i] != 0));
}

// Runs rows [first, end). `rows.value(row, k)` gives observation k of a row as a double
// (a float widens exactly; NaN for a missing value); `rows.source(row)` the Source of the
// same row for runDay. `done(row, outcome)` receives every row's outcome once, in order
// (the outcome lives only for that call). The caller runs in the default rounding mode of
// double (the C interface's ArithmeticScope sets it), which the fast chain needs.
template <class Rows, class Done>
void runDays(const ProgramDescription& program, const Rows& rows, std::size_t first, std::size_t end, Done&& done) {
    const bool fast = usesFastChain(program);
    FastRowsBlock block;
    const std::size_t resultCount = program.resultLines.size();
    DayOutcome provenDay;
    for (std::size_t blockFirst = first; blockFirst < end; blockFirst += FAST_BLOCK_ROWS) {
        const std::size_t count = std::min(FAST_BLOCK_ROWS, end - blockFirst);
        runFastBlock(program, fast, rows, blockFirst, count, block);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t row = blockFirst + i;
            if (block.proven[i] != 0) {
                // One outcome for every proven row: Computed, its observations and results.
                provenDay.observations = {Single::fromFloat(block.in[0][i]), Single::fromFloat(block.in[1][i]),
                                          Single::fromFloat(block.in[2][i]), Single::fromFloat(block.in[3][i]),
                                          Single::fromFloat(block.in[4][i])};
                for (std::size_t r = 0; r < resultCount; ++r)
                    provenDay.results[r] = Single::fromFloat(block.out[r][i]);
                done(row, static_cast<const DayOutcome&>(provenDay));
            } else {
                auto source = rows.source(row);
                done(row, runDay(program, source));
            }
        }
    }
}

} // namespace penman

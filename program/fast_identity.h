// The fast path held against the exact path, row by row: for the identity tool (bench/)
// and the tests (tests/fastpath/). Every row the fast chain proves must have the outcome
// Computed in runDay with the same results, bit for bit.
#pragma once

#include "extended.h"
#include "fast_rows.h"
#include "program_day.h"
#include "program_description.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace penman {

struct IdentityCounts {
    std::uint64_t rows = 0;
    std::uint64_t exactPath = 0;   // rows the fast chain left to the exact path
    std::uint64_t differences = 0; // proven rows whose results differ from runDay's
    IdentityCounts& operator+=(const IdentityCounts& other) {
        rows += other.rows;
        exactPath += other.exactPath;
        differences += other.differences;
        return *this;
    }
};

// A day's stored observations as runDay's Source.
struct StoredDay {
    std::array<float, DAY_OBSERVATIONS> values;
    std::optional<Extended> read(int k) const {
        return Extended(Single::fromFloat(values[static_cast<std::size_t>(k)]));
    }
};

// Runs `days` through `chain` (the program's fast chain unless another is given) under
// `rule` and through runDay; `differing`, when given, receives the index of every proven
// row that differs. Needs the arithmetic mode set.
inline IdentityCounts compareWithExactPath(const ProgramDescription& program,
                                           std::span<const std::array<float, DAY_OBSERVATIONS>> days,
                                           const fastpath::DecisionRule& rule,
                                           std::vector<std::size_t>* differing = nullptr,
                                           fastpath::FastChain chain = nullptr) {
    const std::size_t rows = days.size();
    std::array<std::vector<float>, DAY_OBSERVATIONS> in;
    std::array<std::vector<float>, MOST_RESULTS> out;
    std::vector<std::uint8_t> proven(rows);
    fastpath::FastBlock block;
    block.rows = rows;
    for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k) {
        in[k].resize(rows);
        for (std::size_t i = 0; i < rows; ++i)
            in[k][i] = days[i][k];
        block.observations[k] = in[k].data();
    }
    for (std::size_t r = 0; r < MOST_RESULTS; ++r) {
        out[r].resize(rows);
        block.results[r] = out[r].data();
    }
    block.proven = proven.data();
    (chain != nullptr ? chain : program.fastChain)(block, rule);

    IdentityCounts counts;
    counts.rows = rows;
    for (std::size_t i = 0; i < rows; ++i) {
        if (proven[i] == 0) {
            ++counts.exactPath;
            continue;
        }
        const StoredDay source{days[i]};
        const DayOutcome day = runDay(program, source);
        bool same = day.end == DayEnd::Computed;
        for (std::size_t r = 0; same && r < program.resultLines.size(); ++r)
            same = day.results[r] == Single::fromFloat(out[r][i]);
        if (!same) {
            ++counts.differences;
            if (differing != nullptr)
                differing->push_back(i);
        }
    }
    return counts;
}

} // namespace penman

// The progress line of a long run on a terminal's standard error: rows done (and the
// share of the file, when its size is known), shown once the run has lasted a second,
// updated a few times a second, erased at the end. The line is never wider than the
// terminal: it is cut to the width the terminal tells each time it is shown (80 columns
// when it tells none), so it never wraps.
#pragma once

#include "table_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

namespace penman::batch {

class ProgressLine final : public ProgressListener {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // `columns`: a fixed width, or nothing to ask the terminal; `now`: the time, the
    // steady clock's unless a test passes its own.
    ProgressLine(const char* programName, std::FILE* terminal, std::optional<std::uint64_t> inputSize,
                 std::optional<int> columns = std::nullopt, Clock now = std::chrono::steady_clock::now);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void rowsDone(std::uint64_t rows, std::uint64_t bytesRead) override;
    // Erases the line, if one is shown.
    void erase();

private:
    // The most characters a line may hold: one less than the terminal's width, so that
    // the cursor never stands past the last column.
    int mostCharacters() const;
    const char* programName_;
    std::FILE* terminal_;
    std::optional<std::uint64_t> inputSize_;
    std::optional<int> columns_;
    Clock now_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_;
    int shownLength_ = 0;
};

} // namespace penman::batch

// The progress line of a long run on a terminal's standard error: rows done (and the
// share of the file, when its size is known), shown once the run has lasted a second,
// updated a few times a second, erased at the end.
#pragma once

#include "table_run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace penman::batch {

class ProgressLine final : public ProgressListener {
public:
    ProgressLine(const char* programName, std::FILE* terminal, std::optional<std::uint64_t> inputSize);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void rowsDone(std::uint64_t rows, std::uint64_t bytesRead) override;
    // Erases the line, if one is shown.
    void erase();

private:
    const char* programName_;
    std::FILE* terminal_;
    std::optional<std::uint64_t> inputSize_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_;
    int shownLength_ = 0;
};

} // namespace penman::batch

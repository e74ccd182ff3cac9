// Deadline: the end of a bounded wait, and the milliseconds left until it.
#pragma once

#include <chrono>

namespace penman::testing {

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout) : end_(std::chrono::steady_clock::now() + timeout) {}

    // The whole milliseconds left, 0 once the deadline has passed.
    int remainingMs() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }
    bool passed() const { return remainingMs() == 0; }

private:
    std::chrono::steady_clock::time_point end_;
};

} // namespace penman::testing

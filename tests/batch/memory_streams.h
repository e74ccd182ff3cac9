// Byte sources and sinks over memory for the in-process batch tests: a source that hands
// out its bytes a few at a time (so that records cross the reader's refills), and a sink
// that collects, or fails after a given number of bytes.
#pragma once

#include "byte_streams.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace penman::batch::testing {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes, std::size_t piece = 1 << 20) : bytes_(std::move(bytes)), piece_(piece) {}
    std::size_t read(char* into, std::size_t most) override {
        const std::size_t count = std::min({most, piece_, bytes_.size() - position_});
        std::memcpy(into, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t position_ = 0;
};

class MemorySink final : public ByteSink {
public:
    explicit MemorySink(std::size_t capacity = std::string::npos) : capacity_(capacity) {}
    bool write(const char* bytes, std::size_t count) override {
        if (written.size() + count > capacity_)
            return false;
        written.append(bytes, count);
        return true;
    }
    std::string written;

private:
    std::size_t capacity_;
};

} // namespace penman::batch::testing

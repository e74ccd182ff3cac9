// The console's output, gathered in memory and written out in one go before each key wait
// and at the end. While an input line is being typed to something that is not a terminal,
// its echo is held back, so that Backspace can take characters back out of the transcript
// instead of sending control codes to a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace penman::console {

class OutputBuffer {
public:
    // `write` sends bytes on, returning false when the output is gone (a closed pipe).
    using WriteFunction = bool (*)(std::string_view bytes);
    explicit OutputBuffer(WriteFunction write) : write_(write) {}

    void append(std::string_view bytes);
    // From now on the bytes appended may be taken back; flush() keeps them.
    void hold();
    // The held bytes become ordinary output again.
    void release();
    // Takes back the last character (one UTF-8 sequence) appended since hold(); false when
    // nothing held is left.
    bool takeBackCharacter();
    // Writes everything not held. Returns false once the output is gone; from then on the
    // buffer drops what it is given.
    bool flush();
    bool closed() const { return closed_; }

private:
    WriteFunction write_;
    std::string pending_;
    std::size_t heldFrom_ = std::string::npos;
    bool closed_ = false;
};

} // namespace penman::console

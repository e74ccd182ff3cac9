// The key stream of input lines: arbitrary bytes as keystrokes through the console's key
// decoder (from a terminal, with the time-outs running out wherever the fuzzer says, or from
// a stream), acted on by the keys of line editing over the console's layout model, at any
// width and any starting column.
//
// Checked after every key: the line never holds more than 255 characters; the cursor
// column stays within 1..W and is always the one that counting the cells gives (the prompt's
// end plus the characters typed, wrapped after column W), so Backspace across the wrap
// comes back exactly where it should. At the end no escape sequence is left open, and the
// decoder never made more keys than it was given bytes.
#include "console.h"
#include "key_decoder.h"
#include "layout.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using penman::console::Key;
using penman::console::KeyDecoder;
using penman::console::KeyKind;
using penman::console::KeySource;
using penman::console::Layout;

// The length of the first prompt, written before each line after the first.
constexpr int PROMPT_LENGTH = 34;

[[noreturn]] void fail(const char* what, int width, int column, std::size_t lineLength) {
    std::fprintf(stderr, "%s: width %d column %d line length %zu\n", what, width, column, lineLength);
    std::abort();
}

class LineModel {
public:
    LineModel(int width, int column) : layout_(width, column), lineStart_(layout_.column()) {}

    void act(const Key& key) {
        switch (key.kind) {
        case KeyKind::Enter:
            // The next input line: a new line and the prompt.
            line_.clear();
            layout_.newLine();
            for (int i = 0; i < PROMPT_LENGTH; ++i)
                layout_.advance();
            lineStart_ = layout_.column();
            break;
        case KeyKind::Backspace:
        case KeyKind::Left:
            eraseLast();
            break;
        case KeyKind::Escape:
            while (!line_.empty())
                eraseLast();
            break;
        case KeyKind::Break:
            break; // the program would end here; the line goes on for the fuzzer's sake
        case KeyKind::Character:
            if (line_.size() < penman::INPUT_LINE_CAPACITY) {
                line_.push_back(static_cast<char>(key.character));
                layout_.advance();
            }
            break;
        }
        check();
    }

private:
    void eraseLast() {
        if (line_.empty())
            return;
        line_.pop_back();
        layout_.stepBack();
    }

    void check() const {
        const int width = layout_.width();
        const int column = layout_.column();
        if (line_.size() > penman::INPUT_LINE_CAPACITY)
            fail("line longer than 255", width, column, line_.size());
        if (column < 1 || column > width)
            fail("column outside 1..W", width, column, line_.size());
        const long cells = static_cast<long>(lineStart_ - 1) + static_cast<long>(line_.size());
        if (column != static_cast<int>(cells % width) + 1)
            fail("column differs from the counted cells", width, column, line_.size());
    }

    Layout layout_;
    int lineStart_;
    std::string line_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int width = provider.ConsumeIntegralInRange<int>(1, 400);
    const int startColumn = provider.ConsumeIntegralInRange<int>(-2, width + 2);
    const KeySource source = provider.ConsumeBool() ? KeySource::Terminal : KeySource::Stream;
    const bool expectPosition = provider.ConsumeBool();
    const auto expiries = provider.ConsumeIntegral<std::uint64_t>();
    const std::vector<std::uint8_t> bytes = provider.ConsumeRemainingBytes<std::uint8_t>();

    KeyDecoder decoder(source);
    decoder.expectPositionReport(expectPosition);
    LineModel model(width, startColumn);
    std::size_t keys = 0;
    auto drain = [&] {
        while (const auto key = decoder.next()) {
            ++keys;
            model.act(*key);
        }
        decoder.takePositionReport();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        decoder.feed(bytes[i]);
        // The wait for the next byte runs out where the fuzzer says, while a sequence is open.
        if (decoder.timeoutMs() && ((expiries >> (i % 64)) & 1u))
            decoder.expire();
        drain();
    }
    decoder.expire(); // the end of input
    drain();
    if (decoder.timeoutMs())
        fail("an escape sequence left open at the end", width, 0, 0);
    if (keys > bytes.size())
        fail("more keys than bytes", width, static_cast<int>(keys), bytes.size());
    return 0;
}

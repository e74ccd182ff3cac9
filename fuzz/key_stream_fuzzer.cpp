// The key stream of input lines: arbitrary bytes as keystrokes through the console's key
// decoder (from a terminal, with the time-outs running out wherever the fuzzer says, or from
// a stream), acted on by the console's line editor over its layout model and screen writer,
// at any width and any starting column.
//
// Checked after every key: the line never holds more than 255 characters; the cursor
// column stays within 1..W and is always the one that counting the cells gives (the prompt's
// end plus the characters typed, wrapped after column W), so Backspace across the wrap
// comes back exactly where it should. At the end no escape sequence is left open, and the
// decoder never made more keys than it was given bytes.
#include "console.h"
#include "key_decoder.h"
#include "layout.h"
#include "line_editor.h"
#include "output_buffer.h"
#include "screen_writer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using penman::console::Key;
using penman::console::KeyDecoder;
using penman::console::KeyKind;
using penman::console::KeySource;
using penman::console::Layout;
using penman::console::LineEditor;
using penman::console::OutputBuffer;
using penman::console::ScreenWriter;

// The length of the first prompt, written before each line after the first.
constexpr int PROMPT_LENGTH = 34;

[[noreturn]] void fail(const char* what, int width, int column, std::size_t lineLength) {
    std::fprintf(stderr, "%s: width %d column %d line length %zu\n", what, width, column, lineLength);
    std::abort();
}

// The console's own line editor, over its layout model and screen writer, with the output
// thrown away; Enter starts the next line behind a prompt, as the programs do.
class LineModel {
public:
    LineModel(int width, int column, bool terminal)
        : writer_(output_, terminal, false), layout_(width, column), editor_(line_, layout_, writer_),
          terminal_(terminal), lineStart_(layout_.column()) {
        beginLine();
    }

    void act(const Key& key) {
        if (key.kind == KeyKind::Enter) {
            output_.release();
            writer_.newLine();
            layout_.newLine();
            line_.clear();
            for (int i = 0; i < PROMPT_LENGTH; ++i)
                writer_.character(' ', layout_.advance());
            lineStart_ = layout_.column();
            beginLine();
        } else {
            // The break key would end the program; the line goes on for the fuzzer's sake.
            editor_.apply(key);
        }
        output_.flush();
        check();
    }

private:
    void beginLine() {
        if (!terminal_)
            output_.hold(); // as beginInput does when the output is not a terminal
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

    static bool discard(std::string_view) { return true; }

    OutputBuffer output_{discard};
    ScreenWriter writer_;
    Layout layout_;
    std::string line_;
    LineEditor editor_;
    bool terminal_;
    int lineStart_;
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
    LineModel model(width, startColumn, source == KeySource::Terminal);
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

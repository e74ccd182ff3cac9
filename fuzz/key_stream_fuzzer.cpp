// The key stream of input lines: arbitrary bytes as keystrokes through the console's key
// decoder (from a terminal, with the time-outs running out wherever the fuzzer says, or from
// a stream), acted on by the console's line editor over its layout model and screen writer,
// at any width and any starting column.
//
// Checked after every key: what LineModel checks. At the end no escape sequence is left
// open, and the decoder never made more keys than it was given bytes.
#include "key_decoder.h"
#include "line_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

using penman::console::KeyDecoder;
using penman::console::KeySource;
using penman::fuzzing::fail;
using penman::fuzzing::LineModel;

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

// Arbitrary bytes as a batch table through the whole table run of either program (the
// first byte chooses): it never crashes, and when the header names the columns, the output
// has one row per input row and every output row the header's fields, the result columns
// and the error column. The output is split again by a plain RFC 4180 record counter of
// its own, so that the writer's quoting is checked too.
#include "dewpoint_program.h"
#include "extended.h"
#include "table_reader.h"
#include "table_run.h"
#include "table_writer.h"
#include "wetbulb_program.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace penman;
using namespace penman::batch;

class BytesSource final : public ByteSource {
public:
    BytesSource(const char* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t read(char* into, std::size_t most) override {
        // Small pieces, so that records cross the reader's refills.
        std::size_t count = size_ - position_;
        if (count > most)
            count = most;
        if (count > 61)
            count = 61;
        std::memcpy(into, data_ + position_, count);
        position_ += count;
        return count;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class StringSink final : public ByteSink {
public:
    bool write(const char* bytes, std::size_t count) override {
        text.append(bytes, count);
        return true;
    }
    std::string text;
};

// The field count of each record of well-formed output (rows end with LF, quotes only
// around whole fields).
std::vector<std::size_t> fieldCounts(const std::string& text, char delimiter) {
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            ++fields;
        } else if (c == '\n') {
            counts.push_back(fields);
            fields = 1;
        }
    }
    if (quoted || (!text.empty() && text.back() != '\n')) {
        std::fprintf(stderr, "the output does not end with a closed row\n");
        std::abort();
    }
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const ProgramDescription& program = (data[0] & 1) ? wetbulb::WET_BULB_PROGRAM : dewpoint::DEW_POINT_PROGRAM;
    const char* table = reinterpret_cast<const char*>(data + 1);
    const std::size_t tableSize = size - 1;

    // The input's records, counted by a second reader over the same bytes: the table run
    // must neither drop a record nor add one.
    BytesSource countingSource(table, tableSize);
    TableReader counter(countingSource);
    counter.detectDelimiter();
    Record record;
    std::size_t inputRecords = 0;
    std::size_t headerFields = 0;
    while (counter.next(record)) {
        if (inputRecords++ == 0)
            headerFields = record.fields.size();
    }

    BytesSource source(table, tableSize);
    StringSink sink;
    TableReader reader(source);
    const char delimiter = reader.detectDelimiter();
    TableWriter writer(sink, delimiter);
    const TableOutcome outcome =
        runTable(program, reader, writer, {.form = (data[0] & 2) ? NumberForm::Shortest : NumberForm::Dialogue, .cells = {}});
    if (outcome.end != TableOutcome::End::Done) {
        if (outcome.end != TableOutcome::End::HeaderError || !sink.text.empty()) {
            std::fprintf(stderr, "a header error wrote output, or another end\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<std::size_t> counts = fieldCounts(sink.text, delimiter);
    if (counts.size() != inputRecords || outcome.rows + 1 != inputRecords) {
        std::fprintf(stderr, "%zu input records, %zu output rows\n", inputRecords, counts.size());
        std::abort();
    }
    const std::size_t width = headerFields + program.resultLines.size() + 1;
    for (const std::size_t count : counts) {
        if (count != width) {
            std::fprintf(stderr, "an output row of %zu fields, not %zu\n", count, width);
            std::abort();
        }
    }
    return 0;
}

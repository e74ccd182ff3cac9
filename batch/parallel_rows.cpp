// The rows of a table on many threads. The reading thread copies the records of a block
// (up to BLOCK_ROWS rows or BLOCK_BYTES bytes of record text) out of the reader's buffer;
// the blocks of one round, one per thread, are computed side by side into text of their
// own while the round before is written (in order) and the round after is read. Each row goes through
// the same writeRow as on one thread, so the output is the same bytes; at most two rounds
// are held, so memory stays bounded whatever the length of the table.
#include "table_run.h"

#include "extended.h"

#include <future>
#include <string>
#include <vector>

namespace penman::batch {

namespace {

constexpr std::size_t BLOCK_ROWS = 8192;
constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;

// A record copied out of the reader's buffer: its text and fields as places in the
// block's bytes.
struct CopiedRecord {
    std::size_t begin = 0; // of the record's bytes in the block
    std::size_t length = 0;
    std::vector<std::pair<std::size_t, std::size_t>> fields; // offset from `begin`, length
    std::size_t fieldCount = 0;
    bool plain = false;
    bool tooLong = false;
    std::uint64_t line = 0;
    Record::OpenQuote openQuote = Record::OpenQuote::None;
    std::uint64_t openQuoteLine = 0;
    std::uint64_t openQuoteLines = 0;
};

struct Block {
    std::string bytes;
    std::vector<CopiedRecord> records;
    std::size_t rows = 0;
    StringSink output;
    std::optional<RunSummary> summary;
};

// Copies the next records of `reader` into `block`; false when there were none.
bool readBlock(TableReader& reader, Block& block) {
    block.bytes.clear();
    block.rows = 0;
    Record record;
    while (block.rows < BLOCK_ROWS && block.bytes.size() < BLOCK_BYTES && reader.next(record)) {
        if (block.records.size() == block.rows)
            block.records.emplace_back();
        CopiedRecord& copy = block.records[block.rows++];
        // The text and the fields (unquoted in place) all lie within the record's bytes.
        const char* first = record.text.data();
        copy.begin = block.bytes.size();
        copy.length = record.text.size();
        if (copy.length > 0)
            block.bytes.append(first, copy.length);
        copy.fields.clear();
        for (const std::string_view field : record.fields)
            copy.fields.emplace_back(field.empty() ? 0 : static_cast<std::size_t>(field.data() - first), field.size());
        copy.fieldCount = record.fieldCount;
        copy.plain = record.plain;
        copy.tooLong = record.tooLong;
        copy.line = record.line;
        copy.openQuote = record.openQuote;
        copy.openQuoteLine = record.openQuoteLine;
        copy.openQuoteLines = record.openQuoteLines;
    }
    return block.rows > 0;
}

// Computes the rows of `block` into its own output, on the calling thread.
void computeBlock(const ProgramDescription& program, const RowLayout& layout, const TableOptions& options,
                  char delimiter, Block& block) {
    setArithmeticMode(); // the mode is each thread's own
    block.output.text.clear();
    block.summary.emplace(program, delimiter, options.cells);
    TableWriter writer(block.output, delimiter);
    Record record;
    for (std::size_t r = 0; r < block.rows; ++r) {
        const CopiedRecord& copy = block.records[r];
        const char* base = block.bytes.data() + copy.begin;
        record.text = std::string_view(base, copy.length);
        record.fields.clear();
        for (const auto& [offset, length] : copy.fields)
            record.fields.emplace_back(base + offset, length);
        record.fieldCount = copy.fieldCount;
        record.plain = copy.plain;
        record.tooLong = copy.tooLong;
        record.line = copy.line;
        record.openQuote = copy.openQuote;
        record.openQuoteLine = copy.openQuoteLine;
        record.openQuoteLines = copy.openQuoteLines;
        writeRow(program, record, layout.columns, layout.headerFields, options, writer, *block.summary);
    }
    writer.flush();
    restoreArithmeticMode();
}

} // namespace

void runRowsOnCores(const ProgramDescription& program, TableReader& reader, TableWriter& writer,
                    const RowLayout& layout, const TableOptions& options, unsigned jobs, ProgressListener* progress,
                    TableOutcome& outcome) {
    std::vector<Block> rounds[2] = {std::vector<Block>(jobs), std::vector<Block>(jobs)};
    const auto readRound = [&](std::vector<Block>& round) {
        std::size_t filled = 0;
        while (filled < round.size() && readBlock(reader, round[filled]))
            ++filled;
        return filled; // the blocks behind `filled` are not looked at
    };
    const auto startRound = [&](std::vector<Block>& round, std::size_t filled) {
        std::vector<std::future<void>> running;
        for (std::size_t i = 0; i < filled; ++i)
            running.push_back(std::async(std::launch::async, computeBlock, std::cref(program), std::cref(layout),
                                         std::cref(options), writer.delimiter(), std::ref(round[i])));
        return running;
    };

    // Round after round: while one computes, the one before it is written and the one after
    // it read.
    std::size_t filled[2] = {readRound(rounds[0]), 0};
    std::vector<std::future<void>> running[2];
    running[0] = startRound(rounds[0], filled[0]);
    filled[1] = readRound(rounds[1]);
    for (int current = 0; filled[current] > 0; current = 1 - current) {
        for (std::future<void>& block : running[current])
            block.get();
        const int next = 1 - current;
        running[next] = startRound(rounds[next], filled[next]);
        for (std::size_t i = 0; i < filled[current]; ++i) {
            Block& block = rounds[current][i];
            writer.rowTail(block.output.text);
            outcome.summary->add(*block.summary);
            outcome.rows += block.rows;
            if (writer.failed()) {
                for (std::future<void>& other : running[next])
                    other.get();
                outcome.end = TableOutcome::End::WriteError;
                return;
            }
            if (progress != nullptr)
                progress->rowsDone(outcome.rows, reader.bytesConsumed());
        }
        filled[current] = readRound(rounds[current]);
    }
    if (!writer.flush())
        outcome.end = TableOutcome::End::WriteError;
}

} // namespace penman::batch

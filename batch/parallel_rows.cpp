// The rows of a table on many threads. The calling thread reads: it takes the records in
// blocks of about TableOptions::blockBytes, as whole spans of records where the reader can hand them
// so (nearly always), else one record at a time as the reader splits it. Each block is
// split into its records, computed and written into text of its own on a thread of its
// own; a writing thread hands the blocks' texts to the writer in their order. Each row
// goes through the same reader and the same RowBatch as on one thread, so the output is
// the same bytes; at most 2 * jobs blocks are held, so memory stays bounded whatever the
// length of the table.
#include "table_run.h"

#include "extended.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace penman::batch {

namespace {

// A part of a block: a span of whole records (split on the computing thread), or one
// record that the reading thread split, its text and fields as places in the block.
struct Piece {
    bool span = false;
    std::size_t begin = 0; // of its bytes in the block
    std::size_t length = 0;
    Record facts; // a span: its first line; a record: all but its text and fields
    std::vector<std::pair<std::size_t, std::size_t>> fields; // offset from `begin`, length
};

// A reader of the spans of records, one after the other, kept with its block.
struct SpanReading {
    explicit SpanReading(char delimiter) : reader(source, delimiter, 1) {}
    ViewSource source;
    TableReader reader;
};

// Blocks are used again once written: their memory stays mapped and touched.
struct Block {
    std::string bytes;
    std::vector<Piece> pieces;
    std::uint64_t bytesConsumed = 0; // of the input, behind this block
    // Filled by the computing thread:
    std::uint64_t rows = 0;
    StringSink output;
    std::optional<RunSummary> summary;
    std::unique_ptr<SpanReading> spans;
};

// The next records of `reader` into `block`, about `blockBytes` of them; false when there
// are no more.
bool readBlock(TableReader& reader, std::size_t blockBytes, Block& block) {
    block.bytes.clear();
    block.pieces.clear();
    Record record;
    while (block.bytes.size() < blockBytes) {
        Piece piece;
        piece.begin = block.bytes.size();
        RecordSpan span;
        if (reader.takeWholeRecords(blockBytes - block.bytes.size(), span)) {
            piece.span = true;
            piece.length = span.bytes.size();
            piece.facts.line = span.firstLine;
            block.bytes.append(span.bytes);
        } else if (reader.next(record)) {
            // The text and the fields (unquoted in place) all lie within the record's bytes.
            const char* first = record.text.data();
            piece.length = record.text.size();
            if (piece.length > 0)
                block.bytes.append(first, piece.length);
            for (const std::string_view field : record.fields)
                piece.fields.emplace_back(field.empty() ? 0 : static_cast<std::size_t>(field.data() - first),
                                          field.size());
            piece.facts = record;
            piece.facts.fields.clear();
            piece.facts.text = {};
        } else {
            break;
        }
        block.pieces.push_back(std::move(piece));
    }
    block.bytesConsumed = reader.bytesConsumed();
    return !block.pieces.empty();
}

// Splits and computes the rows of `block` into its own output, on the calling thread.
void computeBlock(const ProgramDescription& program, const RowLayout& layout, const TableOptions& options,
                  char delimiter, Block& block) {
    setArithmeticMode(); // the mode is each thread's own
    block.rows = 0;
    block.output.text.clear();
    block.summary.emplace(program, delimiter, options.cells);
    if (!block.spans)
        block.spans = std::make_unique<SpanReading>(delimiter);
    TableWriter writer(block.output, delimiter);
    RowBatch batch(program, layout, options, writer, *block.summary);
    Record record;
    for (const Piece& piece : block.pieces) {
        const std::string_view bytes(block.bytes.data() + piece.begin, piece.length);
        if (piece.span) {
            block.spans->source.show(bytes);
            TableReader& reader = block.spans->reader;
            reader.restartAt(piece.facts.line);
            reader.keepAtMostFields(layout.headerFields);
            while (reader.next(record)) {
                batch.add(record);
                ++block.rows;
            }
            continue;
        }
        record = piece.facts;
        record.text = bytes;
        for (const auto& [offset, length] : piece.fields)
            record.fields.emplace_back(bytes.data() + offset, length);
        batch.add(record);
        ++block.rows;
    }
    batch.finish();
    writer.flush();
    restoreArithmeticMode();
}

// The blocks written, to be filled again.
class SpareBlocks {
public:
    std::unique_ptr<Block> take() {
        const std::lock_guard lock(mutex_);
        if (spare_.empty())
            return std::make_unique<Block>();
        std::unique_ptr<Block> block = std::move(spare_.back());
        spare_.pop_back();
        return block;
    }
    void giveBack(std::unique_ptr<Block> block) {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(block));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Block>> spare_;
};

// The blocks being computed, oldest first, handed from the reading thread to the writing
// thread; at most `most` at once.
class BlocksInOrder {
public:
    explicit BlocksInOrder(std::size_t most) : most_(most) {}
    // False when the writing has failed: nothing more is taken.
    bool push(std::future<std::unique_ptr<Block>> block) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return blocks_.size() < most_ || failed_; });
        if (failed_)
            return false;
        blocks_.push_back(std::move(block));
        changed_.notify_all();
        return true;
    }
    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    void fail() {
        const std::lock_guard lock(mutex_);
        failed_ = true;
        changed_.notify_all();
    }
    // The oldest block once it is computed; nullptr after close() when none is left.
    std::unique_ptr<Block> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !blocks_.empty() || closed_; });
        if (blocks_.empty())
            return nullptr;
        std::future<std::unique_ptr<Block>> oldest = std::move(blocks_.front());
        blocks_.pop_front();
        changed_.notify_all();
        lock.unlock();
        return oldest.get();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::future<std::unique_ptr<Block>>> blocks_;
    std::size_t most_;
    bool closed_ = false;
    bool failed_ = false;
};

} // namespace

void runRowsOnCores(const ProgramDescription& program, TableReader& reader, TableWriter& writer,
                    const RowLayout& layout, const TableOptions& options, unsigned jobs, ProgressListener* progress,
                    TableOutcome& outcome) {
    // The computing threads busy, and one block more being read and one being written.
    BlocksInOrder blocks(2 * std::size_t{jobs});
    SpareBlocks spare;
    const char delimiter = writer.delimiter();
    const std::size_t blockBytes = std::clamp<std::size_t>(options.blockBytes, 1, MOST_RECORD_BYTES);
    std::thread writing([&] {
        while (std::unique_ptr<Block> block = blocks.pop()) {
            writer.rowTail(block->output.text);
            outcome.summary->add(*block->summary);
            outcome.rows += block->rows;
            if (writer.failed()) {
                blocks.fail();
                continue; // the blocks still computing are taken and dropped
            }
            if (progress != nullptr)
                progress->rowsDone(outcome.rows, block->bytesConsumed);
            spare.giveBack(std::move(block));
        }
    });
    for (;;) {
        std::unique_ptr<Block> block = spare.take();
        if (!readBlock(reader, blockBytes, *block))
            break;
        std::future<std::unique_ptr<Block>> computed = std::async(
            std::launch::async, [&program, &layout, &options, delimiter, taken = std::move(block)]() mutable {
                computeBlock(program, layout, options, delimiter, *taken);
                return std::move(taken);
            });
        if (!blocks.push(std::move(computed)))
            break;
    }
    blocks.close();
    writing.join();
    if (writer.failed() || !writer.flush())
        outcome.end = TableOutcome::End::WriteError;
}

} // namespace penman::batch

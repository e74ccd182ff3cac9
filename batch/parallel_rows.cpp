// The rows of a table on many threads. The calling thread reads: it takes the records in
// blocks of about TableOptions::blockBytes, as whole spans of records where the reader can
// hand them so (nearly always), else one record at a time as the reader splits it. A pool
// of `jobs` computing threads takes the blocks in turn: each splits a block into its
// records, computes them and writes them into the block's own text. A writing thread hands
// the blocks' texts to the writer in their order. Each row goes through the same reader
// and the same RowBatch as on one thread, so the output is the same bytes.
//
// The blocks go round: read, computed, written, then read into again, so their memory is
// touched once (fresh memory is dear on a virtual machine). At most 2 * jobs blocks exist
// whatever the length of the table: one being read, one being written, the rest computing
// or computed and waiting for their turn to be written.
#include "table_run.h"

#include "extended.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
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

struct Block {
    std::string bytes;
    std::vector<Piece> pieces;
    std::uint64_t bytesConsumed = 0; // of the input, behind this block
    // Filled by the computing thread:
    std::uint64_t rows = 0;
    std::string output;
    std::optional<RunSummary> summary;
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

// What a computing thread keeps from one block to the next: a reader of the spans and
// the writer of the rows' text, their buffers allocated once.
class BlockComputer {
public:
    BlockComputer(const ProgramDescription& program, const RowLayout& layout, const TableOptions& options,
                  char delimiter)
        : program_(program), layout_(layout), options_(options), delimiter_(delimiter), spans_(source_, delimiter, 1),
          writer_(text_, delimiter) {}

    // Splits and computes the rows of `block` into its own output.
    void compute(Block& block) {
        block.rows = 0;
        block.summary.emplace(program_, delimiter_, options_.cells);
        text_.text.swap(block.output); // the block's text keeps its room from round to round
        text_.text.clear();
        RowBatch batch(program_, layout_, options_, writer_, *block.summary);
        for (const Piece& piece : block.pieces) {
            const std::string_view bytes(block.bytes.data() + piece.begin, piece.length);
            if (piece.span) {
                source_.show(bytes);
                spans_.restartAt(piece.facts.line);
                spans_.keepAtMostFields(layout_.headerFields);
                while (spans_.next(record_)) {
                    batch.add(record_);
                    ++block.rows;
                }
                continue;
            }
            record_ = piece.facts;
            record_.text = bytes;
            for (const auto& [offset, length] : piece.fields)
                record_.fields.emplace_back(bytes.data() + offset, length);
            batch.add(record_);
            ++block.rows;
        }
        batch.finish();
        writer_.flush();
        text_.text.swap(block.output);
    }

private:
    const ProgramDescription& program_;
    const RowLayout& layout_;
    const TableOptions& options_;
    char delimiter_;
    ViewSource source_;
    TableReader spans_;
    StringSink text_;
    TableWriter writer_;
    Record record_;
};

// The blocks on their round, each handed from thread to thread under one lock: read by
// the calling thread, computed by any computing thread, written by the writing thread in
// the order they were read, then read into again.
class BlockRound {
public:
    explicit BlockRound(std::size_t most) : most_(most) {}

    // A block to read into: a written one, or a new one while fewer than `most` exist;
    // nullptr once the writing has failed.
    Block* toRead() {
        std::unique_lock lock(mutex_);
        mayRead_.wait(lock, [&] { return !written_.empty() || blocks_.size() < most_ || failed_; });
        if (failed_)
            return nullptr;
        if (written_.empty()) {
            blocks_.push_back(std::make_unique<Block>());
            return blocks_.back().get();
        }
        Block* block = written_.back();
        written_.pop_back();
        return block;
    }
    // A block read, to be computed.
    void read(Block* block) {
        {
            const std::lock_guard lock(mutex_);
            toCompute_.push_back(block);
            inOrder_.push_back({block, false});
        }
        mayCompute_.notify_one();
    }
    // No block is read after these.
    void close() { raise(closed_); }

    // The next block to compute; nullptr when no more will come, or once the writing has
    // failed.
    Block* toCompute() {
        std::unique_lock lock(mutex_);
        mayCompute_.wait(lock, [&] { return !toCompute_.empty() || closed_ || failed_; });
        if (toCompute_.empty() || failed_)
            return nullptr;
        Block* block = toCompute_.front();
        toCompute_.pop_front();
        return block;
    }
    void computed(const Block* block) {
        bool oldest = false;
        {
            const std::lock_guard lock(mutex_);
            const auto at = std::find_if(inOrder_.begin(), inOrder_.end(),
                                         [block](const InOrder& entry) { return entry.block == block; });
            at->computed = true;
            oldest = at == inOrder_.begin();
        }
        if (oldest)
            mayWrite_.notify_one();
    }

    // The oldest block read once it is computed; nullptr when all are written after
    // close().
    Block* toWrite() {
        std::unique_lock lock(mutex_);
        mayWrite_.wait(
            lock, [&] { return (!inOrder_.empty() && inOrder_.front().computed) || (closed_ && inOrder_.empty()); });
        return inOrder_.empty() ? nullptr : inOrder_.front().block;
    }
    // The block of toWrite() has been written: it is read into again.
    void written() {
        {
            const std::lock_guard lock(mutex_);
            written_.push_back(inOrder_.front().block);
            inOrder_.pop_front();
        }
        mayRead_.notify_one();
    }
    // The writing has failed: nothing more is read, computed or written.
    void fail() { raise(failed_); }

private:
    // Sets `flag` (closed_ or failed_), which every thread waiting looks at.
    void raise(bool& flag) {
        {
            const std::lock_guard lock(mutex_);
            flag = true;
        }
        mayRead_.notify_all();
        mayCompute_.notify_all();
        mayWrite_.notify_all();
    }

    struct InOrder {
        Block* block;
        bool computed;
    };
    std::mutex mutex_;
    std::condition_variable mayRead_, mayCompute_, mayWrite_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<Block*> written_;  // to be read into again
    std::deque<Block*> toCompute_; // read, not yet taken by a computing thread
    std::deque<InOrder> inOrder_;  // read and not yet written, oldest first
    std::size_t most_;
    bool closed_ = false;
    bool failed_ = false;
};

} // namespace

void runRowsOnCores(const ProgramDescription& program, TableReader& reader, TableWriter& writer,
                    const RowLayout& layout, const TableOptions& options, unsigned jobs, ProgressListener* progress,
                    TableOutcome& outcome) {
    const char delimiter = writer.delimiter();
    const std::size_t blockBytes = std::clamp<std::size_t>(options.blockBytes, 1, MOST_RECORD_BYTES);
    // The computing threads busy, and about as many blocks more being read, waiting to be
    // written or being written.
    BlockRound round(2 * std::size_t{jobs});
    std::thread writing([&] {
        while (Block* block = round.toWrite()) {
            writer.rowTail(block->output);
            if (writer.failed()) {
                round.fail();
                return;
            }
            outcome.summary->add(*block->summary);
            outcome.rows += block->rows;
            if (progress != nullptr)
                progress->rowsDone(outcome.rows, block->bytesConsumed);
            round.written();
        }
    });
    std::vector<std::thread> computing;
    for (unsigned i = 0; i < jobs; ++i) {
        computing.emplace_back([&] {
            setArithmeticMode(); // the mode is each thread's own
            BlockComputer computer(program, layout, options, delimiter);
            while (Block* block = round.toCompute()) {
                computer.compute(*block);
                round.computed(block);
            }
            restoreArithmeticMode();
        });
    }
    while (Block* block = round.toRead()) {
        if (!readBlock(reader, blockBytes, *block))
            break;
        round.read(block);
    }
    round.close();
    for (std::thread& thread : computing)
        thread.join();
    writing.join();
    if (writer.failed() || !writer.flush())
        outcome.end = TableOutcome::End::WriteError;
}

} // namespace penman::batch

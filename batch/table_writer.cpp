#include "table_writer.h"

#include <cstring>

namespace penman::batch {

TableWriter::TableWriter(ByteSink& sink, char delimiter)
    : sink_(sink), delimiter_(delimiter), block_(new char[BLOCK_BYTES]) {}

bool TableWriter::flush() {
    if (!failed_ && used_ > 0 && !sink_.write(block_.get(), used_))
        failed_ = true;
    used_ = 0;
    return !failed_;
}

void TableWriter::appendInPieces(std::string_view bytes) {
    // A text of a block or more (the rows computed on another thread) goes to the sink
    // whole, behind what was collected.
    if (bytes.size() >= BLOCK_BYTES) {
        flush();
        if (!failed_ && !sink_.write(bytes.data(), bytes.size()))
            failed_ = true;
        return;
    }
    while (!bytes.empty()) {
        if (used_ == BLOCK_BYTES)
            flush();
        const std::size_t room = BLOCK_BYTES - used_;
        const std::size_t count = bytes.size() < room ? bytes.size() : room;
        std::memcpy(block_.get() + used_, bytes.data(), count);
        used_ += count;
        bytes.remove_prefix(count);
    }
}

void TableWriter::separate() {
    if (rowStarted_)
        append(std::string_view(&delimiter_, 1));
    rowStarted_ = true;
}

void TableWriter::plainField(std::string_view text) {
    separate();
    append(text);
}

void TableWriter::field(std::string_view text) {
    separate();
    // A quote inside a field of a tab-separated table is read back as it stands (only one
    // at a field's start opens quotes): there the field keeps its bytes.
    bool needsQuotes = delimiter_ == '\t' && !text.empty() && text.front() == '"';
    for (const char c : text) {
        if (c == delimiter_ || c == '\n' || c == '\r' || (c == '"' && delimiter_ != '\t')) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes) {
        append(text);
        return;
    }
    append("\"");
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        append(text.substr(0, quote + 1));
        append("\""); // the quote doubled
        text.remove_prefix(quote + 1);
    }
    append(text);
    append("\"");
}

void TableWriter::endRow() {
    append("\n");
    rowStarted_ = false;
}

} // namespace penman::batch

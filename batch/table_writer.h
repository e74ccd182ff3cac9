// The table writer: fields with the table's delimiter, quoted as RFC 4180 says only where
// a field holds the delimiter, a quote, CR or LF (with tabs, a quote only at the field's
// start: a tab-separated field holding a quote keeps its bytes); rows end with LF. Output is collected
// in a large block and handed to the sink when the block is full and at flush().
#pragma once

#include "byte_streams.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace penman::batch {

class TableWriter {
public:
    TableWriter(ByteSink& sink, char delimiter);

    // A field, quoted where needed; a delimiter before every field of a row but its first.
    void field(std::string_view text);
    // A field known to need no quotes (a number text).
    void plainField(std::string_view text);
    void endRow();
    // The rest of a row, made by the caller: its delimiters, fields and LF.
    void rowTail(std::string_view text) {
        append(text);
        rowStarted_ = false;
    }
    char delimiter() const { return delimiter_; }
    // Hands everything collected to the sink. False once a write has failed; nothing is
    // written after that.
    bool flush();
    bool failed() const { return failed_; }

private:
    void separate();
    // The common case inline: a short text that fits the block.
    void append(std::string_view bytes) {
        if (bytes.size() <= BLOCK_BYTES - used_) {
            if (!bytes.empty()) // an empty view may have no data pointer
                std::memcpy(block_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        appendInPieces(bytes);
    }
    void appendInPieces(std::string_view bytes);

    ByteSink& sink_;
    char delimiter_;
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 18;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    bool rowStarted_ = false;
    bool failed_ = false;
};

} // namespace penman::batch

#include "table_reader.h"

#include <cstring>
#include <string_view>

namespace penman::batch {

namespace {

constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 18;
// Room for the longest record kept and two blocks behind it (never zeroed: pages are
// touched only when input comes).
constexpr std::size_t BUFFER_BYTES = MOST_RECORD_BYTES + 2 * BLOCK_BYTES;

} // namespace

TableReader::TableReader(ByteSource& source) : source_(source), buffer_(new char[BUFFER_BYTES]) {}

bool TableReader::refill() {
    if (atEnd_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        consumedBefore_ += begin_;
        end_ -= begin_;
        scan_ -= begin_;
        begin_ = 0;
    }
    // Never more than two blocks at once: the scan of a long record stops at
    // MOST_RECORD_BYTES, so that much room is always left.
    const std::size_t room = BUFFER_BYTES - end_;
    const std::size_t count = source_.read(buffer_.get() + end_, room < 2 * BLOCK_BYTES ? room : 2 * BLOCK_BYTES);
    if (count == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += count;
    return true;
}

namespace {

// What the scan of the header line found: its delimiter (when asked to choose one) and
// the byte that ends it, or nothing when the line goes on behind the data scanned.
struct HeaderLineScan {
    bool ended = false;
    char delimiter = ',';
    char lineEnd = '\n';
};

// Scans the header line from `line`. A quote at the start of a field (at the start of the
// line or right after a delimiter, any of the three when `given` is 0) opens a quoted
// field; delimiters and line ends inside it do not count. Without a `given` delimiter the
// line's is a tab if one stands outside quotes, else a semicolon if one does, else a
// comma. The line ends at the first LF, or the first CR (a CR LF for an LF), outside quotes.
HeaderLineScan scanHeaderLine(std::string_view line, char given, bool atEnd) {
    const auto isDelimiter = [given](char c) { return given != 0 ? c == given : c == ',' || c == ';' || c == '\t'; };
    HeaderLineScan scan;
    bool quoted = false, fieldStart = true, tab = false, semicolon = false;
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"')
                    ++i; // a doubled quote
                else
                    quoted = false;
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 == line.size() && !atEnd)
                return scan; // a CR at the end of the data: is an LF behind it?
            scan.ended = true;
            scan.lineEnd = c == '\r' && (i + 1 == line.size() || line[i + 1] != '\n') ? '\r' : '\n';
            break;
        }
        if (c == '"' && fieldStart)
            quoted = true;
        tab = tab || c == '\t';
        semicolon = semicolon || c == ';';
        fieldStart = isDelimiter(c);
    }
    scan.ended = scan.ended || atEnd;
    scan.delimiter = given != 0 ? given : tab ? '\t' : semicolon ? ';' : ',';
    return scan;
}

} // namespace

char TableReader::detectDelimiter(char given) {
    // The byte-order mark and the signature of the input: wait for a few bytes (or the end).
    while (end_ < INPUT_START_BYTES && refill()) {
    }
    inputStart_.assign(buffer_.get(), end_ < INPUT_START_BYTES ? end_ : INPUT_START_BYTES);
    if (end_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) {
        begin_ = 3;
        scan_ = 3;
    }
    // The first line that holds more than a line end; only its first MOST_RECORD_BYTES count.
    for (;;) {
        // The line ends before it are taken here, as next() would skip the empty lines, so
        // that any number of them leaves the buffer room for the header.
        while (begin_ < end_ && (buffer_[begin_] == '\n' || buffer_[begin_] == '\r'))
            ++begin_;
        scan_ = begin_;
        const std::size_t available = end_ - begin_;
        const bool whole = atEnd_ || available >= MOST_RECORD_BYTES;
        const HeaderLineScan scan = scanHeaderLine(
            std::string_view(buffer_.get() + begin_, available < MOST_RECORD_BYTES ? available : MOST_RECORD_BYTES),
            given, whole);
        if (scan.ended) {
            delimiter_ = scan.delimiter;
            lineEnd_ = scan.lineEnd;
            break;
        }
        refill(); // moves the data kept to the front: the scan starts again from begin_
    }
    delimiterKnown_ = true;
    return delimiter_;
}

bool TableReader::findRecordEnd() {
    quoteFree_ = false;
    // The common record, without quotes: its end is the next LF.
    if (state_ == ScanState::FieldStart && scan_ == begin_) {
        const char* from = buffer_.get() + scan_;
        const void* lineEnd = std::memchr(from, lineEnd_, end_ - scan_);
        if (lineEnd != nullptr) {
            const char* stop = static_cast<const char*>(lineEnd);
            if (std::memchr(from, '"', static_cast<std::size_t>(stop - from)) == nullptr) {
                recordEnd_ = static_cast<std::size_t>(stop - buffer_.get());
                scan_ = recordEnd_ + 1;
                quoteFree_ = true;
                return true;
            }
        }
    }
    const char delimiter = delimiter_;
    const char lineEnd = lineEnd_;
    ScanState state = state_;
    std::size_t i = scan_;
    const char* data = buffer_.get();
    for (; i < end_; ++i) {
        const char c = data[i];
        switch (state) {
        case ScanState::FieldStart:
        case ScanState::Unquoted:
        case ScanState::QuoteInQuoted:
            if (c == lineEnd) {
                recordEnd_ = i;
                state_ = ScanState::FieldStart;
                scan_ = i + 1;
                return true;
            }
            if (c == delimiter)
                state = ScanState::FieldStart;
            else if (c == '"' && state == ScanState::FieldStart)
                state = ScanState::Quoted;
            else if (c == '"' && state == ScanState::QuoteInQuoted)
                state = ScanState::Quoted; // a doubled quote
            else
                state = ScanState::Unquoted;
            break;
        case ScanState::Quoted:
            if (c == '"')
                state = ScanState::QuoteInQuoted;
            break;
        }
    }
    state_ = state;
    scan_ = i;
    return false;
}

void TableReader::skipLongRecord() {
    for (;;) {
        if (findRecordEnd()) {
            begin_ = recordEnd_ + 1;
            return;
        }
        // Nothing of this record is kept: drop what was scanned and read on.
        begin_ = end_;
        if (!refill()) {
            state_ = ScanState::FieldStart;
            return;
        }
    }
}

// Inline: it runs for every field of every row.
inline void TableReader::keepField(Record& record, const char* text, std::size_t length) const {
    ++record.fieldCount;
    if (record.fields.size() < mostFields_)
        record.fields.emplace_back(text, length);
}

bool TableReader::next(Record& record) {
    if (!delimiterKnown_)
        detectDelimiter();
    for (;;) {
        record.fields.clear();
        record.fieldCount = 0;
        record.text = {};
        record.plain = false;
        record.tooLong = false;
        record.unterminatedQuote = false;
        bool found = findRecordEnd();
        while (!found && scan_ - begin_ <= MOST_RECORD_BYTES && refill())
            found = findRecordEnd();
        if (!found && scan_ - begin_ > MOST_RECORD_BYTES) {
            record.tooLong = true;
            skipLongRecord();
            return true;
        }
        std::size_t next = 0;
        if (found) {
            next = recordEnd_ + 1;
        } else {
            if (begin_ == end_)
                return false;
            record.unterminatedQuote = state_ == ScanState::Quoted;
            state_ = ScanState::FieldStart;
            recordEnd_ = end_;
            next = end_;
            scan_ = end_;
        }
        std::size_t stop = recordEnd_;
        if (lineEnd_ == '\n' && stop > begin_ && buffer_[stop - 1] == '\r' && !record.unterminatedQuote)
            --stop; // CR LF, or a CR at the very end
        if (stop - begin_ > MOST_RECORD_BYTES) {
            record.tooLong = true;
            begin_ = next;
            return true;
        }
        char* first = buffer_.get() + begin_;
        char* last = buffer_.get() + stop;
        begin_ = next;
        if (first == last)
            continue; // an empty line
        const std::size_t length = static_cast<std::size_t>(last - first);
        record.text = std::string_view(first, length);
        record.plain = (quoteFree_ || std::memchr(first, '"', length) == nullptr) &&
                       std::memchr(first, '\r', length) == nullptr &&
                       (lineEnd_ == '\n' || std::memchr(first, '\n', length) == nullptr);
        splitFields(first, last, record);
        return true;
    }
}

void TableReader::splitFields(char* begin, char* end, Record& record) const {
    const char delimiter = delimiter_;
    char* p = begin;
    for (;;) {
        if (p < end && *p == '"') {
            // A quoted field, unquoted in place: the text never grows.
            char* out = p;
            char* q = p + 1;
            while (q < end) {
                if (*q == '"') {
                    if (q + 1 < end && q[1] == '"') {
                        *out++ = '"';
                        q += 2;
                        continue;
                    }
                    ++q;
                    break;
                }
                *out++ = *q++;
            }
            // Text between the closing quote and the delimiter is kept as it stands.
            while (q < end && *q != delimiter)
                *out++ = *q++;
            keepField(record, p, static_cast<std::size_t>(out - p));
            p = q;
        } else {
            // A byte loop: the fields of a table are short, shorter than a call of memchr.
            char* q = p;
            while (q < end && *q != delimiter)
                ++q;
            keepField(record, p, static_cast<std::size_t>(q - p));
            p = q;
        }
        if (p == end)
            return;
        ++p; // the delimiter
    }
}

} // namespace penman::batch

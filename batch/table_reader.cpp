#include "table_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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

TableReader::TableReader(ByteSource& source, char delimiter, std::uint64_t firstLine)
    : source_(source), buffer_(new char[BUFFER_BYTES]), line_(firstLine), delimiterKnown_(true), delimiter_(delimiter) {
}

void TableReader::restartAt(std::uint64_t firstLine) {
    begin_ = end_ = scan_ = 0;
    state_ = ScanState::FieldStart;
    textEnd_ = next_ = quoteAt_ = 0;
    quoteFree_ = afterCarriageReturn_ = skipPending_ = atEnd_ = false;
    line_ = firstLine;
    consumedBefore_ = 0;
}

bool TableReader::refill() {
    if (atEnd_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        consumedBefore_ += begin_;
        end_ -= begin_;
        scan_ -= begin_;
        quoteAt_ = quoteAt_ >= begin_ ? quoteAt_ - begin_ : 0;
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

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The first `byte` in [from, end), or end. The fields of a table are short, shorter than a
// call of memchr, and a loop of a byte at a time ends at a different count for each field,
// which the processor guesses wrong: eight bytes are looked at at once while eight are
// left, then the rest one by one.
char* findByte(char* from, char* end, char byte) {
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t pattern = ONES * static_cast<unsigned char>(byte);
    for (; end - from >= 8; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        const std::uint64_t x = word ^ pattern; // a zero byte where `byte` is
        // The top bit of each zero byte of x alone (no carry crosses a byte: the sums stay
        // below 0x100 in each).
        const std::uint64_t zeros = ~(((x & LOW_SEVEN) + LOW_SEVEN) | x | LOW_SEVEN);
        if (zeros != 0) {
            // The byte first in memory: the lowest on a little-endian machine.
            const int bit =
                std::endian::native == std::endian::little ? std::countr_zero(zeros) : std::countl_zero(zeros);
            return from + bit / 8;
        }
    }
    while (from < end && *from != byte)
        ++from;
    return from;
}

// The lines that the line ends in `text` end: an LF, a CR LF and a CR alone one each.
std::uint64_t lineEndsIn(std::string_view text) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    return count;
}

// The LFs in `text`. The reading thread of a run on many threads counts the lines of every
// span: the bytes are counted in runs of a fixed length, short enough for a byte-wide sum,
// which the compiler makes a few vector instructions for every 16 bytes even at -O2
// (std::count widens every byte to 64 bits: six times the time).
std::uint64_t lineFeedsIn(std::string_view text) {
    constexpr std::size_t RUN_BYTES = 240; // 15 vectors of 16; the run's sum fits a byte
    std::uint64_t count = 0;
    for (; text.size() >= RUN_BYTES; text.remove_prefix(RUN_BYTES)) {
        unsigned char run = 0;
        for (std::size_t i = 0; i < RUN_BYTES; ++i)
            run = static_cast<unsigned char>(run + (text[i] == '\n' ? 1 : 0));
        count += run;
    }
    for (const char c : text)
        count += c == '\n' ? 1 : 0;
    return count;
}

// Whether the scan of the header line reached its end (or all there is of it), and the
// delimiter it chose.
struct HeaderLineScan {
    bool ended = false;
    char delimiter = ',';
};

// Scans the header line from `line`. A quote at the start of a field (at the start of the
// line or right after a delimiter, any of the three when `given` is 0) opens a quoted
// field; delimiters and line ends inside it do not count. Without a `given` delimiter the
// line's is a tab if one stands outside quotes, else a semicolon if one does, else a
// comma. The line ends at the first LF or CR outside quotes.
HeaderLineScan scanHeaderLine(std::string_view line, char given, bool atEnd) {
    const auto isDelimiter = [given](char c) { return given != 0 ? c == given : c == ',' || c == ';' || c == '\t'; };
    HeaderLineScan scan;
    bool quoted = false, fieldStart = true, tab = false, semicolon = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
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
        if (isLineEnd(c)) {
            scan.ended = true;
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
        for (; begin_ < end_ && isLineEnd(buffer_[begin_]); ++begin_) {
            if (buffer_[begin_] == '\r' || !afterCarriageReturn_)
                ++line_;
            afterCarriageReturn_ = buffer_[begin_] == '\r';
        }
        if (begin_ < end_)
            afterCarriageReturn_ = false;
        scan_ = begin_;
        const std::size_t available = end_ - begin_;
        const bool whole = atEnd_ || available >= MOST_RECORD_BYTES;
        const HeaderLineScan scan = scanHeaderLine(
            std::string_view(buffer_.get() + begin_, available < MOST_RECORD_BYTES ? available : MOST_RECORD_BYTES),
            given, whole);
        if (scan.ended) {
            delimiter_ = scan.delimiter;
            break;
        }
        refill(); // moves the data kept to the front: the scan starts again from begin_
    }
    delimiterKnown_ = true;
    return delimiter_;
}

bool TableReader::findRecordEnd() {
    quoteFree_ = false;
    char* data = buffer_.get();
    // The common record, without quotes: its end is the next LF, a CR only right before it.
    if (state_ == ScanState::FieldStart && scan_ == begin_) {
        const char* from = data + scan_;
        const void* lineFeed = std::memchr(from, '\n', end_ - scan_);
        if (lineFeed != nullptr) {
            const char* stop = static_cast<const char*>(lineFeed);
            const std::size_t length = static_cast<std::size_t>(stop - from);
            const void* carriageReturn = std::memchr(from, '\r', length);
            if (std::memchr(from, '"', length) == nullptr &&
                (carriageReturn == nullptr || carriageReturn == stop - 1)) {
                textEnd_ = static_cast<std::size_t>(stop - data) - (carriageReturn != nullptr ? 1 : 0);
                next_ = static_cast<std::size_t>(stop - data) + 1;
                scan_ = next_;
                quoteFree_ = true;
                return true;
            }
        }
    }
    const char delimiter = delimiter_;
    ScanState state = state_;
    std::size_t i = scan_;
    for (; i < end_; ++i) {
        const char c = data[i];
        if (state != ScanState::Quoted && isLineEnd(c)) {
            textEnd_ = i;
            next_ = i + 1;
            afterCarriageReturn_ = c == '\r'; // an LF behind it is taken by the next call
            state_ = ScanState::FieldStart;
            scan_ = next_;
            return true;
        }
        const ScanState behind = stateBehind(state, c, delimiter);
        if (state == ScanState::FieldStart && behind == ScanState::Quoted)
            quoteAt_ = i;
        state = behind;
    }
    state_ = state;
    scan_ = i;
    return false;
}

void TableReader::skipLongRecord() {
    // Nothing of the record is kept, and its quotes are read as characters: it ends at the
    // next line end of any kind.
    for (;;) {
        const char* data = buffer_.get();
        for (std::size_t i = scan_; i < end_; ++i) {
            if (isLineEnd(data[i])) {
                afterCarriageReturn_ = data[i] == '\r';
                begin_ = i + 1;
                scan_ = begin_;
                state_ = ScanState::FieldStart;
                return;
            }
        }
        begin_ = end_;
        scan_ = end_;
        if (!refill()) {
            state_ = ScanState::FieldStart;
            return;
        }
    }
}

void TableReader::dropLineFeedAfterCarriageReturn() {
    if (!afterCarriageReturn_)
        return;
    if (begin_ == end_)
        refill();
    if (begin_ < end_) {
        afterCarriageReturn_ = false;
        if (buffer_[begin_] == '\n') {
            ++begin_;
            scan_ = begin_;
        }
    }
}

// Inline: it runs for every field of every row.
inline void TableReader::keepField(Record& record, const char* text, std::size_t length) const {
    ++record.fieldCount;
    if (record.fields.size() < mostFields_)
        record.fields.emplace_back(text, length);
}

void TableReader::takeRecord(Record& record, std::size_t stop, std::size_t next, const char* literalQuote) {
    char* first = buffer_.get() + begin_;
    char* last = buffer_.get() + stop;
    const std::size_t length = static_cast<std::size_t>(last - first);
    begin_ = next;
    record.line = line_;
    record.text = std::string_view(first, length);
    record.plain = quoteFree_ || std::memchr(first, '"', length) == nullptr;
    // A record with quotes may hold line ends; one without has none.
    line_ += 1 + (record.plain ? 0 : lineEndsIn(record.text));
    splitFields(first, last, record, literalQuote);
}

void TableReader::endAtOpenQuotesLine(Record& record, Record::OpenQuote where) {
    const char* data = buffer_.get();
    const std::string_view scanned(data + quoteAt_, scan_ - quoteAt_);
    record.openQuote = where;
    record.openQuoteLine = line_ + lineEndsIn(std::string_view(data + begin_, quoteAt_ - begin_));
    record.openQuoteLines = lineEndsIn(scanned) + (scanned.empty() || !isLineEnd(scanned.back()) ? 1 : 0);
    std::size_t stop = quoteAt_ + 1;
    while (stop < scan_ && !isLineEnd(data[stop]))
        ++stop;
    state_ = ScanState::FieldStart;
    afterCarriageReturn_ = stop < scan_ && data[stop] == '\r';
    const std::size_t next = stop < scan_ ? stop + 1 : scan_;
    scan_ = next;
    if (stop - begin_ > MOST_RECORD_BYTES) {
        // The quote's line itself goes on beyond the limit: the rest of it is skipped.
        record.tooLong = true;
        record.line = line_;
        line_ = record.openQuoteLine + 1;
        begin_ = stop;
        scan_ = stop;
        skipPending_ = true;
        return;
    }
    quoteFree_ = false;
    const char* quote = data + quoteAt_;
    takeRecord(record, stop, next, quote);
}

bool TableReader::next(Record& record) {
    if (!delimiterKnown_)
        detectDelimiter();
    if (skipPending_) {
        skipPending_ = false;
        skipLongRecord();
    }
    for (;;) {
        record.fields.clear();
        record.fieldCount = 0;
        record.text = {};
        record.plain = false;
        record.tooLong = false;
        record.openQuote = Record::OpenQuote::None;
        record.openQuoteLine = 0;
        record.openQuoteLines = 0;
        dropLineFeedAfterCarriageReturn();
        bool found = findRecordEnd();
        while (!found && scan_ - begin_ <= MOST_RECORD_BYTES && refill())
            found = findRecordEnd();
        if (!found && scan_ - begin_ > MOST_RECORD_BYTES) {
            if (state_ == ScanState::Quoted) {
                endAtOpenQuotesLine(record, Record::OpenQuote::AtLimit);
                return true;
            }
            // The line goes on beyond the limit: skipped by the next call, so that a header
            // that never ends (a device of zeros) is refused at once.
            record.tooLong = true;
            record.line = line_++;
            skipPending_ = true;
            return true;
        }
        if (!found) {
            if (begin_ == end_)
                return false;
            if (state_ == ScanState::Quoted) {
                endAtOpenQuotesLine(record, Record::OpenQuote::AtEndOfInput);
                return true;
            }
            state_ = ScanState::FieldStart;
            textEnd_ = end_;
            next_ = end_;
            scan_ = end_;
        }
        if (textEnd_ - begin_ > MOST_RECORD_BYTES) {
            record.tooLong = true;
            record.line = line_;
            line_ += 1 + lineEndsIn(std::string_view(buffer_.get() + begin_, textEnd_ - begin_));
            begin_ = next_;
            return true;
        }
        if (textEnd_ == begin_) { // an empty line
            begin_ = next_;
            ++line_;
            continue;
        }
        takeRecord(record, textEnd_, next_, nullptr);
        return true;
    }
}

bool TableReader::takeWholeRecords(std::size_t mostBytes, RecordSpan& span) {
    if (!delimiterKnown_)
        detectDelimiter();
    if (skipPending_ || state_ != ScanState::FieldStart || scan_ != begin_)
        return false;
    dropLineFeedAfterCarriageReturn();
    while (end_ - begin_ < mostBytes && refill()) {
    }
    const char* data = buffer_.get();
    const std::size_t regionEnd = begin_ + std::min(mostBytes, end_ - begin_);
    const bool inputEnds = atEnd_ && regionEnd == end_;
    // Behind the last line end outside quotes (or the end of the input): with no quote in
    // the region any line end; else the one the quote state allows.
    std::size_t cut = begin_;
    if (std::memchr(data + begin_, '"', regionEnd - begin_) == nullptr) {
        for (std::size_t i = regionEnd; i > begin_; --i) {
            if (isLineEnd(data[i - 1])) {
                cut = i;
                break;
            }
        }
        if (inputEnds)
            cut = regionEnd;
    } else {
        ScanState state = ScanState::FieldStart;
        for (std::size_t i = begin_; i < regionEnd; ++i) {
            if (state != ScanState::Quoted && isLineEnd(data[i])) {
                cut = i + 1;
                state = ScanState::FieldStart;
            } else {
                state = stateBehind(state, data[i], delimiter_);
            }
        }
        if (inputEnds && state != ScanState::Quoted)
            cut = regionEnd;
    }
    if (cut == begin_)
        return false;
    span.bytes = std::string_view(data + begin_, cut - begin_);
    span.firstLine = line_;
    line_ += std::memchr(span.bytes.data(), '\r', span.bytes.size()) == nullptr ? lineFeedsIn(span.bytes)
                                                                                : lineEndsIn(span.bytes);
    // A last line without its line end (at the end of the input) is a line too.
    if (!isLineEnd(span.bytes.back()))
        ++line_;
    afterCarriageReturn_ = span.bytes.back() == '\r'; // an LF behind it belongs to it
    begin_ = cut;
    scan_ = cut;
    return true;
}

void TableReader::splitFields(char* begin, char* end, Record& record, const char* literalQuote) const {
    const char delimiter = delimiter_;
    char* p = begin;
    for (;;) {
        if (p < end && *p == '"' && p != literalQuote) {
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
            char* q = findByte(p, end, delimiter);
            keepField(record, p, static_cast<std::size_t>(q - p));
            p = q;
        }
        if (p == end)
            return;
        ++p; // the delimiter
    }
}

} // namespace penman::batch

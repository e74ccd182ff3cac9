// The table reader: a small streaming RFC 4180 reader. Records end with LF, CR LF or CR
// alone, in any mix; fields may be quoted, with doubled quotes, delimiters and line ends
// inside the quotes; a UTF-8 byte-order mark before the first line is dropped; empty
// lines are skipped. A quote that opens a field and is not closed before the end of the
// input, or before the record reaches MOST_RECORD_BYTES, would take in every row behind
// it: it is read as a character instead, the record ends with the line it stands on, and
// reading goes on with the next line (the record tells what happened).
//
// Written here rather than taken from a library: the batch code is built for Linux, for
// Windows with MinGW and for the browser, where a system C library such as libcsv cannot
// be linked, and a passed-through field must come back exactly as it was read (a
// header-only reader such as fccp trims and converts fields and reads whole rows into
// strings). The reader keeps one block of input and one record at a time: memory does
// not grow with the table.
//
//   TableReader reader(source);
//   const char delimiter = reader.detectDelimiter(); // from the header line
//   Record record;
//   while (reader.next(record)) { ... record.fields ... }
#pragma once

#include "byte_streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace penman::batch {

// A record longer than this (without its line end) keeps no fields.
inline constexpr std::size_t MOST_RECORD_BYTES = std::size_t{1} << 20;

struct Record {
    // The fields with their quotes removed and doubled quotes made single, in the reader's
    // buffer: valid until the next call of next().
    // At most the number set by keepAtMostFields; `fieldCount` counts them all.
    std::vector<std::string_view> fields;
    std::size_t fieldCount = 0;
    // The record's text without its line end; when `plain` (no quote and no CR in it) the
    // fields are this text split at the delimiter, so the writer may copy it whole.
    std::string_view text;
    bool plain = false;
    bool tooLong = false; // longer than MOST_RECORD_BYTES: no fields kept
    // The input line the record starts on, from 1 (line ends inside quotes count too).
    std::uint64_t line = 0;
    // A quote never closed, read as a character: where it would have ended, the line it
    // stands on and the lines it would have taken in (its own and those behind it up to
    // the end of the input, or up to the limit).
    enum class OpenQuote { None, AtEndOfInput, AtLimit };
    OpenQuote openQuote = OpenQuote::None;
    std::uint64_t openQuoteLine = 0;
    std::uint64_t openQuoteLines = 0;
};

// Whole records taken in one piece (see TableReader::takeWholeRecords).
struct RecordSpan {
    std::string_view bytes;      // in the reader's buffer: valid until its next call
    std::uint64_t firstLine = 0; // the line of its first byte
};

class TableReader {
public:
    explicit TableReader(ByteSource& source);
    // A reader of records from the middle of a table (a span taken by another reader):
    // `delimiter` is the table's, `firstLine` the line of the source's first byte.
    TableReader(ByteSource& source, char delimiter, std::uint64_t firstLine);

    // Reads its source again from where the source now stands, as a reader made by the
    // constructor above (the buffer kept: a reader of many spans in turn).
    void restartAt(std::uint64_t firstLine);
    // The delimiter of the table, from its first non-empty line: a tab if the line holds
    // one outside quoted fields, else a semicolon if it holds one, else a comma; or the
    // `given` one. Call it once, before next().
    char detectDelimiter(char given = 0);
    // The first bytes of the input (up to INPUT_START_BYTES), for its signature.
    std::string_view inputStart() const { return inputStart_; }
    static constexpr std::size_t INPUT_START_BYTES = 16;
    // From now on a record keeps at most `count` fields (a row needs no more than its
    // header has), so that a row of a million delimiters costs no memory for its fields.
    void keepAtMostFields(std::size_t count) { mostFields_ = count; }
    // The next record, or false at the end of the input.
    bool next(Record& record);
    // The next records in one piece, up to `mostBytes` (at most MOST_RECORD_BYTES) of
    // them: only records that a reader started at the span's first byte (and told its
    // first line) gives just as this one would give them: whole lines, their quotes closed
    // within them. False, taking nothing, when the next record is none of these (next()
    // then takes it) or at the end of the input.
    bool takeWholeRecords(std::size_t mostBytes, RecordSpan& span);
    // The bytes of input taken so far (behind the records returned).
    std::uint64_t bytesConsumed() const { return consumedBefore_ + begin_; }

private:
    // Reads more input behind the data kept, moving the unconsumed part to the front.
    // False at the end of the input.
    bool refill();
    // Scans for the end of the record from scan_, carrying the quote state; true when
    // found (textEnd_ at its line end, next_ behind it).
    bool findRecordEnd();
    // Ends the record that begins at begin_ with the line the open quote at quoteAt_
    // stands on, the quote read as a character.
    void endAtOpenQuotesLine(Record& record, Record::OpenQuote where);
    // The record [begin_, stop) as `record`, its fields split (the quote at `literalQuote`,
    // if any, read as a character); begin_ moves to `next`.
    void takeRecord(Record& record, std::size_t stop, std::size_t next, const char* literalQuote);
    void splitFields(char* begin, char* end, Record& record, const char* literalQuote) const;
    void keepField(Record& record, const char* text, std::size_t length) const;
    // Skips the rest of a record longer than MOST_RECORD_BYTES.
    void skipLongRecord();
    // An LF right behind the CR that ended the last record or empty line belongs to it.
    void dropLineFeedAfterCarriageReturn();

    enum class ScanState { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    // The state behind `c` (no line end outside quotes): a quote at the start of a field
    // opens quotes; in quotes a quote closes them, or stands for one when doubled.
    static ScanState stateBehind(ScanState state, char c, char delimiter) {
        if (state == ScanState::Quoted)
            return c == '"' ? ScanState::QuoteInQuoted : ScanState::Quoted;
        if (c == delimiter)
            return ScanState::FieldStart;
        if (c == '"' && state != ScanState::Unquoted)
            return ScanState::Quoted;
        return ScanState::Unquoted;
    }

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0; // first byte not yet returned
    std::size_t end_ = 0;   // end of the data read
    std::size_t scan_ = 0;  // where the scan for the record end goes on
    ScanState state_ = ScanState::FieldStart;
    std::size_t textEnd_ = 0; // of the record found: its line end
    std::size_t next_ = 0;    // behind the line end
    std::size_t quoteAt_ = 0; // the quote that opened the Quoted state
    bool quoteFree_ = false;  // the record end was found without a quote on the way
    bool afterCarriageReturn_ = false;
    bool skipPending_ = false; // the rest of a long record is skipped by the next call
    std::uint64_t line_ = 1;   // the line of the byte at begin_
    std::size_t mostFields_ = SIZE_MAX;
    bool atEnd_ = false;
    bool delimiterKnown_ = false;
    char delimiter_ = ',';
    std::string inputStart_;
    std::uint64_t consumedBefore_ = 0;
};

} // namespace penman::batch

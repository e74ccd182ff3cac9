// The table reader: the delimiter of the header, quoting, line ends of any mix, the
// byte-order mark, empty lines, the line each record starts on, and quotes that are never
// closed or records that outgrow the limit; every case read in one piece and in pieces of
// one and of seven bytes.
#include "memory_streams.h"
#include "table_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace penman::batch {
namespace {

using testing::MemorySource;

// Each test hands bytes to a TableReader through a memory source and compares what comes back.
// readAll drives the usual path: it detects the delimiter first, then takes records until next
// returns false, and stores each record's fields, flag and starting line at the same index of
// three vectors. Tests that need the reader between two records, for its byte count or its field
// limit, call it directly.
struct ReadResult {
    char delimiter;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> flags; // "long", "open L+N" (the quote's line, the lines it took), "" otherwise
    std::vector<std::uint64_t> lines;
};

std::string flagOf(const Record& record) {
    // Tested first, so a record that is too long reads as "long" whatever its quote state is; the
    // second half of the test of quotes beyond the limit expects exactly that.
    if (record.tooLong)
        return "long";
    if (record.openQuote == Record::OpenQuote::None)
        return "";
    return std::string(record.openQuote == Record::OpenQuote::AtEndOfInput ? "open " : "open at the limit ") +
           std::to_string(record.openQuoteLine) + "+" + std::to_string(record.openQuoteLines);
}

ReadResult readAll(const std::string& input, std::size_t piece) {
    MemorySource source(input, piece);
    TableReader reader(source);
    ReadResult result;
    // Detection looks at the header without using it up: the first call of next still returns the
    // header as a record.
    result.delimiter = reader.detectDelimiter();
    Record record;
    while (reader.next(record)) {
        // The fields are copied into strings of their own, because the next turn of the loop fills
        // the same Record again. A record that is too long adds an empty list here, which keeps
        // the three vectors in step.
        result.records.emplace_back(record.fields.begin(), record.fields.end());
        result.flags.push_back(flagOf(record));
        result.lines.push_back(record.line);
    }
    return result;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(TableReader, SplitsRecordsAndFields) {
    struct Case {
        std::string name;
        std::string input;
        char delimiter;
        Rows records;
        // Left empty, it stands for no flag on any record; the loop below then fills in one "" for
        // each expected record.
        std::vector<std::string> flags = {};
        std::vector<std::uint64_t> lines = {}; // checked when given
    };
    const std::vector<Case> cases = {
        {"commas", "a,b,c\n1,2,3\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"a semicolon header", "a;b,c\n1;2,5\n", ';', {{"a", "b,c"}, {"1", "2,5"}}},
        {"a tab wins over a semicolon", "a\tb;c\n1\t2;3\n", '\t', {{"a", "b;c"}, {"1", "2;3"}}},
        {"CR LF line ends", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
        {"no line end at the end", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
        {"empty lines skipped, also before the header",
         "\n\r\na,b\n\n1,2\r\n\r\n\n3,4\n",
         ',',
         {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        {"a byte-order mark", "\xEF\xBB\xBFQs;Ta\n1;2\n", ';', {{"Qs", "Ta"}, {"1", "2"}}},
        {"empty fields", ",a,,\n", ',', {{"", "a", "", ""}}},
        {"quotes around a delimiter", "\"a,b\",c\n", ',', {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", ',', {{"say \"hi\"", "x"}}},
        {"line ends inside quotes",
         "\"two\nlines\",\"cr\r\nlf\"\n1,2\n",
         ',',
         {{"two\nlines", "cr\r\nlf"}, {"1", "2"}}},
        {"an empty quoted field is a record", "\"\"\n", ',', {{""}}},
        {"a quote inside an unquoted field is text", "ab\"c,d\n1,2\n", ',', {{"ab\"c", "d"}, {"1", "2"}}},
        {"text behind a closing quote is kept", "\"ab\"cd,e\n", ',', {{"abcd", "e"}}},
        {"a quote never closed is a character, the record ends with its line",
         "a,b\n1,\"2,3\n4,5\n",
         ',',
         {{"a", "b"}, {"1", "\"2", "3"}, {"4", "5"}},
         {"", "open 2+2", ""},
         {1, 2, 3}},
        {"a quote never closed behind a quoted field with a line end",
         "a,b,c\r\n\"x\r\ny\",\"open,1\r\n2,3\r\n",
         ',',
         {{"a", "b", "c"}, {"x\r\ny", "\"open", "1"}, {"2", "3"}},
         {"", "open 3+2", ""},
         {1, 2, 4}},
        {"a quote never closed on the last line, CR alone",
         "a\r\"x\ry\r",
         ',',
         {{"a"}, {"\"x"}, {"y"}},
         {"", "open 2+2", ""},
         {1, 2, 3}},
        {"LF, CR LF and CR alone in any mix, row for row",
         "a,b\r1,2\r\n3,4\n5,6\r7,8",
         ',',
         {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}},
         {},
         {1, 2, 3, 4, 5}},
        {"a CR LF header, then CR alone",
         "a,b\r\n1,2\r3,4\r",
         ',',
         {{"a", "b"}, {"1", "2"}, {"3", "4"}},
         {},
         {1, 2, 3}},
        {"empty lines of each kind count as lines",
         "\r\n\ra\n\r\n\r\rb\n\n\"c\nd\"\ne\n",
         ',',
         {{"a"}, {"b"}, {"c\nd"}, {"e"}},
         {},
         {3, 7, 9, 11}},
        {"blanks are kept", " a , b \n", ',', {{" a ", " b "}}},
        {"nothing at all", "", ',', {}},
        {"only a byte-order mark", "\xEF\xBB\xBF", ',', {}},
    };
    for (const Case& c : cases) {
        // Pieces of one byte put a refill between CR and LF, inside the byte-order mark and
        // between doubled quotes, so the reader has to carry its state over each of these places.
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(c.name + ", pieces of " + std::to_string(piece));
            const ReadResult result = readAll(c.input, piece);
            EXPECT_EQ(result.delimiter, c.delimiter);
            EXPECT_EQ(result.records, c.records);
            std::vector<std::string> flags = c.flags;
            if (flags.empty())
                flags.assign(c.records.size(), "");
            EXPECT_EQ(result.flags, flags);
            if (!c.lines.empty()) {
                EXPECT_EQ(result.lines, c.lines);
            }
        }
    }
}

TEST(TableReader, ARecordBeyondTheLimitKeepsNoFieldsAndTheNextIsRead) {
    // The run of x alone is one byte over the limit, before the comma is reached. The record is
    // still returned, without fields, so rows and line numbers behind it do not shift.
    const std::string input = "a,b\n" + std::string(MOST_RECORD_BYTES + 1, 'x') + ",y\n1,2\n";
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4093}}) {
        const ReadResult result = readAll(input, piece);
        EXPECT_EQ(result.records, (Rows{{"a", "b"}, {}, {"1", "2"}}));
        EXPECT_EQ(result.flags, (std::vector<std::string>{"", "long", ""}));
        EXPECT_EQ(result.lines, (std::vector<std::uint64_t>{1, 2, 3}));
    }
}

// A quote that would take in more than the limit: a character, and every line behind its
// own read as rows. When its own line is beyond the limit, that line keeps no fields.
TEST(TableReader, AQuoteNotClosedWithinTheLimitIsACharacterAndTheLinesBehindItAreRows) {
    // 300000 rows of 4 bytes are 1200000 bytes, more than the limit of 1048576, so the open quote
    // meets the limit and not the end of the input.
    std::string rows;
    for (int i = 0; i < 300000; ++i)
        rows += "1,2\n";
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4093}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        ReadResult result = readAll("a,b\n\"x,1\n" + rows, piece);
        // The header, the row with the quote and the 300000 rows behind it: none of them is
        // swallowed.
        ASSERT_EQ(result.records.size(), 300002u);
        EXPECT_EQ(result.records[1], (std::vector<std::string>{"\"x", "1"}));
        // Only the beginning is compared; how many lines fit before the limit is left open.
        EXPECT_EQ(result.flags[1].rfind("open at the limit 2+", 0), 0u) << result.flags[1];
        EXPECT_EQ(result.records.back(), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(result.lines.back(), 300002u);

        // The quote and MOST_RECORD_BYTES letters make the quote's own line one byte too long, so
        // this row loses its fields instead of being read with the quote as a character.
        result = readAll("a,b\n\"" + std::string(MOST_RECORD_BYTES, 'x') + "\n" + rows, piece);
        ASSERT_EQ(result.records.size(), 300002u);
        EXPECT_EQ(result.flags[1], "long");
        EXPECT_EQ(result.records[2], (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(result.lines[2], 3u);
    }
}

// A line that never ends (a device of zeros) gives its record at the limit, before the
// rest of it is read.
TEST(TableReader, ALineBeyondTheLimitIsToldBeforeItsEndIsRead) {
    // This source never returns 0, which would mean the end of the input, and never gives a line
    // end. A reader that looked for either before returning would hang here.
    class EndlessZeros final : public ByteSource {
    public:
        std::size_t read(char* into, std::size_t most) override {
            std::memset(into, 0, most);
            return most;
        }
    } zeros;
    TableReader reader(zeros);
    // Detection must stop at a bound too, as it meets the same endless line before next does.
    reader.detectDelimiter();
    Record record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_TRUE(record.tooLong);
}

TEST(TableReader, ARecordAtTheLimitIsRead) {
    // The field and ",y" are exactly MOST_RECORD_BYTES together; the CR LF behind them does not
    // count towards the limit.
    const std::string field(MOST_RECORD_BYTES - 2, 'x');
    const ReadResult result = readAll("a,b\n" + field + ",y\r\n1,2\n", 65536);
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[1], (std::vector<std::string>{field, "y"}));
    EXPECT_EQ(result.flags[1], "");
}

TEST(TableReader, AnyNumberOfEmptyLinesBeforeTheHeader) {
    for (const std::string emptyLine : {"\n", "\r\n"}) {
        SCOPED_TRACE(emptyLine == "\n" ? "LF" : "CR LF");
        std::string input;
        // The line ends alone come to twice the limit, or four times with CR LF, so empty lines
        // must not add up to one overlong record.
        for (std::size_t i = 0; i < 2 * MOST_RECORD_BYTES; ++i)
            input += emptyLine;
        const ReadResult result = readAll(input + "a;b\n1;2\n", 65536);
        EXPECT_EQ(result.delimiter, ';');
        EXPECT_EQ(result.records, (Rows{{"a", "b"}, {"1", "2"}}));
    }
}

// A row of a hundred thousand delimiters keeps no more fields than it was told to (the
// header's count), counts them all, and its kept fields are its first ones, unquoted.
TEST(TableReader, ARowKeepsAtMostTheFieldsAskedAndCountsThemAll) {
    MemorySource source("a,b,c\n\"x\"\"1\",y," + std::string(100000, ',') + "\n1,2\n", 4096);
    TableReader reader(source);
    reader.detectDelimiter();
    Record record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.fieldCount, 3u);
    // Set only after the header is read, since its own count is the limit for the rows that
    // follow.
    reader.keepAtMostFields(record.fieldCount);
    ASSERT_TRUE(reader.next(record));
    // Two fields with text, then an empty one before the first of the 100000 commas and one behind
    // each of them: 2 + 1 + 100000.
    EXPECT_EQ(record.fieldCount, 100003u);
    EXPECT_EQ(std::vector<std::string>(record.fields.begin(), record.fields.end()),
              (std::vector<std::string>{"x\"1", "y", ""}));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.fieldCount, 2u);
    // The same Record held three fields before, so a shorter row must leave none of them behind.
    EXPECT_EQ(record.fields.size(), 2u);
}

TEST(TableReader, CountsTheBytesTaken) {
    // The literal is split because the "a" of the header would otherwise be read as another hex
    // digit of the last escape.
    MemorySource source("\xEF\xBB\xBF"
                        "a,b\n1,2\n",
                        3);
    TableReader reader(source);
    reader.detectDelimiter();
    Record record;
    ASSERT_TRUE(reader.next(record));
    // Three bytes of the mark and four of the header line. The source hands out three bytes at a
    // time, so 9 have been read by now: bytes read ahead are not counted.
    EXPECT_EQ(reader.bytesConsumed(), 7u);
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(reader.bytesConsumed(), 11u);
    EXPECT_FALSE(reader.next(record));
}

} // namespace
} // namespace penman::batch

// The table reader: the delimiter of the header, quoting, line ends, the byte-order mark,
// empty lines, and records that end the input or outgrow the limit; every case read in
// one piece and in pieces of one and of seven bytes.
#include "memory_streams.h"
#include "table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace penman::batch {
namespace {

using testing::MemorySource;

struct ReadResult {
    char delimiter;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> flags; // "long", "open" per record, "" otherwise
};

ReadResult readAll(const std::string& input, std::size_t piece) {
    MemorySource source(input, piece);
    TableReader reader(source);
    ReadResult result;
    result.delimiter = reader.detectDelimiter();
    Record record;
    while (reader.next(record)) {
        result.records.emplace_back(record.fields.begin(), record.fields.end());
        result.flags.push_back(record.tooLong ? "long" : record.unterminatedQuote ? "open" : "");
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
        std::vector<std::string> flags = {};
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
        {"a quoted field still open at the end",
         "a,b\n1,\"2,3\n4,5\n",
         ',',
         {{"a", "b"}, {"1", "2,3\n4,5\n"}},
         {"", "open"}},
        {"blanks are kept", " a , b \n", ',', {{" a ", " b "}}},
        {"nothing at all", "", ',', {}},
        {"only a byte-order mark", "\xEF\xBB\xBF", ',', {}},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(c.name + ", pieces of " + std::to_string(piece));
            const ReadResult result = readAll(c.input, piece);
            EXPECT_EQ(result.delimiter, c.delimiter);
            EXPECT_EQ(result.records, c.records);
            std::vector<std::string> flags = c.flags;
            if (flags.empty())
                flags.assign(c.records.size(), "");
            EXPECT_EQ(result.flags, flags);
        }
    }
}

TEST(TableReader, ARecordBeyondTheLimitKeepsNoFieldsAndTheNextIsRead) {
    for (const bool quoted : {false, true}) {
        SCOPED_TRACE(quoted ? "inside quotes" : "plain");
        const std::string big =
            quoted ? "\"" + std::string(MOST_RECORD_BYTES, 'x') + "\n\"" : std::string(MOST_RECORD_BYTES + 1, 'x');
        const std::string input = "a,b\n" + big + ",y\n1,2\n";
        for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4093}}) {
            const ReadResult result = readAll(input, piece);
            EXPECT_EQ(result.records, (Rows{{"a", "b"}, {}, {"1", "2"}}));
            EXPECT_EQ(result.flags, (std::vector<std::string>{"", "long", ""}));
        }
    }
}

TEST(TableReader, ARecordAtTheLimitIsRead) {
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
    reader.keepAtMostFields(record.fieldCount);
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.fieldCount, 100003u);
    EXPECT_EQ(std::vector<std::string>(record.fields.begin(), record.fields.end()),
              (std::vector<std::string>{"x\"1", "y", ""}));
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.fieldCount, 2u);
    EXPECT_EQ(record.fields.size(), 2u);
}

TEST(TableReader, CountsTheBytesTaken) {
    MemorySource source("\xEF\xBB\xBF"
                        "a,b\n1,2\n",
                        3);
    TableReader reader(source);
    reader.detectDelimiter();
    Record record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(reader.bytesConsumed(), 7u);
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(reader.bytesConsumed(), 11u);
    EXPECT_FALSE(reader.next(record));
}

} // namespace
} // namespace penman::batch

// Arbitrary bytes as a batch table through the whole table run of either program, held
// against a model of the documented rules written here without the batch reader: the
// first byte chooses the program, the result form and the size of the pieces in which the
// input arrives (1 to 63 bytes, or all at once), so that records cross the reader's
// refills at every place. The model splits the input itself (the byte-order mark, the
// header's delimiter and line end chosen outside quotes, RFC 4180 quotes, CR LF and CR
// alone, empty lines), decides itself whether the header is accepted, and the output,
// split by a reader of its own too, must hold: the header's fields and the result,
// error and reason columns; one row per input record, in order; each row's own fields as
// read (the missing ones empty); the shape errors as the model sees them; and either every
// result and no error, or no result and an error.
#include "dewpoint_program.h"
#include "extended.h"
#include "table_reader.h"
#include "table_run.h"
#include "table_writer.h"
#include "wetbulb_program.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace penman;
using namespace penman::batch;

class PieceSource final : public ByteSource {
public:
    PieceSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::size_t read(char* into, std::size_t most) override {
        std::size_t count = bytes_.size() - position_;
        if (count > most)
            count = most;
        if (count > piece_)
            count = piece_;
        std::memcpy(into, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

private:
    std::string_view bytes_;
    std::size_t piece_;
    std::size_t position_ = 0;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "table fuzzer: %s\n", what.c_str());
    std::abort();
}

struct ModelRecord {
    std::vector<std::string> fields;
    bool unterminatedQuote = false;
};

// The header line as the documentation tells it: a quote at the start of the line or
// right after a comma, semicolon or tab opens a quoted field (a doubled quote stays in
// it); the line ends at the first LF or CR outside quotes. Its delimiter: a tab if one
// stands outside quotes, else a semicolon if one does, else a comma; its line end CR alone
// when it ends with a CR not followed by an LF, else LF.
void chooseDelimiterAndLineEnd(std::string_view text, char& delimiter, char& lineEnd) {
    bool quoted = false, tab = false, semicolon = false;
    lineEnd = '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool fieldStart = i == 0 || text[i - 1] == ',' || text[i - 1] == ';' || text[i - 1] == '\t';
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"' && fieldStart) {
            quoted = true;
        } else if (c == '\n') {
            break;
        } else if (c == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n')
                lineEnd = '\r';
            break;
        } else if (c == '\t') {
            tab = true;
        } else if (c == ';') {
            semicolon = true;
        }
    }
    delimiter = tab ? '\t' : semicolon ? ';' : ',';
}

// The fields of a record's text: a quote at the start of a field opens it, a doubled
// quote inside is one quote, the text behind its closing quote up to the delimiter stays.
void splitFields(std::string_view raw, char delimiter, std::vector<std::string>& fields) {
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (i < raw.size() && raw[i] == '"') {
            for (++i; i < raw.size(); ++i) {
                if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"')
                    field += raw[i++];
                else if (raw[i] == '"')
                    break;
                else
                    field += raw[i];
            }
            if (i < raw.size())
                ++i; // the closing quote
        }
        while (i < raw.size() && raw[i] != delimiter)
            field += raw[i++];
        fields.push_back(field);
        if (i == raw.size())
            return;
        ++i; // the delimiter
    }
}

// The records of `text`: a record ends at `lineEnd` outside quotes, a quote at the start
// of a field opens a quoted field, in which a doubled quote is a quote and the delimiter
// and line ends are text. An LF record loses a CR at its end (unless the input ended inside
// quotes); an empty record is no record.
std::vector<ModelRecord> splitRecords(std::string_view text, char delimiter, char lineEnd) {
    std::vector<ModelRecord> records;
    std::size_t start = 0;
    while (start < text.size()) {
        enum { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = FieldStart;
        std::size_t i = start;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (state == Quoted) {
                if (c == '"')
                    state = QuoteInQuoted;
                continue;
            }
            if (c == lineEnd)
                break;
            if (c == delimiter)
                state = FieldStart;
            else if (c == '"' && (state == FieldStart || state == QuoteInQuoted))
                state = Quoted;
            else
                state = Unquoted;
        }
        const bool unterminated = i == text.size() && state == Quoted;
        std::string_view raw = text.substr(start, i - start);
        start = i + 1;
        if (lineEnd == '\n' && !unterminated && !raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        if (raw.empty())
            continue;
        ModelRecord record;
        record.unterminatedQuote = unterminated;
        splitFields(raw, delimiter, record.fields);
        records.push_back(record);
    }
    return records;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    while (!text.empty() && blanks.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && blanks.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

// The field of each of the five columns, each named exactly once; nothing when one is
// missing or doubled.
std::optional<std::vector<std::size_t>> columnFields(const ProgramDescription& program, const ModelRecord& header) {
    const std::string names[] = {"qs", "ta", lowerCase(program.humidity().column), "vp", "p"};
    std::vector<std::size_t> fields;
    for (const std::string& name : names) {
        int found = 0;
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            if (lowerCase(trimmed(header.fields[i], " \t")) == name) {
                if (found++ == 0)
                    fields.push_back(i);
            }
        }
        if (found != 1)
            return std::nullopt;
    }
    return fields;
}

// Whether the first bytes say the input is no text table: a NUL among them, or the mark
// of UTF-16, a zip archive, an old binary workbook, gzip data or a PDF.
bool notText(std::string_view start) {
    start = start.substr(0, 16);
    if (start.find('\0') != std::string_view::npos)
        return true;
    for (const std::string_view mark :
         {std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF"), std::string_view("PK\x03\x04"),
          std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), std::string_view("\x1F\x8B"), std::string_view("%PDF")})
        if (start.substr(0, mark.size()) == mark)
            return true;
    return false;
}

// A plain decimal a logger writes: an optional "-", one to six digits, and a point with
// one to three digits.
bool isPlainDecimal(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 7)
        ++i, ++digits;
    if (digits == 0 || digits > 6)
        return false;
    if (i == text.size())
        return true;
    if (text[i++] != '.')
        return false;
    std::size_t decimals = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++decimals;
    return i == text.size() && decimals >= 1 && decimals <= 3;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (std::size_t{1} << 19)) // the model knows no record beyond 1 MiB
        return 0;
    const ProgramDescription& program = (data[0] & 1) ? wetbulb::WET_BULB_PROGRAM : dewpoint::DEW_POINT_PROGRAM;
    const NumberForm form = (data[0] & 2) ? NumberForm::Shortest : NumberForm::Dialogue;
    const std::size_t piece = (data[0] >> 2) == 63 ? size : (data[0] >> 2) + 1;
    const std::string_view table(reinterpret_cast<const char*>(data + 1), size - 1);

    PieceSource source(table, piece);
    StringSink sink;
    TableReader reader(source);
    TableWriter writer(sink, reader.detectDelimiter());
    const TableOutcome outcome = runTable(program, reader, writer, {.form = form, .cells = {}});

    // The model: the byte-order mark, the line ends before the header, the header line.
    std::string_view text = table;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    char delimiter = ',', lineEnd = '\n';
    chooseDelimiterAndLineEnd(text, delimiter, lineEnd);
    if (writer.delimiter() != delimiter)
        fail(std::string("delimiter '") + writer.delimiter() + "', the model's '" + delimiter + "'");
    const std::vector<ModelRecord> records = splitRecords(text, delimiter, lineEnd);
    const std::optional<std::vector<std::size_t>> columns =
        records.empty() || records[0].unterminatedQuote || notText(table) ? std::nullopt
                                                                          : columnFields(program, records[0]);
    if (!columns) {
        if (outcome.end != TableOutcome::End::HeaderError || !sink.text.empty())
            fail("a header the model refuses was taken, or output written");
        return 0;
    }
    if (outcome.end != TableOutcome::End::Done)
        fail("a header the model accepts was refused: " + outcome.message);

    const std::vector<ModelRecord> output = splitRecords(sink.text, delimiter, '\n');
    if (output.size() != records.size() || outcome.rows + 1 != records.size())
        fail(std::to_string(records.size()) + " input records, " + std::to_string(output.size()) + " output rows");
    const std::size_t headerFields = records[0].fields.size();
    const std::size_t resultCount = program.resultLines.size();
    const std::size_t width = headerFields + resultCount + 2;
    for (std::size_t r = 0; r < output.size(); ++r) {
        const std::vector<std::string>& out = output[r].fields;
        const std::string where = "row " + std::to_string(r) + ": ";
        if (output[r].unterminatedQuote || out.size() != width)
            fail(where + std::to_string(out.size()) + " fields, not " + std::to_string(width));
        for (std::size_t i = 0; i < headerFields; ++i) {
            const std::string expected = i < records[r].fields.size() ? records[r].fields[i] : std::string();
            if (out[i] != expected)
                fail(where + "field " + std::to_string(i) + " is '" + out[i] + "', not '" + expected + "'");
        }
        if (r == 0) {
            for (std::size_t i = 0; i < resultCount; ++i)
                if (out[headerFields + i] != program.resultLines[i].column)
                    fail("the header's result column " + out[headerFields + i]);
            if (out[width - 2] != "error" || out[width - 1] != "reason")
                fail("the header's error and reason columns");
            continue;
        }
        const std::string& error = out[width - 2];
        const std::string& reason = out[width - 1];
        std::string shape;
        if (records[r].unterminatedQuote)
            shape = "a quoted field is not closed before the end of the input";
        else if (records[r].fields.size() != headerFields)
            shape = "the row has " + std::to_string(records[r].fields.size()) + " fields, the header " +
                    std::to_string(headerFields);
        if (!shape.empty() && (error != shape || !reason.empty()))
            fail(where + "the error '" + error + "', the model's '" + shape + "'");
        std::size_t resultsGiven = 0;
        for (std::size_t i = 0; i < resultCount; ++i)
            resultsGiven += out[headerFields + i].empty() ? 0 : 1;
        if (error.empty() ? resultsGiven != resultCount || !reason.empty() : resultsGiven != 0)
            fail(where + "results and error together, or neither");
        if (shape.empty()) {
            bool plain = true;
            for (const std::size_t field : *columns)
                plain = plain && isPlainDecimal(trimmed(records[r].fields[field], " \t\n"));
            if (plain && !error.empty() && error.rfind("Error", 0) != 0 && error != program.rangeMessage)
                fail(where + "plain decimals, yet the error '" + error + "'");
        }
    }
    return 0;
}

// Arbitrary bytes as a batch table through the whole table run of either program, held
// against a model of the documented rules written here without the batch reader. The
// first byte chooses the program, the result form and the size of the pieces in which the
// input arrives (1 to 63 bytes, or all at once), so that records cross the reader's
// refills at every place; the second chooses the options: --decimal-comma, --na (none, a
// code by value, codes by text and by value), --delimiter (none or one of four) and
// --jobs (1, 2 or 3; with more than one the bytes must be those of one thread too, in
// blocks of three times the piece size). The
// model splits the input itself (the byte-order mark, the header's delimiter chosen
// outside quotes, RFC 4180 quotes, LF, CR LF and CR alone in any mix, empty lines, a
// quote never closed read as a character), counts its lines, decides itself whether the
// header is accepted, and the output must hold: no CR or LF outside quotes but the LF
// that ends each row; the header's fields and the result, error and reason columns; one
// row per input record, in order, of the header's width; each row's own fields as read
// (the missing ones empty); the shape errors as the model sees them; the line of every
// error row in its reason; a missing-value code's cell missing; and either every result
// and no error, or no result and an error.
#include "dewpoint_program.h"
#include "extended.h"
#include "header_columns.h"
#include "missing_codes.h"
#include "table_reader.h"
#include "table_run.h"
#include "table_writer.h"
#include "wetbulb_program.h"

#include <algorithm>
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
    std::uint64_t line = 0;       // the line it starts on
    std::uint64_t quoteLine = 0;  // a quote never closed: its line; else 0
    std::uint64_t quoteLines = 0; // and the lines from it to the end of the input
};

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The header line as the documentation tells it: a quote at the start of the line or
// right after a delimiter (a comma, semicolon or tab, or the one given) opens a quoted
// field (a doubled quote stays in it); the line ends at the first LF or CR outside quotes.
// Its delimiter: the given one, else a tab if one stands outside quotes, else a semicolon
// if one does, else a comma.
char chooseDelimiter(std::string_view text, char given) {
    const auto isDelimiter = [given](char c) { return given != 0 ? c == given : c == ',' || c == ';' || c == '\t'; };
    bool quoted = false, tab = false, semicolon = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool fieldStart = i == 0 || isDelimiter(text[i - 1]);
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"' && fieldStart) {
            quoted = true;
        } else if (isLineEnd(c)) {
            break;
        } else if (c == '\t') {
            tab = true;
        } else if (c == ';') {
            semicolon = true;
        }
    }
    return given != 0 ? given : tab ? '\t' : semicolon ? ';' : ',';
}

// The fields of a record's text: a quote at the start of a field opens it, a doubled
// quote inside is one quote, the text behind its closing quote up to the delimiter stays.
void splitFields(std::string_view raw, char delimiter, std::vector<std::string>& fields,
                 std::size_t literalQuote = std::string_view::npos) {
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (i < raw.size() && raw[i] == '"' && i != literalQuote) {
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

// The line ends in `text`: an LF, a CR LF and a CR alone one each.
std::uint64_t lineEnds(std::string_view text) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    return count;
}

// The records of `text`, which starts on line `line`: a record ends at an LF, a CR LF or
// a CR alone outside quotes; a quote at the start of a field opens a quoted field, in
// which a doubled quote is a quote and the delimiter and line ends are text. A quote
// still open at the end of the text is a character, and its record ends at the first line
// end behind it. An empty record is no record, but its line counts.
std::vector<ModelRecord> splitRecords(std::string_view text, char delimiter, std::uint64_t line) {
    std::vector<ModelRecord> records;
    std::size_t start = 0;
    while (start < text.size()) {
        enum { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = FieldStart;
        std::size_t i = start, quoteAt = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (state == Quoted) {
                if (c == '"')
                    state = QuoteInQuoted;
                continue;
            }
            if (isLineEnd(c))
                break;
            if (c == delimiter) {
                state = FieldStart;
            } else if (c == '"' && state == FieldStart) {
                state = Quoted;
                quoteAt = i;
            } else if (c == '"' && state == QuoteInQuoted) {
                state = Quoted;
            } else {
                state = Unquoted;
            }
        }
        ModelRecord record;
        record.line = line;
        std::size_t literalQuote = std::string_view::npos;
        if (state == Quoted) { // the input ended inside quotes
            record.quoteLine = line + lineEnds(text.substr(start, quoteAt - start));
            literalQuote = quoteAt - start;
            const std::string_view rest = text.substr(quoteAt);
            record.quoteLines = lineEnds(rest) + (isLineEnd(rest.back()) ? 0 : 1);
            for (i = quoteAt + 1; i < text.size() && !isLineEnd(text[i]); ++i) {
            }
        }
        const std::string_view raw = text.substr(start, i - start);
        line += 1 + lineEnds(raw);
        start = i + 1;
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++start; // CR LF
        if (raw.empty())
            continue;
        splitFields(raw, delimiter, record.fields, literalQuote);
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

// A plain decimal a logger writes: an optional "-", one to six digits, and a decimal
// mark with one to three digits.
bool isPlainDecimal(std::string_view text, char mark) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 7)
        ++i, ++digits;
    if (digits == 0 || digits > 6)
        return false;
    if (i == text.size())
        return true;
    if (text[i++] != mark)
        return false;
    std::size_t decimals = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++decimals;
    return i == text.size() && decimals >= 1 && decimals <= 3;
}

// The options of a run, from the input's second byte.
struct Options {
    bool decimalComma = false;
    const char* missing = nullptr; // the --na list
    char delimiter = 0;            // given, or 0
    unsigned jobs = 1;
};

Options optionsOf(std::uint8_t byte) {
    static constexpr const char* MISSING[] = {nullptr, "-9999", "NA;-99,9", "x;-1"};
    static constexpr char DELIMITERS[] = {0, ',', ';', '\t', 0, '|', 0, 0};
    return {.decimalComma = (byte & 1) != 0,
            .missing = MISSING[(byte >> 1) & 3],
            .delimiter = DELIMITERS[(byte >> 3) & 7],
            .jobs = (byte >> 6) == 0 ? 1u : (byte >> 6)};
}

struct Run {
    TableOutcome outcome;
    std::string output;
    char delimiter;
};

Run runTableOf(const ProgramDescription& program, std::string_view table, std::size_t piece, NumberForm form,
               const Options& options, unsigned jobs) {
    PieceSource source(table, piece);
    StringSink sink;
    TableReader reader(source);
    TableWriter writer(sink, reader.detectDelimiter(options.delimiter));
    TableOptions tableOptions{.form = form, .cells = {}};
    // On many threads, blocks of 3 to 189 bytes, cut everywhere in a small table, where the
    // input comes in pieces; blocks as large as the program's where it comes at once.
    if (piece < table.size())
        tableOptions.blockBytes = 3 * piece;
    tableOptions.cells.decimalComma = options.decimalComma;
    if (options.missing != nullptr)
        addListedCodes(tableOptions.cells.missing, options.missing, options.decimalComma);
    TableOutcome outcome = runTable(program, reader, writer, tableOptions, nullptr, jobs);
    return {std::move(outcome), std::move(sink.text), writer.delimiter()};
}

// Whether a cell (without its blanks) is a code of the --na list: its text, or a plain
// decimal of a code's value.
bool isMissingCode(std::string_view cell, const Options& options) {
    if (options.missing == nullptr)
        return false;
    const char mark = options.decimalComma ? ',' : '.';
    std::string_view list = options.missing;
    for (;;) {
        const std::size_t end = list.find_first_of(options.decimalComma ? ";" : ";,");
        const std::string_view code = list.substr(0, end);
        if (cell == code)
            return true;
        if (isPlainDecimal(cell, mark) && isPlainDecimal(code, mark)) {
            std::string a(cell), b(code);
            std::replace(a.begin(), a.end(), ',', '.');
            std::replace(b.begin(), b.end(), ',', '.');
            if (std::strtod(a.c_str(), nullptr) == std::strtod(b.c_str(), nullptr))
                return true;
        }
        if (end == std::string_view::npos)
            return false;
        list.remove_prefix(end + 1);
    }
}

// Every CR and LF of the output stands inside quotes, but the LF that ends each row.
void checkQuoting(std::string_view output, char delimiter) {
    bool quoted = false, fieldStart = true;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const char c = output[i];
        if (quoted) {
            if (c == '"')
                quoted = i + 1 < output.size() && output[i + 1] == '"' ? (++i, true) : false;
            continue;
        }
        if (c == '\r' || (c == '\n' && i + 1 < output.size() && output[i + 1] == '\r'))
            fail("a CR outside quotes in the output, at byte " + std::to_string(i));
        if (c == '"' && fieldStart)
            quoted = true;
        fieldStart = c == '\n' || c == delimiter;
    }
    if (quoted)
        fail("the output ends inside quotes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > (std::size_t{1} << 19)) // the model knows no record beyond 1 MiB
        return 0;
    const ProgramDescription& program = (data[0] & 1) ? wetbulb::WET_BULB_PROGRAM : dewpoint::DEW_POINT_PROGRAM;
    const NumberForm form = (data[0] & 2) ? NumberForm::Shortest : NumberForm::Dialogue;
    const std::size_t piece = (data[0] >> 2) == 63 ? size : (data[0] >> 2) + 1;
    const Options options = optionsOf(data[1]);
    const std::string_view table(reinterpret_cast<const char*>(data + 2), size - 2);

    const Run run = runTableOf(program, table, piece, form, options, options.jobs);
    const TableOutcome& outcome = run.outcome;
    if (options.jobs > 1 && run.output != runTableOf(program, table, piece, form, options, 1).output)
        fail("the rows on " + std::to_string(options.jobs) + " threads are not the bytes of one");

    // The model: the byte-order mark, the line ends before the header, the header line.
    std::string_view text = table;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::uint64_t line = 1;
    while (!text.empty() && isLineEnd(text.front())) {
        if (!(text.size() > 1 && text[0] == '\r' && text[1] == '\n'))
            ++line;
        text.remove_prefix(1);
    }
    const char delimiter = chooseDelimiter(text, options.delimiter);
    if (run.delimiter != delimiter)
        fail(std::string("delimiter '") + run.delimiter + "', the model's '" + delimiter + "'");
    const std::vector<ModelRecord> records = splitRecords(text, delimiter, line);
    const bool commaClash = options.decimalComma && delimiter == ',';
    const std::optional<std::vector<std::size_t>> columns =
        records.empty() || records[0].quoteLine != 0 || notText(table) || commaClash
            ? std::nullopt
            : columnFields(program, records[0]);
    if (!columns) {
        if (outcome.end != TableOutcome::End::HeaderError || !run.output.empty())
            fail("a header the model refuses was taken, or output written");
        return 0;
    }
    if (outcome.end != TableOutcome::End::Done)
        fail("a header the model accepts was refused: " + outcome.message);

    checkQuoting(run.output, delimiter);
    const std::vector<ModelRecord> output = splitRecords(run.output, delimiter, 1);
    if (output.size() != records.size() || outcome.rows + 1 != records.size())
        fail(std::to_string(records.size()) + " input records, " + std::to_string(output.size()) + " output rows");
    const std::size_t headerFields = records[0].fields.size();
    const std::size_t resultCount = program.resultLines.size();
    const std::size_t width = headerFields + resultCount + 2;
    const auto names = observationNames(program);
    const char mark = options.decimalComma ? ',' : '.';
    for (std::size_t r = 0; r < output.size(); ++r) {
        const std::vector<std::string>& out = output[r].fields;
        const ModelRecord& in = records[r];
        const std::string where = "row " + std::to_string(r) + " (line " + std::to_string(in.line) + "): ";
        if (output[r].quoteLine != 0 || out.size() != width)
            fail(where + std::to_string(out.size()) + " fields, not " + std::to_string(width));
        for (std::size_t i = 0; i < headerFields; ++i) {
            const std::string expected = i < in.fields.size() ? in.fields[i] : std::string();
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
        if (in.quoteLine != 0)
            shape = "the quote opening a field on line " + std::to_string(in.quoteLine) +
                    " is never closed (it would take in the " + std::to_string(in.quoteLines) +
                    (in.quoteLines == 1 ? " line" : " lines") + " to the end of the input): it is read as a character";
        else if (in.fields.size() != headerFields)
            shape = "the row has " + std::to_string(in.fields.size()) +
                    (in.fields.size() == 1 ? " field, the header " : " fields, the header ") +
                    std::to_string(headerFields);
        if (!shape.empty() && error != shape)
            fail(where + "the error '" + error + "', the model's '" + shape + "'");
        const std::string lineReason = "line " + std::to_string(in.line);
        if (!error.empty() && reason != lineReason && reason.rfind(lineReason + ": ", 0) != 0)
            fail(where + "the reason '" + reason + "' names no line " + std::to_string(in.line));
        std::size_t resultsGiven = 0;
        for (std::size_t i = 0; i < resultCount; ++i)
            resultsGiven += out[headerFields + i].empty() ? 0 : 1;
        if (error.empty() ? resultsGiven != resultCount || !reason.empty() : resultsGiven != 0)
            fail(where + "results and error together, or neither");
        if (shape.empty()) {
            // Plain decimals: no error but a fault, the range message or a missing code.
            bool plain = true;
            std::string missing;
            for (std::size_t k = 0; k < columns->size(); ++k) {
                const std::string_view cell = trimmed(in.fields[(*columns)[k]], " \t\n");
                if (isMissingCode(cell, options) && missing.empty() && plain)
                    missing = std::string(names[k]) + ": missing (" + std::string(cell) + ")";
                plain = plain && (isPlainDecimal(cell, mark) || !missing.empty());
            }
            if (!missing.empty() && error != missing)
                fail(where + "the error '" + error + "', the model's '" + missing + "'");
            if (plain && missing.empty() && !error.empty() && error.rfind("Error", 0) != 0 &&
                error != program.rangeMessage)
                fail(where + "plain decimals, yet the error '" + error + "'");
        }
    }
    return 0;
}

// One table through each program in-process: the header checks, the passed-through
// fields, every kind of error row, the result forms, rows of every kind mixed in batches,
// and a sink that fails.
#include "cell_rules.h"
#include "dewpoint_program.h"
#include "exact_only.h"
#include "memory_streams.h"
#include "table_run.h"
#include "wetbulb_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace penman::batch {
namespace {

using testing::MemorySink;
using testing::MemorySource;
using testing::rulesWith;

// Each test sends a table given as text through runTable and compares the output bytes, the
// outcome or the summary with expected texts. runOn builds the chain of memory source, reader,
// writer and sink, and fixes the delimiter before the writer exists. Later tests take one run as
// the reference for another, changing the threads, the block size or the computing path. The
// exact-only switch is global to the process, so the test that sets it has to set it back.
struct RunResult {
    TableOutcome outcome;
    std::string output;
};

// Runs one table from text to text. With the defaults the delimiter comes from the header, one
// thread computes, the sink takes everything and the source gives up to a mebibyte at a time; a
// test changes just the argument it is about.
RunResult runOn(const ProgramDescription& program, const std::string& input, const TableOptions& options = {},
                std::size_t sinkCapacity = std::string::npos, char delimiter = 0, unsigned jobs = 1,
                std::size_t piece = 1 << 20) {
    // Source and sink are declared before the reader and the writer that refer to them, so they
    // also outlive them.
    MemorySource source(input, piece);
    MemorySink sink(sinkCapacity);
    TableReader reader(source);
    // The writer needs the delimiter when it is built, so detection runs here, before runTable
    // reads its first record. A delimiter of 0 asks for the header's own; another value overrides
    // it.
    TableWriter writer(sink, reader.detectDelimiter(delimiter));
    RunResult result;
    result.outcome = runTable(program, reader, writer, options, nullptr, jobs);
    // Holds what the sink accepted, also when the run ended early, so a refused header can be
    // checked for having written nothing.
    result.output = sink.written;
    return result;
}

const ProgramDescription& DEW = dewpoint::DEW_POINT_PROGRAM;
const ProgramDescription& WET = wetbulb::WET_BULB_PROGRAM;

const std::string DEW_RESULT_HEADER = "Qn,delta_ratio,gamma_ratio,es_Ta,e,Ea,E,PET,error,reason";
// The two commas at the end stand before the empty error and reason columns: a row has results or
// an error, not both.
const std::string EXAMPLE_RESULTS = "5.942238,.7408664,.2591336,31.66431,17.06659,9.047678,6.746962,4.722873,,";
// Eight commas for the eight empty results. An error text is added with a comma of its own, so the
// error lands in the ninth column behind the input fields.
const std::string NO_RESULTS = ",,,,,,,,";

TEST(TableRun, RowsOfTheDewPointProgram) {
    struct Case {
        std::string name;
        std::string row;      // under the header "date,Qs,Ta,Td,vp,p"
        std::string expected; // the output row
    };
    // Rows are brought to the header's six fields before the results are added: "d,20,25" is
    // padded to "d,20,25,,," and the seventh field "x" is dropped. Cells are judged in the order
    // Qs, Ta, Td, vp, p, and the first bad one gives the error: in "d,abc,1E39,,150,1000" that is
    // Qs, although Ta is out of range and Td is empty.
    const std::vector<Case> cases = {
        {"the example day", "d1,20,25,15,150,1000", "d1,20,25,15,150,1000," + EXAMPLE_RESULTS},
        {"blanks around the numbers", "d1, 20 ,25,\t15,150 ,1000", "d1, 20 ,25,\t15,150 ,1000," + EXAMPLE_RESULTS},
        {"quoted fields come out quoted only where needed", "\"d,1\",\"20\",25,15,150,1000",
         "\"d,1\",20,25,15,150,1000," + EXAMPLE_RESULTS},
        {"a quote inside a field", "say \"x\",20,25,15,150,1000",
         "\"say \"\"x\"\"\",20,25,15,150,1000," + EXAMPLE_RESULTS},
        {"all zero: the negative results", "z,0,0,0,0,0", "z,0,0,0,0,0,-1.02,1,0,6.117284,6.117284,0,-1.02,-.714,,"},
        {"error 5 at the power call of Qn", "d,20,-18,15,150,1000",
         "d,20,-18,15,150,1000" + NO_RESULTS + ",Error 5 at pgm-ctr: 11,line 2: Ta below -17.8 C"},
        {"error 5 at the power call of Ea", "d,20,20,25,150,1000",
         "d,20,20,25,150,1000" + NO_RESULTS +
             ",Error 5 at pgm-ctr: 20,line 2: Td equal to Ta or above it (or far below it): e above es_Ta"},
        {"error 6 at the saturation pressure", "d,20,1E7,10,150,1013",
         "d,20,1E7,10,150,1013" + NO_RESULTS +
             ",Error 6 at pgm-ctr: 17,line 2: Ta far too large: es_Ta beyond the single range"},
        {"1E39 in the first column asked", "d,1E39,x,,150,1000",
         "d,1E39,x,,150,1000" + NO_RESULTS +
             ",Error 6 at pgm-ctr: 1,line 2: Qs beyond the single range (3.4E+38 in size)"},
        {"1E39 in the last column asked", "d,1,2,3,4,-1E39",
         "d,1,2,3,4,-1E39" + NO_RESULTS + ",Error 6 at pgm-ctr: 5,line 2: p beyond the single range (3.4E+38 in size)"},
        {"a decimal comma", "d,20,\"17,8\",15,150,1000",
         "d,20,\"17,8\",15,150,1000" + NO_RESULTS + ",\"Ta: \"\"17,8\"\" is not a number\",line 2"},
        {"a unit behind the number", "d,20,25 C,15,150,1000",
         "d,20,25 C,15,150,1000" + NO_RESULTS + ",\"Ta: \"\"25 C\"\" is not a number\",line 2"},
        {"an empty cell is no 0", "d,20,25,,150,1000",
         "d,20,25,,150,1000" + NO_RESULTS + ",Td: the cell is empty,line 2"},
        {"a cell longer than a typed line", "d,20,25,15,150," + std::string(256, '1'),
         "d,20,25,15,150," + std::string(256, '1') + NO_RESULTS +
             ",\"p: the cell holds 256 characters, more than a typed line (255)\",line 2"},
        {"too few fields", "d,20,25", "d,20,25,,," + NO_RESULTS + ",\"the row has 3 fields, the header 6\",line 2"},
        {"too many fields", "d,20,25,15,150,1000,x",
         "d,20,25,15,150,1000" + NO_RESULTS + ",\"the row has 7 fields, the header 6\",line 2"},
        {"the first bad cell in the order asked", "d,abc,1E39,,150,1000",
         "d,abc,1E39,,150,1000" + NO_RESULTS + ",\"Qs: \"\"abc\"\" is not a number\",line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good row follows the row under test, so a fault that left state behind would show in
        // the results of the next row.
        const RunResult result = runOn(DEW, "date,Qs,Ta,Td,vp,p\n" + c.row + "\nnext,20,25,15,150,1000\n");
        // A bad row does not end the run: the outcome is Done, and the fault is told only in the
        // row and in the summary.
        EXPECT_EQ(result.outcome.end, TableOutcome::End::Done);
        // Both data rows count, with or without results; the header does not.
        EXPECT_EQ(result.outcome.rows, 2u);
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): the expected table, once a case
        EXPECT_EQ(result.output, "date,Qs,Ta,Td,vp,p," + DEW_RESULT_HEADER + "\n" + c.expected +
                                     "\nnext,20,25,15,150,1000," + EXAMPLE_RESULTS + "\n")
            << "the next row is computed as usual";
    }
}

TEST(TableRun, TheWetBulbRangeMessageAndTheOtherDelimiters) {
    const RunResult result =
        runOn(WET, "Tw\tvp\tp\tQs\tTa\r\n-1\t100\t1010\t5\t2\r\n70\t150\t1000\t20\t25\r\n-17.79\t1\t1000\t1\t1\r\n");
    // The columns are found by name, so the results are right although Tw comes first. The
    // wet-bulb program has nine results, one more than the other, because of es_Tw. Input lines
    // end in CR LF and output lines in LF alone. 70 and -17.79 lie outside the range of -17.78 to
    // 65.56 and give the message in the error column.
    EXPECT_EQ(result.output,
              "Tw\tvp\tp\tQs\tTa\tQn\tdelta_ratio\tgamma_ratio\tes_Ta\tes_Tw\te\tEa\tE\tPET\terror\treason\n"
              "-1\t100\t1010\t5\t2\t5.529315E-2\t.431958\t.568042\t7.067103\t5.686041\t3.96504\t1."
              "922697\t1.116057\t.78124\t\t\n"
              "70\t150\t1000\t20\t25\t\t\t\t\t\t\t\t\t\twet bulb temp. out of range\tline 3\n"
              "-17.79\t1\t1000\t1\t1\t\t\t\t\t\t\t\t\t\twet bulb temp. out of range\tline 4\n");
}

// A stray quote takes in no row: it is a character, its row an error row naming its line
// and the lines it would have taken; the rows behind it are read as usual.
TEST(TableRun, AnUnclosedQuoteAndAnOverlongRowAreErrorRows) {
    // The first field alone passes the limit, so the row is given up before its numbers are
    // reached.
    const std::string longRow = "x" + std::string(MOST_RECORD_BYTES, 'y') + ",1,2,3,4,5";
    const std::string day = "d;20;25;15;150;1000";
    const std::string results = ";5.942238;.7408664;.2591336;31.66431;17.06659;9.047678;6.746962;4.722873;;\n";
    const RunResult result = runOn(DEW, "date;Qs;Ta;Td;vp;p\n" + longRow + "\n" + day +
                                            "\n\"Gauge 8 inch;20;25;15;150;1000\n" + day + "\n" + day + "\n");
    EXPECT_EQ(result.outcome.rows, 5u);
    // The overlong row has kept no fields, so six empty input columns and eight empty results
    // stand before its error. The error text holds a comma but needs no quotes, as the delimiter
    // is the semicolon. The stray quote comes out doubled inside a quoted field, so that reading
    // the output gives the same text again.
    EXPECT_EQ(
        result.output,
        "date;Qs;Ta;Td;vp;p;Qn;delta_ratio;gamma_ratio;es_Ta;e;Ea;E;PET;error;reason\n"
        ";;;;;;;;;;;;;;the row is longer than 1048576 bytes, its fields are not kept;line 2\n" +
            day + results +
            "\"\"\"Gauge 8 inch\";20;25;15;150;1000;;;;;;;;;the quote opening a field on line 4 is never closed (it "
            "would take in the 3 lines to the end of the input): it is read as a character;line 4\n" +
            day + results + day + results);
    ASSERT_TRUE(result.outcome.summary.has_value());
    // The overlong row and the row with the stray quote; the three days around them are computed.
    EXPECT_EQ(result.outcome.summary->errorRows(), 2u);
}

// The delimiter chosen outside quoted fields or given, the decimal comma, and the cells
// that mean a missing value.
TEST(TableRun, DelimitersDecimalCommasAndMissingValues) {
    // Also serves the case with a quoted tab, which takes the part from "Qn" on and puts its own
    // input columns before it.
    const std::string semicolonHeader = "date;Qs;Ta;Td;vp;p;Qn;delta_ratio;gamma_ratio;es_Ta;e;Ea;E;PET;error;reason\n";
    const std::string commaResults = "5,942238;,7408664;,2591336;31,66431;17,06659;9,047678;6,746962;4,722873;;";
    const TableOptions decimalComma{.form = NumberForm::Dialogue, .cells = rulesWith(true)};
    // The list is split at its comma here because the decimal mark is the point; with a decimal
    // comma "-9999,NA" would have to be written with a semicolon.
    const TableOptions missing{.form = NumberForm::Dialogue, .cells = rulesWith(false, "-9999,NA")};
    struct Case {
        std::string name;
        TableOptions options;
        char delimiter; // given, or 0 for the header's
        std::string input;
        std::string expected;
    };
    // With a decimal comma the cell 1.013 is refused and not guessed at, since it could mean 1.013
    // or 1013. In the first row with missing values both Ta and p hold a code, and Ta is named
    // because it is asked first; its text is shown without the blanks around it, while the input
    // field keeps them. In the CR case the second CR in a row is an empty line, and the line feed
    // inside the quoted field stays part of the field.
    const std::vector<Case> cases = {
        {"a semicolon inside a quoted header field does not count",
         {},
         0,
         "date,\"station; name\",Qs,Ta,Td,vp,p\nd,\"a; b\",20,25,15,150,1000\n",
         "date,station; name,Qs,Ta,Td,vp,p," + DEW_RESULT_HEADER + "\nd,a; b,20,25,15,150,1000," + EXAMPLE_RESULTS +
             "\n"},
        {"a tab inside a quoted header field does not count",
         {},
         0,
         "\"a\tb\";Qs;Ta;Td;vp;p\nd;20;25;15;150;1000\n",
         "a\tb;Qs;Ta;Td;vp;p;" + semicolonHeader.substr(semicolonHeader.find("Qn")) +
             "d;20;25;15;150;1000;5.942238;.7408664;.2591336;31.66431;17.06659;9.047678;6.746962;4.722873;;\n"},
        {"a given delimiter",
         {},
         '|',
         "date|Qs|Ta|Td|vp|p\nd;1|20|25|15|150|1000\n",
         "date|Qs|Ta|Td|vp|p|Qn|delta_ratio|gamma_ratio|es_Ta|e|Ea|E|PET|error|reason\nd;1|20|25|15|150|1000|5.942238|."
         "7408664|.2591336|31.66431|17.06659|9.047678|6.746962|4.722873||\n"},
        {"a given comma over the header's semicolon",
         {},
         ',',
         "date;x,Qs,Ta,Td,vp,p\nd;1,20,25,15,150,1000\n",
         "date;x,Qs,Ta,Td,vp,p," + DEW_RESULT_HEADER + "\nd;1,20,25,15,150,1000," + EXAMPLE_RESULTS + "\n"},
        {"tabs: a quote inside a field passes through as it stands, one at its start is quoted",
         {},
         0,
         "date\tQs\tTa\tTd\tvp\tp\n8 \" gauge\t20\t25\t15\t150\t1000\n\"\"\"x\"\t20\t25\t15\t150\t1000\n",
         "date\tQs\tTa\tTd\tvp\tp\tQn\tdelta_ratio\tgamma_ratio\tes_Ta\te\tEa\tE\tPET\terror\treason\n8 \" "
         "gauge\t20\t25\t15\t150\t1000\t5.942238\t.7408664\t.2591336\t31.66431\t17.06659\t9.047678\t6.746962\t4."
         "722873\t\t\n\"\"\"x\"\t20\t25\t15\t150\t1000\t5.942238\t.7408664\t.2591336\t31.66431\t17.06659\t9."
         "047678\t6.746962\t4.722873\t\t\n"},
        {"decimal commas read and written", decimalComma, 0,
         "date;Qs;Ta;Td;vp;p\nd;20,0;25;15;150;1000\ne;5;2;-1;100;1010\n",
         semicolonHeader + "d;20,0;25;15;150;1000;" + commaResults +
             "\ne;5;2;-1;100;1010;5,529315E-2;,431958;,568042;7,067103;5,707178;,9305754;,5524902;,3867432;;\n"},
        {"decimal commas with a tab, and a point that may be a thousands separator", decimalComma, 0,
         "Qs\tTa\tTd\tvp\tp\n20\t25\t15\t150\t1.013\n",
         "Qs\tTa\tTd\tvp\tp\tQn\tdelta_ratio\tgamma_ratio\tes_Ta\te\tEa\tE\tPET\terror\treason\n20\t25\t15\t150\t1.013"
         "\t\t\t\t\t\t\t\t\tp: \"1.013\" is not a number with a decimal comma\tline 2\n"},
        {"CR alone ends the lines, as the header's",
         {},
         0,
         "date,Qs,Ta,Td,vp,p\rd,20,25,15,150,1000\r\r\"e\n\",20,25,15,150,1000\r",
         "date,Qs,Ta,Td,vp,p," + DEW_RESULT_HEADER + "\nd,20,25,15,150,1000," + EXAMPLE_RESULTS +
             "\n\"e\n\",20,25,15,150,1000," + EXAMPLE_RESULTS + "\n"},
        {"missing values: never computed, the first in the order asked, a code matched by its value", missing, 0,
         "date,Qs,Ta,Td,vp,p\nd,20, -9999 ,15,150,NA\nd,20,25,15,150,-9999.0\nd,20,25,15,150,na\n",
         "date,Qs,Ta,Td,vp,p," + DEW_RESULT_HEADER + "\nd,20, -9999 ,15,150,NA" + NO_RESULTS +
             ",Ta: missing (-9999),line 2\nd,20,25,15,150,-9999.0" + NO_RESULTS +
             ",p: missing (-9999.0),line 3\nd,20,25,15,150,na" + NO_RESULTS +
             ",\"p: \"\"na\"\" is not a number\",line 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = runOn(DEW, c.input, c.options, std::string::npos, c.delimiter);
        // The message is shown on failure, as a header that was refused explains itself there.
        EXPECT_EQ(result.outcome.end, TableOutcome::End::Done) << result.outcome.message;
        EXPECT_EQ(result.output, c.expected);
    }
    // A decimal comma cannot be told from the comma delimiter: refused before any row.
    const RunResult refused = runOn(DEW, "Qs,Ta,Td,vp,p\n20,25,15,150,1000\n", decimalComma);
    // The refusal is a header error: the options and the delimiter are checked against each other
    // before any row is computed.
    EXPECT_EQ(refused.outcome.end, TableOutcome::End::HeaderError);
    // Only the beginning of the message is fixed here, so its further advice can change without
    // touching this test.
    EXPECT_EQ(refused.outcome.message.rfind("--decimal-comma needs a table delimited by semicolons or tabs", 0), 0u);
    // Not even the header line may be written, so a refused run leaves no half table behind.
    EXPECT_EQ(refused.output, "");
}

// The reason column: for an error row its input line, and for a fault what in the
// observations caused it, from the program's location table; empty for results.
TEST(TableRun, TheReasonOfEachFaultFromTheLocationTable) {
    struct Case {
        // A pointer, so that one list can hold cases of both programs.
        const ProgramDescription* program;
        std::string row; // under "Qs,Ta,<humidity>,vp,p"
        std::string errorAndReason;
    };
    // One reason has to fit every input that reaches its site: Td above Ta, Td equal to Ta and Td
    // at -241 all end in error 5 at 20, so the text names all three. A value beyond the Single
    // range faults at its own store, numbered by its place in the order asked: 1 for Qs, 3 for Tw,
    // 5 for p. The last case expects a lone comma, an empty error and an empty reason.
    const std::vector<Case> cases = {
        {&DEW, "20,-18,15,150,1000", "Error 5 at pgm-ctr: 11,line 2: Ta below -17.8 C"},
        {&DEW, "20,20,25,150,1000",
         "Error 5 at pgm-ctr: 20,line 2: Td equal to Ta or above it (or far below it): e above es_Ta"},
        {&DEW, "20,24,24,150,1000",
         "Error 5 at pgm-ctr: 20,line 2: Td equal to Ta or above it (or far below it): e above es_Ta"},
        {&DEW, "20,20,-241,150,1000",
         "Error 5 at pgm-ctr: 20,line 2: Td equal to Ta or above it (or far below it): e above es_Ta"},
        {&DEW, "20,1E7,10,150,1013", "Error 6 at pgm-ctr: 17,line 2: Ta far too large: es_Ta beyond the single range"},
        {&DEW, "20,20,1E10,150,1000", "Error 6 at pgm-ctr: 19,line 2: Td far too large: e beyond the single range"},
        {&DEW, "3E38,25,15,150,1000",
         "Error 6 at pgm-ctr: 12,line 2: Qs or Ta far too large: Qn beyond the single range"},
        {&DEW, "20,25,15,150,1E39", "Error 6 at pgm-ctr: 5,line 2: p beyond the single range (3.4E+38 in size)"},
        {&WET, "20,25,15,150,0", "Error 11 at pgm-ctr: 29,line 2: p is 0"},
        {&WET, "20,-18,-20,150,1000", "Error 5 at pgm-ctr: 11,line 2: Ta below -17.8 C"},
        {&WET, "20,20,25,150,1000",
         "Error 5 at pgm-ctr: 31,line 2: Tw above Ta (or p far from a station's): e above es_Ta"},
        {&WET, "20,25,6000000,150,1000",
         "Error 6 at pgm-ctr: 19,line 2: Tw far too large: es_Tw beyond the single range"},
        {&WET, "20,25,1E39,150,1000", "Error 6 at pgm-ctr: 3,line 2: Tw beyond the single range (3.4E+38 in size)"},
        {&WET, "20,25,70,150,1000", "wet bulb temp. out of range,line 2"},
        {&WET, "20,25,x,150,1000", "\"Tw: \"\"x\"\" is not a number\",line 2"},
        {&WET, "20,25,15,150,1000", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The header takes its humidity column from the program's own description, Td or Tw, so
        // the same row layout serves both.
        const RunResult result =
            runOn(*c.program, "Qs,Ta," + std::string(c.program->humidity().column) + ",vp,p\n" + c.row + "\n");
        // Cuts off the header line, which the other tests already check.
        const std::string output = result.output.substr(result.output.find('\n') + 1);
        // Compares just the end of the row. The 2 counts the comma in front and the line feed
        // behind, and that comma makes sure the expected text starts at the beginning of the error
        // column.
        EXPECT_EQ(output.substr(output.size() - c.errorAndReason.size() - 2), "," + c.errorAndReason + "\n");
    }
}

// A cell's control bytes come into the error column as visible escapes; the fields that
// pass through stay byte for byte.
TEST(TableRun, ControlBytesInTheErrorColumnAreShownAsEscapes) {
    struct Case {
        std::string name;
        std::string cell; // the Ta cell, and the date field too
        std::string error;
    };
    // The expected texts have doubled quotes because the error column is itself quoted in the
    // output. The NUL needs a string built with its length, 2 bytes for "1" and the NUL, as a
    // plain literal would end before it. A tab is the one control byte here that is not escaped.
    const std::vector<Case> cases = {
        {"an escape sequence", "\x1b[2J", "Ta: \"\"\\x1b[2J\"\" is not a number"},
        {"a NUL and a DEL", std::string("1\0", 2) + "\x7f", "Ta: \"\"1\\x00\\x7f\"\" is not a number"},
        {"a line feed inside quotes", "\"2\n5\"", "Ta: \"\"2\\x0a5\"\" is not a number"},
        {"a tab stays", "2\t5", "Ta: \"\"2\t5\"\" is not a number"},
    };
    // The escape byte alone is the missing-value code, so the message for a missing cell is
    // checked for escapes as well.
    const TableOptions missing{.form = NumberForm::Dialogue, .cells = rulesWith(false, "\x1b")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes stand in the date field and in Ta: the first passes through, the second
        // is quoted in the error message.
        const RunResult result = runOn(DEW, "date,Qs,Ta,Td,vp,p\n" + c.cell + ",20," + c.cell + ",15,150,1000\n");
        const std::string row = result.output.substr(result.output.find('\n') + 1);
        // The case with a line feed keeps its quotes in the output, since the field still needs
        // them, so comparing with the raw cell holds for it too.
        EXPECT_EQ(row.substr(0, c.cell.size()), c.cell) << "the date field as it came";
        EXPECT_NE(row.find(",\"" + c.error + "\",line 2\n"), std::string::npos) << row;
    }
    const RunResult result = runOn(DEW, "date,Qs,Ta,Td,vp,p\nd,20,\x1b,15,150,1000\n", missing);
    // The cell matched the code and was not treated as a bad number; its byte is shown as an
    // escape, as in the other messages.
    EXPECT_NE(result.output.find(",Ta: missing (\\x1b),line 2\n"), std::string::npos) << result.output;
}

// The summary says nothing of a clean table, and else what a person loading station
// exports needs to know: the error rows by kind and column with a hint, missing-value
// codes computed as values, and values that look like a unit mistake.
TEST(TableRun, TheSummaryOfARun) {
    const TableOptions decimalComma{.form = NumberForm::Dialogue, .cells = rulesWith(true)};
    // Just -9999 is listed, so the cases without this option show what happens to the same value
    // when nobody named it as a code.
    const TableOptions missing{.form = NumberForm::Dialogue, .cells = rulesWith(false, "-9999")};
    const std::string day = "20,25,15,150,1000\n";
    struct Case {
        std::string name;
        TableOptions options;
        std::string input;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {"a clean table: nothing", {}, "Qs,Ta,Td,vp,p\n" + day + day, ""},
        {"a German-locale export read without --decimal-comma",
         {},
         "Qs;Ta;Td;vp;p\n20;17,8;12;140;1005\n20;18,1;12;140;1005\n20;18;12;140;1005\n",
         "pet_dewpoint: 3 rows read, 1 with results, 2 error rows:\n"
         "  2 rows (the first on line 2): Ta: \"17,8\" is not a number — decimal commas? try --decimal-comma\n"},
        {"read with it: nothing", decimalComma, "Qs;Ta;Td;vp;p\n20;17,8;12;140;1005\n", ""},
        {"a point with it", decimalComma, "Qs;Ta;Td;vp;p\n20;17,8;12;140;1.013,2\n",
         "pet_dewpoint: 1 row read, 0 with results, 1 error row:\n"
         "  1 row (line 2): p: \"1.013,2\" is not a number with a decimal comma — a decimal point or thousands "
         "separators? "
         "--decimal-comma takes no point\n"},
        {"decimal commas in quotes under the comma",
         {},
         "Qs,Ta,Td,vp,p\n20,\"17,8\",12,140,1005\n",
         "pet_dewpoint: 1 row read, 0 with results, 1 error row:\n"
         "  1 row (line 2): Ta: \"17,8\" is not a number — decimal commas? export with semicolons and try "
         "--decimal-comma\n"},
        {"faults with their reason, marks of missing values, rows of the wrong shape",
         {},
         "Qs,Ta,Td,vp,p\n20,-18,15,150,1000\n20,NA,15,150,1000\n20,-20,15,150,1000\n20,25\n",
         "pet_dewpoint: 4 rows read, 0 with results, 4 error rows:\n"
         "  2 rows (the first on line 2): Error 5 at pgm-ctr: 11 (Ta below -17.8 C)\n"
         "  1 row (line 3): Ta: \"NA\" is not a number — a missing-value mark? try --na NA\n"
         "  1 row (line 5): the row has 2 fields, the header 5\n"},
        {"field counts grouped by the count, a stray quote with its line",
         {},
         "Qs,Ta,Td,vp,p,x\n1,2,3,4,5\n1,2,3,4,5,6,7\n1,2,3,4,5\n1\n\"a,2,3,4,5,6\n",
         "pet_dewpoint: 5 rows read, 0 with results, 5 error rows:\n"
         "  2 rows (the first on line 2): the row has 5 fields, the header 6\n"
         "  1 row (line 3): the row has 7 fields, the header 6\n"
         "  1 row (line 5): the row has 1 field, the header 6\n"
         "  1 row (line 6): the quote opening a field on line 6 is never closed (it would take in the 1 line to the "
         "end of the input): it is read as a character\n"},
        {"a missing-value code computed as a value",
         {},
         "Qs,Ta,Td,vp,p\n" + day + "20,25,15,150,-9999\n-999.9,25,15,150,1000\n",
         "pet_dewpoint: 3 rows read, 3 with results, 0 error rows\n"
         "pet_dewpoint: Qs is -999.9 on 1 row, computed as a value: a missing-value code? try --na -999.9\n"
         "pet_dewpoint: p is -9999 on 1 row, computed as a value: a missing-value code? try --na -9999\n"},
        {"with --na the code is an error row", missing, "Qs,Ta,Td,vp,p\n20,25,15,150,-9999\n20,-9999,15,150,-9999\n",
         "pet_dewpoint: 2 rows read, 0 with results, 2 error rows:\n"
         "  1 row (line 2): p: missing (-9999)\n"
         "  1 row (line 3): Ta: missing (-9999)\n"},
        {"pressure in kPa",
         {},
         "Qs,Ta,Td,vp,p\n20,25,15,150,101.3\n" + day,
         "pet_dewpoint: 2 rows read, 2 with results, 0 error rows\n"
         "pet_dewpoint: p below 300 mb on 1 row with results: kPa? p is in mb (hPa); 1 kPa is 10 mb\n"},
        {"wind in m/s on most rows",
         {},
         "Qs,Ta,Td,vp,p\n20,25,15,3.5,1000\n20,25,15,2,1000\n" + day,
         "pet_dewpoint: 3 rows read, 3 with results, 0 error rows\n"
         "pet_dewpoint: vp below 10 km/d on 2 rows of 3 with results: m/s? vp is the wind run in km/d; 1 m/s is "
         "86.4 km/d\n"},
        {"calm days on a few rows: nothing", {}, "Qs,Ta,Td,vp,p\n20,25,15,3.5,1000\n" + day + day, ""},
        {"insolation in W/m2",
         {},
         "Qs,Ta,Td,vp,p\n230,25,15,150,1000\n",
         "pet_dewpoint: 1 row read, 1 with results, 0 error rows\n"
         "pet_dewpoint: Qs above 45 MJ/(m2*d) on 1 row with results: W/m2 or kJ/(m2*d)? Qs is in MJ/(m2*d); 1 "
         "W/m2 is 0.0864 MJ/(m2*d)\n"},
        {"codes by value, the less common codes too, in the decimal mark in use",
         {},
         "Qs,Ta,Td,vp,p\n20,25,15,150,-9999.0\n20,25,15,150,-7999\n-6999.00,25,15,150,1000\n",
         "pet_dewpoint: 3 rows read, 3 with results, 0 error rows\n"
         "pet_dewpoint: Qs is -6999 on 1 row, computed as a value: a missing-value code? try --na -6999\n"
         "pet_dewpoint: p is -9999 on 1 row, computed as a value: a missing-value code? try --na -9999\n"
         "pet_dewpoint: p is -7999 on 1 row, computed as a value: a missing-value code? try --na -7999\n"},
        {"a code with a decimal comma", decimalComma, "Qs;Ta;Td;vp;p\n-999,90;25;15;150;1000\n",
         "pet_dewpoint: 1 row read, 1 with results, 0 error rows\n"
         "pet_dewpoint: Qs is -999,9 on 1 row, computed as a value: a missing-value code? try --na -999,9\n"},
        {"temperatures in kelvin",
         {},
         "Qs,Ta,Td,vp,p\n20,298.15,288.15,150,1000\n20,298.15,15,150,1000\n",
         "pet_dewpoint: 2 rows read, 2 with results, 0 error rows\n"
         "pet_dewpoint: Ta 150 degC or above on 2 rows with results: K? temperatures are in degC; 0 degC is 273.15 "
         "K\n"
         "pet_dewpoint: Td 150 degC or above on 1 row with results: K? temperatures are in degC; 0 degC is 273.15 "
         "K\n"},
        {"negative insolation, wind run and pressure",
         {},
         "Qs,Ta,Td,vp,p\n-3,25,15,150,1000\n20,25,15,-150,1000\n20,25,15,150,-1000\n",
         "pet_dewpoint: 3 rows read, 3 with results, 0 error rows\n"
         "pet_dewpoint: Qs below 0 on 1 row with results: insolation is never negative: a missing-value code or a "
         "slip of sign?\n"
         "pet_dewpoint: vp below 0 on 1 row with results: a wind run is never negative: a missing-value code or a "
         "slip of sign?\n"
         "pet_dewpoint: p below 0 on 1 row with results: pressure is never negative: a missing-value code or a "
         "slip of sign?\n"},
        {"control bytes of a cell shown as escapes",
         {},
         "Qs,Ta,Td,vp,p\n20,\x1b[31m,15,150,1000\n",
         "pet_dewpoint: 1 row read, 0 with results, 1 error row:\n"
         "  1 row (line 2): Ta: \"\\x1b[31m\" is not a number\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = runOn(DEW, c.input, c.options);
        // The summary is optional in the outcome, so its presence is asserted before it is read.
        ASSERT_TRUE(result.outcome.summary.has_value());
        // The whole text is compared, so a hint too many fails as surely as one that is absent;
        // for a clean table the text must be empty.
        EXPECT_EQ(result.outcome.summary->text(), c.summary);
    }
}

// The shortest decimals of the example's results (numpy's float32 repr agrees); the
// property itself is tested over many Singles in tests/numbers/table_number_texts_test.cpp.
TEST(TableRun, ShortestNumbersInsteadOfTheDialoguesText) {
    // The shortest form has as many digits as it takes to name the Single and a zero before the
    // point: .7408664 becomes 0.74086636 and 31.66431 becomes 31.664314, while 5.942238 is enough
    // already and stays.
    const RunResult result =
        runOn(DEW, "Qs,Ta,Td,vp,p\n20,25,15,150,1000\n", {.form = NumberForm::Shortest, .cells = {}});
    EXPECT_EQ(
        result.output,
        "Qs,Ta,Td,vp,p," + DEW_RESULT_HEADER +
            "\n20,25,15,150,1000,5.942238,0.74086636,0.25913364,31.664314,17.066586,9.047678,6.746962,4.722873,,\n");
}

TEST(TableRun, HeaderErrorsNameWhatIsMissingOrDoubledAndWriteNothing) {
    struct Case {
        std::string header;
        std::string message;
    };
    // Ends the messages about missing or doubled columns and about an empty input. The messages
    // that recognise a foreign file format go without it, as column names would not help there.
    const std::string expected = "the columns expected are Qs, Ta, Td, vp and p, named in any order and any case";
    // The texts follow from what was found. Tw is mentioned only when Td is lacking: "Qs,Tw,Td,vp"
    // has Td, so it gets no hint. Another delimiter is proposed only if splitting at it gives
    // every column. Long field names are cut short, and of ten fields eight are shown "and 2
    // more". UTF-16 is recognised with its mark and, in either byte order, without it. Inputs with
    // NUL bytes carry an explicit length, such as 15 for the 13 characters of a complete header
    // and two NULs.
    const std::vector<Case> cases = {
        {"Qs,Ta,vp,p",
         "the header lacks the column Td; split at ',', the header has 4 fields: \"Qs\", \"Ta\", \"vp\", \"p\"; " +
             expected},
        {"date,station",
         "the header lacks the columns Qs, Ta, Td, vp and p; split at ',', the header has 2 fields: \"date\", "
         "\"station\"; " +
             expected},
        {"Qs,Ta,Td,vp,p,TA",
         "the header names the column Ta twice; split at ',', the header has 6 fields: \"Qs\", \"Ta\", \"Td\", "
         "\"vp\", \"p\", \"TA\"; " +
             expected},
        {"qs,ta,vp,VP,p",
         "the header lacks the column Td and names the column vp twice; split at ',', the header has 5 fields: "
         "\"qs\", \"ta\", \"vp\", \"VP\", \"p\"; " +
             expected},
        {"Qs,Ta,Tw,vp,p",
         "the header lacks the column Td; it names Tw, the wet-bulb temperature, which pet_wetbulb takes; split at "
         "',', the header has 5 fields: \"Qs\", \"Ta\", \"Tw\", \"vp\", \"p\"; " +
             expected},
        {"Qs,Ta,TW,vp",
         "the header lacks the columns Td and p; it names Tw, the wet-bulb temperature, which pet_wetbulb takes; "
         "split at ',', the header has 4 fields: \"Qs\", \"Ta\", \"TW\", \"vp\"; " +
             expected},
        {"Qs,Tw,Td,vp",
         "the header lacks the columns Ta and p; split at ',', the header has 4 fields: \"Qs\", \"Tw\", \"Td\", "
         "\"vp\"; " +
             expected},
        {"date,Station;Name,Qs,Ta,Td,vp,p",
         "the header lacks the columns Qs, Ta, Td, vp and p; split at ';', the header has 2 fields: "
         "\"date,Station\", \"Name,Qs,Ta,Td,vp,p\"; split at ',' it has every column: try --delimiter ','; " +
             expected},
        {"\"Qs,Ta\",Td,vp,p", "the header lacks the columns Qs and Ta; split at ',', the header has 4 fields: "
                              "\"Qs,Ta\", \"Td\", \"vp\", \"p\"; " +
                                  expected},
        {"Qs Ta Td vp p", "the header lacks the columns Qs, Ta, Td, vp and p; split at ',', the header has 1 field: "
                          "\"Qs Ta Td vp p\"; " +
                              expected},
        {"Qs|Ta|Td|vp|p|a long name of a column, cut short|b|c|d|e\x1b",
         "the header lacks the columns Qs, Ta, Td, vp and p; split at ',', the header has 2 fields: \"Qs|Ta|Td|vp|p|a "
         "long nam...\", \" cut short|b|c|d|e\\x1b\"; split at '|' it has every column: try --delimiter '|'; " +
             expected},
        {"d\tQs\tTemp\tTd\tvp\tp\tx1\tx2\tx3\ty",
         "the header lacks the column Ta; split at a tab, the header has 10 "
         "fields: \"d\", \"Qs\", \"Temp\", \"Td\", \"vp\", \"p\", \"x1\", \"x2\" "
         "and 2 more; " +
             expected},
        {std::string("\xFF\xFEQ\0s\0,\0T\0", 10), "the input is UTF-16 text (a spreadsheet's \"Unicode text\"), not "
                                                  "UTF-8: save the sheet as \"CSV UTF-8\", or convert the file with "
                                                  "iconv -f UTF-16 -t UTF-8"},
        {std::string("Q\0s\0,\0T\0", 8), "the input is UTF-16 text (a spreadsheet's \"Unicode text\"), not UTF-8: "
                                         "save the sheet as \"CSV UTF-8\", or convert the file with iconv -f UTF-16 -t "
                                         "UTF-8"},
        {std::string("PK\x03\x04\x14\0\x06\0", 8), "the input is a zip archive (an .xlsx or .ods workbook is one), "
                                                   "not a text table: save the sheet as CSV"},
        {std::string("\0Q\0s\0,\0T", 8), "the input is UTF-16 text (a spreadsheet's \"Unicode text\"), not UTF-8: "
                                         "save the sheet as \"CSV UTF-8\", or convert the file with iconv -f UTF-16 -t "
                                         "UTF-8"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "the input is a binary workbook (.xls), not a text table: save the sheet "
                                             "as CSV"},
        {"\x1F\x8B\x08", "the input is gzip-compressed: decompress it first (zcat FILE | ... --csv)"},
        {"%PDF-1.7", "the input is a PDF document, not a text table"},
        {std::string("Qs,Ta,Td,vp,p\0\0", 15), "the input holds NUL bytes: it is binary data, not a text table"},
        {"", "the input holds no header line; " + expected},
        {"Qs,Ta,Td,vp,p,\"note", "a quoted field of the header is not closed before the end of the input"},
        {std::string(MOST_RECORD_BYTES + 1, 'x'), "the header line is longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        // Shortened because one of the headers is longer than a mebibyte and would flood the
        // trace.
        SCOPED_TRACE(c.header.substr(0, 40));
        // An empty header stands for an input of nothing but empty lines. The other headers get a
        // data row behind them, which the unclosed quote in the header swallows up to the end of
        // the input.
        const RunResult result = runOn(DEW, c.header.empty() ? "\n\r\n" : c.header + "\n1,2,3,4,5\n");
        EXPECT_EQ(result.outcome.end, TableOutcome::End::HeaderError);
        EXPECT_EQ(result.outcome.message, c.message);
        // A header error must come before the first write, so that no output looks like the start
        // of a valid table.
        EXPECT_EQ(result.output, "");
    }
    // Names in any case and with blanks around them, a tab among them.
    const RunResult result = runOn(DEW, " P ,VP,td,\"Ta\t\",qS\n1000,150,15,25,20\n");
    // Matching ignores case and blanks, but the header is passed on as it was written: " P " keeps
    // its blanks, and the quoted name with a tab loses only the quotes that a comma table does not
    // need.
    EXPECT_EQ(result.outcome.end, TableOutcome::End::Done);
    EXPECT_EQ(result.output,
              " P ,VP,td,Ta\t,qS," + DEW_RESULT_HEADER + "\n1000,150,15,25,20," + EXAMPLE_RESULTS + "\n");
}

// Rows on many threads give the bytes and the summary of one thread, whatever the rows
// hold and wherever the blocks (of the program's size and small ones) and the reader's
// refills cut them.
TEST(TableRun, RowsOnManyThreadsGiveTheBytesOfOne) {
    // Nine pieces of input with the three line ends, quoted fields with a delimiter and with a
    // line feed, a fault, a short row, empty lines, a bad cell and a likely missing-value code.
    // Each gives the threads something that could shift line numbers, change row lengths or add to
    // the summary.
    const std::vector<std::string> rows = {
        "d,20,25,15,150,1000\n",
        "d,20,25,15,150,1000\r\n",
        "d,20,25,15,150,1000\r",
        "\"q,1\",20,25,15,150,1000\n",
        "\"two\nlines\",20,-18,15,150,1000\r\n",
        "d,20,25\n",
        "\n\r\n",
        "d,20,x,15,150,1000\n",
        "d,20,25,15,150,-9999\n",
    };
    std::string mix = "date,Qs,Ta,Td,vp,p\n";
    // 7 and 9 have no common factor, so the index runs through all nine entries before it repeats:
    // 0, 7, 5, 3, 1, 8, 6, 4, 2.
    for (std::size_t i = 0; i < 60000; ++i)
        mix += rows[(i * 7) % rows.size()];
    // Rows of 13 bytes behind the header: the first block ends between the CR and the LF of
    // a row (2^18 + 1 is 13 * 20165).
    static_assert((ROWS_BLOCK_BYTES + 1) % 13 == 0, "rows of 13 bytes no longer straddle the end of a block");
    // Eleven characters and CR LF make the 13 bytes a row. If this row is edited, the assertion
    // above no longer describes it, and the cut between CR and LF is lost without a failure.
    std::string crLf = "date,Qs,Ta,Td,vp,p\n";
    // 70000 rows of 13 bytes are 910000 bytes, more than three blocks of 2^18.
    for (std::size_t i = 0; i < 70000; ++i)
        crLf += "d,2,2,1,1,1\r\n";
    struct Case {
        std::string name;
        std::string input;
    };
    // The mix comes first in all cases but the last, so the unusual ending is met after many
    // blocks have been handed out. A CR LF that is cut in two must not count as two line ends, and
    // the short row at the end of that table would show it through the line number in its reason.
    const std::vector<Case> cases = {
        {"rows of every kind", mix},
        {"a line beyond the limit", mix + std::string(MOST_RECORD_BYTES + 10, 'x') + "\nd,20,25,15,150,1000\n"},
        {"a quote never closed", mix + "\"open,20,25,15,150,1000\nd,20,25,15,150,1000\n"},
        {"a quote never closed within the limit",
         mix + "\"open\n" + std::string(MOST_RECORD_BYTES, 'y') + "\nd,1,2,3,4,5\n"},
        {"a CR LF across the end of a block", crLf + "d,20,25\n"},
    };
    for (const Case& c : cases) {
        const std::string& input = c.input;
        // The reference: one thread, the default block size and the input in large pieces.
        const RunResult one = runOn(DEW, input);
        ASSERT_EQ(one.outcome.end, TableOutcome::End::Done);
        // How many bytes the source gives at a time, and how many bytes of rows make a block. They
        // vary separately, so a difference points to the refills or to the blocks.
        struct Cut {
            std::size_t piece, block;
        };
        for (const unsigned jobs : {2u, 7u}) {
            // First the usual sizes, then small refills with full blocks, then small blocks with
            // large refills. 4093 is odd and so does not divide the power-of-two sizes, which
            // moves the cuts to ever new places within the rows.
            for (const Cut cut : {Cut{1 << 20, ROWS_BLOCK_BYTES}, Cut{4093, ROWS_BLOCK_BYTES}, Cut{1 << 20, 4093}}) {
                SCOPED_TRACE(c.name + ", " + std::to_string(jobs) + " threads, pieces of " + std::to_string(cut.piece) +
                             ", blocks of " + std::to_string(cut.block));
                TableOptions options;
                // The reference run kept the default, so block size must not influence the result
                // either.
                options.blockBytes = cut.block;
                const RunResult many = runOn(DEW, input, options, std::string::npos, 0, jobs, cut.piece);
                EXPECT_EQ(many.outcome.rows, one.outcome.rows);
                // Compared as a plain truth value: EXPECT_EQ would print both outputs on a
                // mismatch, and they hold tens of thousands of rows.
                EXPECT_TRUE(many.output == one.output) << "the output differs";
                // Counts and first lines are gathered from several threads, so the merged summary
                // has to name the same first line for each kind of error as a single thread does.
                EXPECT_EQ(many.outcome.summary->text(), one.outcome.summary->text());
            }
        }
    }
}

// The rows of a table are read, stored and computed a block at a time, the fast chain
// taking the rows it proves and the exact path the rest. Rows of every kind mixed over
// several blocks must each come out as the same row alone in a table gives, on one thread
// and on several, and as the exact path alone gives them, with the same summary.
TEST(TableRun, RowsOfEveryKindMixedInBlocksComeOutAsEachAloneAndAsTheExactPathAlone) {
    struct Case {
        std::string name;
        const ProgramDescription& program;
        std::string header;
        // Each of these must stay on one line and end without a line feed: the loop adds the line
        // end and works out the line number from the row's index.
        std::vector<std::string> oddRows; // mixed in among plausible days
    };
    // Chosen to lie on both sides of what can be computed: faults, values outside the Single
    // range, cells that are no numbers, and also rows that do give results, such as the subnormal
    // stores, ice and the range bound itself. No --na list is given, so the -9999 is computed as a
    // value and shows up in the summary as a likely code.
    const std::vector<Case> cases = {
        {"dew point",
         DEW,
         "date,Qs,Ta,Td,vp,p",
         {"fault at Qn,20,-18,15,150,1000", "fault at Ea,20,20,25,150,1000", "beyond the Single range,1E39,2,3,4,5",
          "last cell beyond it,1,2,3,4,-1E39", "a subnormal store,20,25,15,1E-40,1000", "zero,0,0,0,0,0",
          "not a number,20,abc,15,150,1000", "empty,20,25,,150,1000", "too few fields,20,25",
          "a missing code,-9999,25,15,150,1000", "es_Ta beyond the range,20,1E7,10,150,1013"}},
        {"wet bulb",
         WET,
         "date,Qs,Ta,Tw,vp,p",
         {"above the water range,20,25,70,150,1000", "below the ice range,1,1,-17.79,1,1000", "ice,5,2,-1,100,1010",
          "the range bound,5,2,-17.78,100,1010", "a subnormal store,1E-41,2,1,100,1010",
          "beyond the Single range,20,25,15,150,1E39", "not a number,20,25,x,150,1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string table = c.header + "\n";
        std::string eachAlone;
        // Rows 7, 30, 53 and so on are odd ones, 31 of the 700, so each of the 11 or 7 odd rows
        // comes up at least twice. The other rows are built from their index: row 0 is
        // "d0,1.0,-10.5,-12,20,960.2". The humidity temperature stays at least 1.5 degrees below
        // Ta, so these days do not run into the fault of e above es_Ta.
        for (int i = 0; i < 700; ++i) {
            // Plausible days with a logger's decimals, and every odd row now and then.
            const std::string row = i % 23 == 7
                                        ? c.oddRows[static_cast<std::size_t>(i / 23) % c.oddRows.size()]
                                        : "d" + std::to_string(i) + "," + std::to_string(1 + i % 31) + "." +
                                              std::to_string(i % 10) + "," + std::to_string(i % 45 - 10) + ".5," +
                                              std::to_string(i % 45 - 12 - i % 7) + "," + std::to_string(20 + i % 380) +
                                              "," + std::to_string(960 + i % 80) + ".2";
            table += row + "\n";
            // Alone the row stands on line 2; an error row's reason names its line.
            std::string alone = runOn(c.program, c.header + "\n" + row + "\n").output;
            // Drops the header line of the small table, which leaves the single output row with
            // its line end, ready to be strung together with the others.
            alone = alone.substr(alone.find('\n') + 1);
            if (const std::size_t at = alone.find("line 2"); at != std::string::npos)
                alone.replace(at, 6, "line " + std::to_string(i + 2));
            eachAlone += alone;
        }
        const RunResult oneThread = runOn(c.program, table);
        // The header is left out on this side as well, since the rows computed alone were gathered
        // without theirs.
        EXPECT_EQ(oneThread.output.substr(oneThread.output.find('\n') + 1), eachAlone);
        // The 0 leaves the delimiter to the header, and the 3 is the number of threads.
        EXPECT_EQ(runOn(c.program, table, {}, std::string::npos, 0, 3).output, oneThread.output) << "on 3 threads";
        // The switch holds for the whole process and not for one run. It is set back right after
        // the run and before the checks, so that a failing assertion cannot leave the later tests
        // on the exact path.
        setExactOnly(true);
        const RunResult exact = runOn(c.program, table);
        setExactOnly(false);
        EXPECT_EQ(exact.output, oneThread.output) << "the exact path alone";
        // Both summaries are read below, so both must exist first.
        ASSERT_TRUE(oneThread.outcome.summary && exact.outcome.summary);
        EXPECT_EQ(oneThread.outcome.summary->text(), exact.outcome.summary->text());
        // Two empty summaries would be equal as well; this makes sure that the comparison above
        // had something to compare.
        EXPECT_NE(oneThread.outcome.summary->text(), "") << "the odd rows are counted";
    }
}

TEST(TableRun, AFailingSinkEndsTheRunAsAWriteError) {
    std::string input = "Qs,Ta,Td,vp,p\n";
    for (int i = 0; i < 20000; ++i)
        input += "20,25,15,150,1000\n";
    // The sink refuses the write that would take it past 1000 bytes, while the input alone is
    // 360014 bytes, so the failure is certain to come during the run.
    const RunResult result = runOn(DEW, input, {}, 1000);
    EXPECT_EQ(result.outcome.end, TableOutcome::End::WriteError);
    // The run must stop at the failure and not read the table to its end: fewer rows than the
    // input holds may be counted.
    EXPECT_LT(result.outcome.rows, 20000u);
}

} // namespace
} // namespace penman::batch

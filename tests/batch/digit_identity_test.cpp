// The promise of the batch mode: every row gives exactly what the dialogue prints for the
// same five typed values. A few thousand rows per program (ordinary days, the edge cases of
// the end-to-end tables, faults at every site they reach, the wet-bulb range bounds, values
// beyond the Single range and in every typed form) go through one batch run, and each row
// through its own dialogue run on a pipe; result texts, error lines and range messages must
// agree. Runs in every build of the suite, so on the x87 unit and on the software Extended.
#include "batch_process_support.h"
#include "observation_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace penman::batch_testing {
namespace {

using soft_screens::ObservationGenerator;
using soft_screens::ObservationSet;

struct Outcome {
    std::vector<std::string> results;
    std::string error; // the error line or the range message; empty with results
};

// What the dialogue printed after the echo line: the text behind each result label, or
// the error line, or the range message.
Outcome fromTranscript(const ProgramUnderTest& program, const std::string& transcript) {
    Outcome outcome;
    std::istringstream lines(transcript);
    std::size_t next = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Error ", 0) == 0 || line == "wet bulb temp. out of range") {
            outcome.error = line;
            outcome.results.clear();
            return outcome;
        }
        if (next < program.labels.size() && line.rfind(program.labels[next], 0) == 0) {
            std::string text = line.substr(program.labels[next].size());
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            outcome.results.push_back(text);
            ++next;
        }
    }
    return outcome;
}

// One output row of the batch run: the five input fields (no quotes in them), the
// results and the error column (quoted when it holds a quote or a comma); the reason
// column behind it is not compared.
Outcome fromBatchRow(const ProgramUnderTest& program, const std::string& row) {
    Outcome outcome;
    std::vector<std::string> fields;
    std::size_t start = 0;
    const std::size_t resultsEnd = [&] {
        std::size_t position = 0;
        for (std::size_t i = 0; i < 5 + program.labels.size(); ++i)
            position = row.find(',', position) + 1;
        return position;
    }();
    for (std::size_t comma = row.find(','); comma < resultsEnd; comma = row.find(',', start)) {
        fields.push_back(row.substr(start, comma - start));
        start = comma + 1;
    }
    outcome.results.assign(fields.begin() + 5, fields.end());
    // The error column, quoted or up to the reason column.
    const std::string rest = row.substr(resultsEnd);
    if (!rest.empty() && rest.front() == '"') {
        for (std::size_t i = 1; i < rest.size() && !(rest[i] == '"' && (i + 1 == rest.size() || rest[i + 1] != '"'));
             ++i) {
            outcome.error += rest[i];
            if (rest[i] == '"')
                ++i;
        }
    } else {
        outcome.error = rest.substr(0, rest.find(','));
    }
    if (!outcome.error.empty())
        outcome.results.clear();
    return outcome;
}

std::string row(const ObservationSet& cells, char delimiter) {
    const std::string d(1, delimiter);
    return cells[0] + d + cells[1] + d + cells[2] + d + cells[3] + d + cells[4];
}

// The edge cases of the end-to-end tables and a fault at each site the typed values reach.
std::vector<ObservationSet> edgeRows(bool wetBulb) {
    std::vector<ObservationSet> rows = {
        {"20", "25", "15", "150", "1000"},
        {"0", "0", "0", "0", "0"},
        {"20", "-18", "15", "150", "1000"},
        {"20", "20", "25", "150", "1000"},
        {"20", "25", "25", "150", "1000"},
        {"20", "20", "-241", "150", "1000"},
        {"20", "20", "-239", "150", "1000"},
        {"20", "10000000", "10", "150", "1013"},
        {"20", "20", "1E10", "150", "1000"},
        {"20", "25", "18", "150", "1000"},
        {"5", "2", "-1", "100", "1010"},
        {"20", "25", "70", "150", "1000"},
        {"20", "25", "70", "150", "0"},
        {"20", "25", "6000000", "150", "1000"},
        {"20", "-18", "70", "150", "1000"},
        {"20", "10", "20", "150", "1000"},
        {"20", "25", "15", "150", "0"},
        {"20", "25", "15", "1E38", "1000"},
        {"3E38", "25", "15", "150", "1000"},
        {"20", "-17.8", "-20", "150", "1000"},
        {"20", "25", "15", "150", "-1000"},
        {"20", "-109.35", "-120", "150", "1000"},
        {"20", "25", "-26.6667", "150", "1000"},
        {"1.17549E-38", "1E-45", "-1E-45", "1E-40", "1000"},
        {"&HFF", "&B1010", "&O17", "&Q7", "&1750"},
        {"2D1", "2.5e+1", "1.5E1", "1.5D2", "1E3"},
        {"20.123456789012345678901", "25.00000000000000000001", "15", "150", "1000"},
    };
    // Values beyond the Single range at each of the five stores.
    for (std::size_t column = 0; column < 5; ++column) {
        for (const char* huge : {"1E39", "-1E39", "3.5E38", "1E4933"}) {
            ObservationSet row = {"20", "25", "15", "150", "1000"};
            row[column] = huge;
            rows.push_back(row);
        }
    }
    // The wet-bulb bounds -17.78, 0 and 65.56 and their neighbours.
    for (const char* bound :
         {"-17.78", "-17.77", "-17.79", "-17.7799", "0", "-0", "65.56", "65.55", "65.57", "65.5601"})
        rows.push_back({"20", wetBulb ? "70" : "25", bound, "150", "1000"});
    return rows;
}

std::string withDecimalCommas(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The same table with options that change nothing in it (--na with texts no cell holds)
// gives the same bytes; written with semicolons and decimal commas and read with
// --decimal-comma, it gives the same digits with the decimal mark changed.
void expectSameDigitsWithTheOptions(const ProgramUnderTest& program, const std::vector<ObservationSet>& rows,
                                    const std::vector<std::string>& outputRows) {
    std::string table = "Qs,Ta," + program.humidity + ",vp,p\n";
    std::string commaTable = "Qs;Ta;" + program.humidity + ";vp;p\n";
    for (const ObservationSet& row : rows) {
        table += row[0] + "," + row[1] + "," + row[2] + "," + row[3] + "," + row[4] + "\n";
        commaTable += withDecimalCommas(row[0] + ";" + row[1] + ";" + row[2] + ";" + row[3] + ";" + row[4]) + "\n";
    }
    const BatchRun missing = runProgram(program, {"--csv", "--na", "-9999,NA,n/a"}, table, std::chrono::seconds{120});
    std::string expected;
    for (const std::string& row : outputRows)
        expected += row + "\n";
    EXPECT_TRUE(missing.out == expected) << "--na changed a table without missing values";

    const BatchRun commas = runProgram(program, {"--decimal-comma", "--csv"}, commaTable, std::chrono::seconds{120});
    ASSERT_EQ(commas.exitStatus, 0) << commas.err;
    std::istringstream lines(commas.out);
    std::string line;
    std::getline(lines, line); // the header
    int compared = 0;
    for (std::size_t i = 0; i < rows.size() && std::getline(lines, line); ++i) {
        const Outcome plain = fromBatchRow(program, outputRows[i + 1]);
        if (plain.error.find(':') != std::string::npos && plain.error.rfind("Error", 0) != 0)
            continue; // a cell that is no number: its text differs
        std::string expectedRow = withDecimalCommas(row(rows[i], ';'));
        for (const std::string& result : plain.results)
            expectedRow.append(";").append(withDecimalCommas(result));
        if (!plain.error.empty())
            expectedRow += std::string(program.labels.size(), ';');
        expectedRow += ";" + plain.error;
        ASSERT_EQ(line.substr(0, expectedRow.size()), expectedRow);
        ++compared;
    }
    EXPECT_GT(compared, static_cast<int>(rows.size()) / 2);
}

void expectDialogueIdentity(const ProgramUnderTest& program, soft_screens::Program kind, int generated) {
    std::vector<ObservationSet> rows = edgeRows(kind == soft_screens::Program::WetBulb);
    ObservationGenerator generator(kind, 20261224);
    for (int i = 0; i < generated; ++i)
        rows.push_back(generator.next());

    std::string table = "Qs,Ta," + program.humidity + ",vp,p\n";
    for (const ObservationSet& row : rows)
        table += row[0] + "," + row[1] + "," + row[2] + "," + row[3] + "," + row[4] + "\n";
    const BatchRun batch = runProgram(program, {"--csv"}, table, std::chrono::seconds{120});
    ASSERT_EQ(batch.exitStatus, 0) << batch.err;
    std::vector<std::string> outputRows;
    std::istringstream lines(batch.out);
    for (std::string line; std::getline(lines, line);)
        outputRows.push_back(line);
    ASSERT_EQ(outputRows.size(), rows.size() + 1);

    std::set<std::string> errorsSeen;
    int compared = 0, notNumbers = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Outcome fromBatch = fromBatchRow(program, outputRows[i + 1]);
        if (fromBatch.error.find("is not a number") != std::string::npos ||
            fromBatch.error.find("the cell is empty") != std::string::npos) {
            ++notNumbers; // typed, such a line reads as its longest valid beginning
            continue;
        }
        const ObservationSet& row = rows[i];
        const testing::PipedResult dialogue = testing::runPiped(
            {program.path}, row[0] + "\n" + row[1] + "\n" + row[2] + "\n" + row[3] + "\n" + row[4] + "\n");
        const Outcome fromDialogue = fromTranscript(program, dialogue.output);
        const std::string typed = row[0] + " | " + row[1] + " | " + row[2] + " | " + row[3] + " | " + row[4];
        ASSERT_EQ(fromBatch.error, fromDialogue.error) << typed << "\n" << dialogue.output;
        ASSERT_EQ(fromBatch.results, fromDialogue.results) << typed << "\n" << dialogue.output;
        if (fromDialogue.error.empty()) {
            ASSERT_EQ(fromDialogue.results.size(), program.labels.size()) << dialogue.output;
        }
        errorsSeen.insert(fromDialogue.error);
        ++compared;
    }
    EXPECT_LT(notNumbers, static_cast<int>(rows.size()) / 8) << "too few rows compared";
    expectSameDigitsWithTheOptions(program, rows, outputRows);
    std::string seen;
    for (const std::string& error : errorsSeen)
        seen += "\n  " + (error.empty() ? std::string("(results)") : error);
    std::cout << program.name << ": " << compared << " rows identical to the dialogue, " << notNumbers
              << " rows with a cell that is no number; outcomes seen:" << seen << "\n";
}

TEST(DigitIdentity, DewPointRowsPrintWhatTheDialoguePrints) {
    expectDialogueIdentity(dewPointProgram(), soft_screens::Program::DewPoint, 1500);
}

TEST(DigitIdentity, WetBulbRowsPrintWhatTheDialoguePrints) {
    expectDialogueIdentity(wetBulbProgram(), soft_screens::Program::WetBulb, 1500);
}

} // namespace
} // namespace penman::batch_testing

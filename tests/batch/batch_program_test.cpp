// The batch mode of the real programs: arguments and exit statuses, files that cannot be
// read, output that cannot be written, the keyboard hint and the progress line on a
// terminal, and rows that can be run in parts.
#include "batch_process_support.h"
#include "child_process.h"
#include "pty_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace penman::batch_testing {
namespace {

class BatchProgram : public ::testing::TestWithParam<const ProgramUnderTest*> {
protected:
    const ProgramUnderTest& program() const { return *GetParam(); }
    std::string header() const { return "day,Qs,Ta," + program().humidity + ",vp,p"; }
    // A table of `count` copies of the example day.
    std::string sameDays(int count) const {
        std::string table = header() + "\n";
        for (int i = 0; i < count; ++i)
            table += "d,20,25,15,150,1000\n";
        return table;
    }
    BatchRun run(const std::vector<std::string>& arguments, const std::string& input = "") const {
        return runProgram(program(), arguments, input);
    }
};

// A varied table: ordinary days, faults, cells that are no numbers, quoted fields.
std::string variedRows(int count) {
    std::ostringstream rows;
    for (int i = 0; i < count; ++i) {
        switch (i % 9) {
        case 0:
            rows << "\"day, " << i << "\",20,-18,15,150,1000\n";
            break;
        case 1:
            rows << i << ",,25,15,150,1000\n";
            break;
        case 2:
            rows << i << ",1E39,25,15,150,1000\n";
            break;
        case 3:
            rows << i << ",20\n";
            break;
        default:
            rows << i << "," << (i % 31) << "." << (i % 7) << "," << (i % 40) - 5 << "," << (i % 40) - 12 << ","
                 << 50 + i % 300 << "," << 950 + i % 80 << "\n";
        }
    }
    return rows.str();
}

TEST_P(BatchProgram, ExitStatusesOfTheTableAndOfTheArguments) {
    const ScratchFolder folder;
    const std::string table = writeFile(folder, "days.csv", header() + "\n" + variedRows(50));
    const std::string name = program().name;
    // The varied rows hold error rows: the summary tells them.
    const std::string summary = name + ": 50 rows read, ";
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string errorStart; // the beginning of standard error
    };
    const std::vector<Case> cases = {
        {{"--csv", table}, "", 0, summary},
        {{"--csv"}, header() + "\n" + variedRows(50), 0, summary},
        {{"--csv", "-"}, header() + "\n" + variedRows(50), 0, summary},
        {{"--csv", "--round-trip", table}, "", 0, summary},
        {{"--csv", table, "--round-trip"}, "", 0, summary},
        {{"--csv"}, "", 2, name + ": the input holds no header line; the columns expected are Qs, Ta, "},
        {{"--csv"}, "day,Qs,Ta,vp,p\n1,2,3,4,5\n", 2, name + ": the header lacks the column " + program().humidity},
        {{"--csv", (folder.path() / "absent.csv").string()},
         "",
         1,
         name + ": cannot read '" + (folder.path() / "absent.csv").string() + "': No such file or directory\n"},
        {{"--csv", folder.path().string()},
         "",
         1,
         name + ": cannot read '" + folder.path().string() + "': Is a directory\n"},
        {{"--csv", table, table}, "", 2, name + ": unexpected argument '" + table + "'\n"},
        {{"--csv", "--rounds"}, "", 2, name + ": unexpected argument '--rounds'\n"},
        {{"--csv", "--round-trip", "--round-trip"}, "", 2, name + ": unexpected argument '--round-trip'\n"},
        // The arguments in any order, as getopt-style tools take them.
        {{"--round-trip", "--csv", table}, "", 0, summary},
        {{table, "--csv"}, "", 0, summary},
        {{"--round-trip", "--csv"}, header() + "\n" + variedRows(50), 0, summary},
        {{"--csv", "--delimiter", ",", table, "--quiet"}, "", 0, ""},
        {{"--strict", "--csv", table}, "", 1, summary},
        {{"--strict", "--csv", "--quiet"}, header() + "\nd,20,25,15,150,1000\n", 0, ""},
        {{"--csv", "--delimiter=,", "--", table}, "", 0, summary},
        {{"--csv", "--na", "-9999,NA", table}, "", 0, summary},
        {{"--csv", "--na", "-9999;NA", table}, "", 0, summary},
        {{"--csv", "--na", "-9999", "--na=NA", table}, "", 0, summary},
        // The file taken for the value of an option: refused, not read from the keyboard.
        {{"--csv", "--na", table}, "", 2, name + ": no FILE is given, and a file is named as the value of '--na'\n"},
        {{"--csv", "--jobs", table},
         "",
         2,
         name + ": no FILE is given, and a file is named as the value of '--jobs'\n"},
        {{"--csv", "--na", "-9999"}, header() + "\nd,20,25,15,150,-9999.0\n", 0, name + ": 1 row read, 0 with results"},
        {{"--round-trip", "--csv", "--round-trip"}, "", 2, name + ": unexpected argument '--round-trip'\n"},
        {{"--csv", "--quiet=yes", table}, "", 2, name + ": unexpected argument '--quiet=yes'\n"},
        {{"--csv", table, "--na"}, "", 2, name + ": a value is missing after '--na'\n"},
        {{"--round-trip", table}, "", 2, name + ": unexpected argument '--round-trip'\n"},
        {{"--csv", "--delimiter", "ab", table}, "", 2, name + ": --delimiter takes one character (or tab)"},
        {{"--csv", "--delimiter", "\"", table}, "", 2, name + ": --delimiter takes one character (or tab)"},
        {{"--csv", "--na", " , ", table}, "", 2, name + ": --na takes the codes of missing values"},
        {{"--csv", "--decimal-comma", table}, "", 2, name + ": --decimal-comma needs a table delimited by"},
        // A header of NULs that never ends: refused at once.
        {{"--csv", "/dev/zero"}, "", 2, name + ": the input holds NUL bytes: it is binary data, not a text table\n"},
        // A stray quote takes in no row, and fails a strict run.
        {{"--strict", "--csv"},
         header() + "\n\"Gauge 8 inch,20,25,15,150,1000\n" + sameDays(3).substr(header().size() + 1),
         1,
         name + ": 4 rows read, "},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " " + argument;
        SCOPED_TRACE(shown);
        const BatchRun result = run(c.arguments, c.input);
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.err.substr(0, c.errorStart.size()), c.errorStart) << result.err;
        if (c.errorStart.empty()) {
            EXPECT_EQ(result.err, "");
        }
        const bool strict = std::find(c.arguments.begin(), c.arguments.end(), "--strict") != c.arguments.end();
        if (c.status == 0 || strict) {
            EXPECT_EQ(result.out.substr(0, header().size() + 4), header() + ",Qn,") << result.out;
            const auto lines = c.input.empty() ? 51 : std::count(c.input.begin(), c.input.end(), '\n');
            EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), lines);
        } else {
            EXPECT_EQ(result.out, "") << "nothing on standard output after an error";
        }
    }
}

TEST_P(BatchProgram, OutputThatCannotBeWritten) {
    const ScratchFolder folder;
    const std::string table = writeFile(folder, "days.csv", sameDays(30000));

    // A full disk: a message and status 1.
    const testing::PipedResult full =
        testing::runPiped({"/bin/sh", "-c", "exec \"$0\" --csv \"$1\" >/dev/full", program().path, table}, "",
                          std::chrono::seconds{30}, testing::StandardError::Apart);
    EXPECT_EQ(exitStatusOf(full.status), 1);
    EXPECT_EQ(full.error, program().name + ": cannot write the standard output: No space left on device\n");

    // A pipe without a reader: quietly status 1.
    int toNowhere[2];
    ASSERT_EQ(pipe(toNowhere), 0);
    close(toNowhere[0]);
    int errorPipe[2];
    ASSERT_EQ(pipe(errorPipe), 0);
    const pid_t child = testing::startWithStreams({program().path, "--csv", table}, -1, toNowhere[1], errorPipe[1]);
    close(toNowhere[1]);
    close(errorPipe[1]);
    const std::optional<int> status = testing::waitForEnd(child, std::chrono::seconds{30});
    char buffer[512];
    const ssize_t said = read(errorPipe[0], buffer, sizeof buffer);
    close(errorPipe[0]);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(exitStatusOf(*status), 1);
    EXPECT_EQ(said, 0) << std::string(buffer, said > 0 ? static_cast<std::size_t>(said) : 0);
}

TEST_P(BatchProgram, RowsRunInPartsGiveTheSameTable) {
    const std::string rows = variedRows(3000);
    const BatchRun whole = run({"--csv"}, header() + "\n" + rows);
    ASSERT_EQ(whole.exitStatus, 0);

    // Three parts, cut at row boundaries, each with the header; the outputs joined with one header.
    std::vector<std::string> lines;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    std::string joined;
    const std::size_t cuts[] = {0, 1000, 2357, lines.size()};
    for (int part = 0; part < 3; ++part) {
        std::string input = header() + "\n";
        for (std::size_t i = cuts[part]; i < cuts[part + 1]; ++i)
            input += lines[i];
        const BatchRun result = run({"--csv"}, input);
        ASSERT_EQ(result.exitStatus, 0);
        // An error row names its line in the part: moved to its line in the whole.
        std::istringstream out(result.out);
        std::string row;
        std::getline(out, row);
        if (part == 0)
            joined += row + "\n";
        while (std::getline(out, row)) {
            const std::size_t line = row.rfind(",line ");
            if (line != std::string::npos) {
                std::size_t digits = 0;
                const unsigned long number = std::stoul(row.substr(line + 6), &digits);
                row.replace(line + 6, digits, std::to_string(number + cuts[part]));
            }
            joined += row + "\n";
        }
    }
    EXPECT_TRUE(joined == whole.out) << "the parts differ from the whole";
}

TEST_P(BatchProgram, RowsOnManyCoresGiveTheSameBytes) {
    // Enough rows for several rounds of blocks on each number of threads, and a few rows
    // longer than a block's text limit.
    std::string rows = variedRows(60000);
    rows += "\"" + std::string(1500000, 'x') + "\",20,25,15,150,1000\n" + variedRows(100);
    const std::string table = header() + "\n" + rows;
    const BatchRun one = run({"--csv"}, table);
    ASSERT_EQ(one.exitStatus, 0);
    for (const char* jobs : {"2", "3", "8"}) {
        SCOPED_TRACE(jobs);
        const BatchRun many = run({"--csv", "--jobs", jobs}, table);
        EXPECT_EQ(many.exitStatus, 0);
        EXPECT_TRUE(many.out == one.out) << "the output differs from one thread's";
        EXPECT_EQ(many.err, one.err) << "the summary differs";
    }
    const BatchRun refused = run({"--csv", "--jobs", "0"}, table);
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.err, program().name + ": --jobs takes a number of cores from 1 to 256: '0'\n");
    // A full disk on many threads: a message and status 1.
    const ScratchFolder folder;
    const std::string file = writeFile(folder, "days.csv", sameDays(100000));
    const testing::PipedResult full =
        testing::runPiped({"/bin/sh", "-c", "exec \"$0\" --csv --jobs 4 \"$1\" >/dev/full", program().path, file}, "",
                          std::chrono::seconds{30}, testing::StandardError::Apart);
    EXPECT_EQ(exitStatusOf(full.status), 1);
    EXPECT_EQ(full.error, program().name + ": cannot write the standard output: No space left on device\n");
}

TEST_P(BatchProgram, TheKeyboardHintOnATerminal) {
    testing::PtyProgram terminal({program().path, "--csv"});
    ASSERT_TRUE(terminal.waitForText("reading the table from the keyboard; end it with Ctrl+D"));
    terminal.send("Qs,Ta," + program().humidity + ",vp,p\n20,25,-1,150,1000\n\x04");
    const std::optional<int> status = terminal.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(exitStatusOf(*status), 0);
    EXPECT_NE(terminal.output().find("\n20,25,-1,150,1000,"), std::string::npos) << terminal.output();
    // With a file, or with a pipe as standard input, there is no hint.
    EXPECT_EQ(run({"--csv"}, "Qs,Ta," + program().humidity + ",vp,p\n").err, "");
}

TEST_P(BatchProgram, AProgressLineOnATerminalAfterASecondCutToItsWidthErasedAtTheEnd) {
    const ScratchFolder folder;
    const std::string table = writeFile(folder, "days.csv", sameDays(40000));
    for (const int columns : {80, 16}) {
        SCOPED_TRACE(columns);
        testing::PtyOptions options;
        options.columns = columns;
        // The rows come through a pipe in two parts, 1.5 s apart; standard error is the terminal.
        // The shell's line is one argument in two literals.
        testing::PtyProgram terminal({"/bin/sh", "-c",
                                      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                                      "{ head -c 600000 \"$1\"; sleep 1.5; tail -c +600001 \"$1\"; } | "
                                      "\"$0\" --csv >/dev/null",
                                      program().path, table},
                                     options);
        const std::optional<int> status = terminal.waitForExit(std::chrono::seconds{60});
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(exitStatusOf(*status), 0);
        const std::string& said = terminal.output();
        const std::string line = std::string("\r").append(program().name, 0, 10);
        const std::size_t shown = said.find(line);
        ASSERT_NE(shown, std::string::npos) << said;
        if (columns == 80) {
            EXPECT_NE(said.find(" rows", shown), std::string::npos) << said;
        }
        EXPECT_EQ(said.find('%'), std::string::npos) << "no share of a pipe's size: " << said;
        // One line, never as wide as the terminal: no text between two carriage returns
        // reaches its last column.
        for (std::size_t from = said.find('\r'); from != std::string::npos;) {
            const std::size_t to = said.find('\r', from + 1);
            const std::size_t length = (to == std::string::npos ? said.size() : to) - from - 1;
            EXPECT_LT(length, static_cast<std::size_t>(columns)) << said;
            EXPECT_EQ(said.substr(from + 1, length).find('\n'), std::string::npos) << said;
            from = to;
        }
        // Erased: the last thing written is blanks over the line and a carriage return.
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), '\r');
        const std::size_t erase = said.rfind('\r', said.size() - 2);
        ASSERT_NE(erase, std::string::npos);
        EXPECT_EQ(said.substr(erase + 1, said.size() - erase - 2).find_first_not_of(' '), std::string::npos) << said;
    }
    // Without a terminal nothing is said on standard error (the other tests).
}

TEST_P(BatchProgram, HelpTellsTheTableModeWithinEightyColumns) {
    const BatchRun result = run({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find(program().name + " --csv [OPTION]... [FILE]\n"), std::string::npos) << result.out;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

std::string suiteName(const ::testing::TestParamInfo<const ProgramUnderTest*>& tested) {
    return tested.param->name == "pet_dewpoint" ? "DewPoint" : "WetBulb";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, BatchProgram, ::testing::Values(&dewPointProgram(), &wetBulbProgram()),
                         suiteName);

} // namespace
} // namespace penman::batch_testing

/*
 * Turns the table mode's arguments into a BatchRequest in one pass from left to right, and prints
 * that mode's part of the help text. asksForTable is a quick look that decides the mode;
 * readTableArguments then does the full reading and stops at the first argument it cannot take.
 * The request keeps pointers into argv and copies no text, so argv must outlive it.
 */
#include "batch_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace penman::batch {

bool asksForTable(int argc, char** argv) {
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
        if (std::string_view(argv[i]) == "--csv")
            return true;
    return false;
}

// The request must come in fresh: a flag already true or a value already set counts as given
// twice. After a problem it is left partly filled.
std::optional<ArgumentProblem> readTableArguments(int argc, char** argv, BatchRequest& request) {
    constexpr const char* UNEXPECTED = "unexpected argument";
    bool seenCsv = false;
    bool onlyFiles = false;
    std::vector<int> valueArguments; // the option values given as arguments of their own
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" or an empty argument is too short for an option and becomes the FILE, as does
        // anything behind "--".
        const bool isOption = !onlyFiles && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (request.file != nullptr)
                return ArgumentProblem{argv[i], UNEXPECTED};
            request.file = argv[i];
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without "=" the position is npos and the name is the whole argument; "--na=-9999" splits
        // into "--na" and "-9999".
        const std::string_view name = argument.substr(0, equals);
        bool* flag = name == "--csv"             ? &seenCsv
                     : name == "--round-trip"    ? &request.shortestNumbers
                     : name == "--decimal-comma" ? &request.decimalComma
                     : name == "--quiet"         ? &request.quiet
                     : name == "--strict"        ? &request.strict
                                                 : nullptr;
        if (flag != nullptr) {
            // A flag takes no value, so "--quiet=1" is refused as well as a second "--quiet".
            if (*flag || equals != std::string_view::npos)
                return ArgumentProblem{argv[i], UNEXPECTED};
            *flag = true;
            continue;
        }
        // Null again for each argument, so a second --na passes the test for a value already set;
        // a second --jobs finds the first one's text in the request and is refused.
        const char* missingCode = nullptr;
        const char** value = name == "--delimiter" ? &request.delimiter
                             : name == "--na"      ? &missingCode
                             : name == "--jobs"    ? &request.jobs
                                                   : nullptr;
        if (value == nullptr || *value != nullptr)
            return ArgumentProblem{argv[i], UNEXPECTED};
        if (equals != std::string_view::npos) {
            *value = argv[i] + equals + 1;
        } else if (i + 1 < argc) {
            *value = argv[++i];
            // The next argument is taken whatever it looks like, so "--na -9999" works. Its index
            // is kept for the check after the loop; a value behind "=" is plainly no FILE and is
            // not kept.
            valueArguments.push_back(i);
        } else {
            return ArgumentProblem{argv[i], "a value is missing after"};
        }
        if (missingCode != nullptr)
            request.missingCodes.push_back(missingCode);
    }
    // "--csv --na days.csv": the file was meant, and the table would be read from the
    // keyboard.
    if (request.file == nullptr) {
        // In "--csv --na days.csv" the kept index is 3: if days.csv opens, the problem names
        // argv[2], the "--na" before it.
        for (const int value : valueArguments) {
            if (std::FILE* file = std::fopen(argv[value], "rb")) {
                std::fclose(file);
                return ArgumentProblem{argv[value - 1], "no FILE is given, and a file is named as the value of"};
            }
        }
    }
    return std::nullopt;
}

void printTableSynopsis(std::FILE* stream, const char* programName) {
    std::fprintf(stream, "       %s --csv [OPTION]... [FILE]\n", programName);
}

void printTableOptions(std::FILE* stream, const ObservationList& observations) {
    // The text below names five columns, so the list must hold at least five observations.
    const auto column = [&](std::size_t k) { return std::string(observations[k].column); };
    const std::string firstTwo = column(0) + ", " + column(1) + ",";
    const std::string lastThree = column(2) + ", " + column(3) + " and " + column(4);
    std::fprintf(stream,
                 "  --csv [FILE]     read a table of days from FILE (standard input when FILE\n"
                 "                   is absent or -) with a header naming the columns %s\n"
                 "                   %s; write it to standard output with the results\n"
                 "Options of --csv, in any order:\n"
                 "  --round-trip     each result as the shortest decimal that reads back to the\n"
                 "                   same single-precision value\n"
                 "  --delimiter C    the delimiter C (a character, or tab) instead of the\n"
                 "                   header's\n"
                 "  --decimal-comma  cells and results with a decimal comma (with ; or tab)\n"
                 "  --na LIST        cells holding one of these codes are missing: error rows,\n"
                 "                   never computed; a number matches by value (-9999 takes\n"
                 "                   -9999.0); codes separated by ; (or , without\n"
                 "                   --decimal-comma); --na may be repeated\n"
                 "  --quiet          no summary of the run on standard error\n"
                 "  --strict         exit status 1 when any row is an error row\n"
                 "  --jobs N         compute the rows on N cores\n",
                 firstTwo.c_str(), lastThree.c_str());
}

} // namespace penman::batch

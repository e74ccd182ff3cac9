#include "batch_options.h"

#include <string>

namespace penman::batch {

bool asksForTable(int argc, char** argv) {
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
        if (std::string_view(argv[i]) == "--csv")
            return true;
    return false;
}

std::optional<ArgumentProblem> readTableArguments(int argc, char** argv, BatchRequest& request) {
    constexpr const char* UNEXPECTED = "unexpected argument";
    bool seenCsv = false;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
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
        const std::string_view name = argument.substr(0, equals);
        bool* flag = name == "--csv"             ? &seenCsv
                     : name == "--round-trip"    ? &request.shortestNumbers
                     : name == "--decimal-comma" ? &request.decimalComma
                     : name == "--quiet"         ? &request.quiet
                     : name == "--strict"        ? &request.strict
                                                 : nullptr;
        if (flag != nullptr) {
            if (*flag || equals != std::string_view::npos)
                return ArgumentProblem{argv[i], UNEXPECTED};
            *flag = true;
            continue;
        }
        const char** value = name == "--delimiter" ? &request.delimiter
                             : name == "--na"      ? &request.missingTexts
                             : name == "--jobs"    ? &request.jobs
                                                   : nullptr;
        if (value == nullptr || *value != nullptr)
            return ArgumentProblem{argv[i], UNEXPECTED};
        if (equals != std::string_view::npos)
            *value = argv[i] + equals + 1;
        else if (i + 1 < argc)
            *value = argv[++i];
        else
            return ArgumentProblem{argv[i], "a value is missing after"};
    }
    return std::nullopt;
}

void printTableSynopsis(std::FILE* stream, const char* programName) {
    std::fprintf(stream, "       %s --csv [OPTION]... [FILE]\n", programName);
}

void printTableOptions(std::FILE* stream, const ObservationList& observations) {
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
                 "  --na LIST        cells holding one of these texts (comma-separated, e.g.\n"
                 "                   -9999,NA) are missing: error rows, never computed\n"
                 "  --quiet          no summary of the run on standard error\n"
                 "  --strict         exit status 1 when any row is an error row\n"
                 "  --jobs N         compute the rows on N cores\n",
                 firstTwo.c_str(), lastThree.c_str());
}

} // namespace penman::batch

#include "program_steps.h"

#include "console.h"
#include "penman_core.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace penman {

namespace {

// Where the manual is: a manual page, or in the Windows zip a text file beside the program.
#ifdef _WIN32
constexpr const char* MANUAL_BEFORE_NAME = "";
constexpr const char* MANUAL_AFTER_NAME = ".txt, beside\nthe program";
#else
constexpr const char* MANUAL_BEFORE_NAME = "man ";
constexpr const char* MANUAL_AFTER_NAME = "";
#endif

// Every line within 80 columns.
void printUsage(const ProgramDescription& program, std::FILE* stream) {
    const int humidityLength = static_cast<int>(program.humidityColumn.size());
    std::fprintf(stream,
                 "Usage: %s [--help | --version]\n"
                 "       %s --csv [OPTION]... [FILE]\n"
                 "%s\n"
                 "Without an argument it asks for five daily observations, one per line, and\n"
                 "prints the results; the answers may also come from a pipe, one a line.\n"
                 "  --csv [FILE]     read a table of days from FILE (standard input when FILE\n"
                 "                   is absent or -) with a header naming the columns Qs, Ta,\n"
                 "                   %.*s, vp and p; write it to standard output with the results\n"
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
                 "  --jobs N         compute the rows on N cores\n"
                 "  --help           print this text and exit\n"
                 "  --version        print the version and exit\n",
                 program.name, program.name, program.summary, humidityLength, program.humidityColumn.data());
    std::fprintf(stream, "The manual tells the whole dialogue and the table: %s%s%s\n", MANUAL_BEFORE_NAME,
                 program.name, MANUAL_AFTER_NAME);
}

int usageError(const ProgramDescription& program, const char* argument, const char* problem = "unexpected argument") {
    std::fprintf(stderr, "%s: %s '%s'\n", program.name, problem, argument);
    printUsage(program, stderr);
    return 2;
}

// The arguments of the table mode, in any order as getopt-style tools take them: --csv,
// its options (a value behind the option or after "="), at most one FILE ("-" is
// standard input); after "--" every argument is a FILE. An option given twice is a usage
// error, as is one without its value.
int runBatchMode(const ProgramDescription& program, BatchMode batchMode, int argc, char** argv) {
    BatchRequest request;
    bool seenCsv = false;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool isOption = !onlyFiles && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (request.file != nullptr)
                return usageError(program, argv[i]);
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
                return usageError(program, argv[i]);
            *flag = true;
            continue;
        }
        const char** value = name == "--delimiter" ? &request.delimiter
                             : name == "--na"      ? &request.missingTexts
                             : name == "--jobs"    ? &request.jobs
                                                   : nullptr;
        if (value == nullptr || *value != nullptr)
            return usageError(program, argv[i]);
        if (equals != std::string_view::npos)
            *value = argv[i] + equals + 1;
        else if (i + 1 < argc)
            *value = argv[++i];
        else
            return usageError(program, argv[i], "a value is missing after");
    }
    return batchMode(program, request);
}

// The day through runDay, shown as the dialogue shows it: each print checks the break
// request and its value, so a fault of the echo or of a result print leaves from that print,
// after what comes before it on the screen, as the day met it.
void runDialogue(const ProgramDescription& program) {
    startProgram();
    PromptedObservations source(program.humidityPrompt);
    const DayOutcome day = runDay(program, source);
    if (day.end == DayEnd::Fault && day.stage == DayStage::Store)
        throw day.fault;
    printObservations(day.observations, program.echoAt);
    if (day.end == DayEnd::Fault && day.stage == DayStage::Chain)
        throw day.fault;
    if (day.end == DayEnd::OutOfRange) {
        printText(program.rangeMessage);
        newLine();
        endProgram();
    }
    for (std::size_t i = 0; i < program.resultLines.size(); ++i)
        printResult(program.resultLines[i].label, day.results[i], program.resultLines[i].printAt);
    endProgram();
}

} // namespace

int runProgram(const ProgramDescription& program, BatchMode batchMode, int argc, char** argv) {
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (batchMode != nullptr) {
            for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
                if (std::string_view(argv[i]) == "--csv")
                    return runBatchMode(program, batchMode, argc, argv);
        }
        if (argc == 2 && argument == "--help") {
            printUsage(program, stdout);
            return 0;
        }
        if (argc == 2 && argument == "--version") {
            std::printf("%s %s\n", program.name, PENMAN_VERSION);
            return 0;
        }
        // With --help or --version first, the argument after it is the unexpected one.
        const bool firstIsOption = argument == "--help" || argument == "--version";
        return usageError(program, firstIsOption ? argv[2] : argv[1]);
    }
    try {
        try {
            runDialogue(program);
        } catch (const RuntimeFault& fault) {
            reportFault(fault);
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const WideTextInput& input) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "\n%s: the answers on standard input are %s text (as Windows PowerShell 5.1's > and "
                     "Notepad's \"Unicode\" write them), not ASCII or UTF-8; nothing was computed. Write them "
                     "as UTF-8 or ASCII (PowerShell: Out-File -Encoding ascii), or convert them with iconv -f %s "
                     "-t UTF-8\n",
                     program.name, input.encoding, input.encoding);
        return 1;
    }
    return 0; // runDialogue always ends through endProgram
}

std::optional<Extended> PromptedObservations::read(int observation) {
    static constexpr std::array<std::string_view, DAY_OBSERVATIONS> PROMPTS = {"Enter insolation, Qs (MJ/(m2*d): ",
                                                                               "Enter air temperature, Ta (C): ",
                                                                               {},
                                                                               "Enter wind at 150 cm, vp (km/d): ",
                                                                               "Enter barometric pressure, p (mb): "};
    beginInput(observation == 2 ? humidityPrompt_ : PROMPTS[static_cast<std::size_t>(observation)],
               INPUT_NO_QUESTION_MARK);
    return readNumberField();
}

void printObservations(const Observations& observations, const EchoSites& at) {
    printNumber(observations.Qs, at.printQs);
    nextZone();
    printNumber(observations.Ta, at.printTa);
    nextZone();
    printNumber(observations.humidity, at.printHumidity);
    nextZone();
    printNumber(observations.vp, at.printVp);
    nextZone();
    printNumber(observations.p, at.printP);
    newLine();
}

void printResult(std::string_view label, Single value, Location printAt) {
    printText(label);
    nextZone();
    printNumber(value, printAt);
    newLine();
}

} // namespace penman

/*
 * Carries a table run from the option texts to the exit status, in pieces that another front end
 * can use with streams of its own. runBatch checks the options before it opens any input, hands
 * the streams to runBatchTable, and then sorts out what ended the run. A read error outranks a
 * write error, and both outrank the header error or summary that batchEnd words.
 */
#include "batch_run.h"

#include "byte_streams.h"
#include "extended.h"
#include "progress_line.h"
#include "stream_facts.h"
#include "table_reader.h"
#include "table_run.h"
#include "table_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace penman::batch {

namespace {

#if defined(_WIN32)
constexpr const char* END_OF_INPUT_KEYS = "Ctrl+Z and Enter";
#else
constexpr const char* END_OF_INPUT_KEYS = "Ctrl+D";
#endif

// The input's name in a message.
std::string inputName(const char* file) {
    return file == nullptr ? std::string("the standard input") : std::string("'").append(file).append("'");
}

// A line on standard error, "<program>: <message>"; through a console's Unicode output there.
void tell(const ProgramDescription& program, const std::string& message) {
    writeText(stderr, programMessage(program, message));
}

// The error number comes as an argument because building the message could change errno before
// strerror reads it.
int inputError(const ProgramDescription& program, const char* file, int errorNumber) {
    tell(program, "cannot read " + inputName(file) + ": " + std::strerror(errorNumber));
    return 1;
}

int outputError(const ProgramDescription& program, int errorNumber) {
    // A pipe whose reader has gone: the run ends quietly.
    if (errorNumber != EPIPE)
        tell(program, std::string("cannot write the standard output: ") + std::strerror(errorNumber));
    return 1;
}

constexpr unsigned long MOST_JOBS = 256;

int optionError(const ProgramDescription& program, const std::string& message) {
    tell(program, message);
    return 2;
}

// --delimiter: one character (or "tab"), not a quote, a line end or a blank; 0 for none.
std::optional<char> givenDelimiter(const char* text) {
    if (text == nullptr)
        return '\0';
    const std::string_view given = text;
    if (given == "tab" || given == "\\t")
        return '\t';
    // The size counts bytes: a character outside ASCII takes two or more in UTF-8 and is refused.
    if (given.size() != 1 || given[0] == '"' || given[0] == '\n' || given[0] == '\r' || given[0] == ' ' ||
        given[0] == '\0')
        return std::nullopt;
    return given[0];
}

} // namespace

std::string programMessage(const ProgramDescription& program, const std::string& message) {
    return std::string(program.name).append(": ").append(message).append("\n");
}

std::variant<BatchSettings, std::string> batchSettings(const BatchRequest& request) {
    BatchSettings settings;
    const std::optional<char> delimiter = givenDelimiter(request.delimiter);
    // This tests the optional, not the character: the '\0' of an absent option passes. A refusal
    // implies a text was given, so request.delimiter is not null in the message.
    if (!delimiter)
        return "--delimiter takes one character (or tab), not a quote, blank or line end: '" +
               std::string(request.delimiter) + "'";
    settings.delimiter = *delimiter;
    TableOptions& options = settings.options;
    options.form = request.shortestNumbers ? NumberForm::Shortest : NumberForm::Dialogue;
    // Set before the --na lists are read below, because the decimal comma decides whether a comma
    // may separate codes.
    options.cells.decimalComma = request.decimalComma;
    if (request.jobs != nullptr) {
        char* end = nullptr;
        const unsigned long count = std::strtoul(request.jobs, &end, 10);
        // strtoul reads "4x" as 4 and leaves end at the x, and it wraps a negative number into the
        // unsigned range, so the text is tested besides the count. A number too large comes back
        // as ULONG_MAX, which the upper limit refuses.
        if (end == request.jobs || *end != '\0' || count < 1 || count > MOST_JOBS || request.jobs[0] == '-')
            return "--jobs takes a number of cores from 1 to " + std::to_string(MOST_JOBS) + ": '" +
                   std::string(request.jobs) + "'";
        settings.jobs = static_cast<unsigned>(count);
    }
    for (const char* list : request.missingCodes)
        if (!addListedCodes(options.cells.missing, list, options.cells.decimalComma))
            return "--na takes the codes of missing values, separated by semicolons (or commas without "
                   "--decimal-comma): '" +
                   std::string(list) + "'";
    return settings;
}

TableOutcome runBatchTable(const ProgramDescription& program, const BatchSettings& settings, ByteSource& source,
                           ByteSink& sink, ProgressListener* progress) {
    TableReader reader(source);
    // The reader settles the delimiter before the writer is built, because the result is written
    // with the same one.
    TableWriter writer(sink, reader.detectDelimiter(settings.delimiter));
    setArithmeticMode();
    TableOutcome outcome = runTable(program, reader, writer, settings.options, progress, settings.jobs);
    restoreArithmeticMode();
    return outcome;
}

// Callers rule out failed reads and writes first: any end but HeaderError is taken here for a
// finished table with its summary set.
BatchEnd batchEnd(const ProgramDescription& program, const BatchRequest& request, const TableOutcome& outcome) {
    BatchEnd end;
    if (outcome.end == TableOutcome::End::HeaderError) {
        end.messages = programMessage(program, outcome.message);
        end.status = 2;
        return end;
    }
    if (!request.quiet)
        end.messages = outcome.summary->text();
    // Independent of --quiet: with both options and 3 error rows the status is 1 and the messages
    // stay empty.
    if (request.strict && outcome.summary->errorRows() > 0)
        end.status = 1;
    return end;
}

int runBatch(const ProgramDescription& program, const BatchRequest& request) {
    const auto chosen = batchSettings(request);
    if (const auto* refusal = std::get_if<std::string>(&chosen))
        return optionError(program, *refusal);
    const BatchSettings& settings = std::get<BatchSettings>(chosen);

    // From here on nullptr means standard input, whether no file or "-" was given; it decides the
    // name in messages and whether the stream is closed at the end.
    const char* file = request.file != nullptr && std::string_view(request.file) != "-" ? request.file : nullptr;
    std::FILE* input = stdin;
    if (file != nullptr) {
        input = std::fopen(file, "rb");
        if (input == nullptr)
            return inputError(program, file, errno);
    } else {
        useBinaryMode(stdin);
        if (isTerminal(stdin))
            std::fprintf(stderr, "%s: reading the table from the keyboard; end it with %s\n", program.name,
                         END_OF_INPUT_KEYS);
    }
    useBinaryMode(stdout);
    // Done before the first write, since outputError counts on a closed pipe arriving as EPIPE.
    reportBrokenPipeAsError();

    FileSource source(input);
    FileSink sink(stdout);
    // Stays empty unless standard error is a terminal, so a redirected error stream gets no
    // progress text.
    std::optional<ProgressLine> progress;
    if (isTerminal(stderr))
        progress.emplace(program.name, stderr, regularFileSize(input));
    const TableOutcome outcome = runBatchTable(program, settings, source, sink, progress ? &*progress : nullptr);
    // Erased before any message is written, so that the summary or error starts on a clear line.
    if (progress)
        progress->erase();

    // A read error ends the table like its end: it comes first, whatever the rest says.
    int status = 0;
    if (source.failed()) {
        status = inputError(program, file, source.errorNumber());
    } else if (outcome.end == TableOutcome::End::WriteError) {
        status = outputError(program, sink.errorNumber());
    } else {
        const BatchEnd end = batchEnd(program, request, outcome);
        writeText(stderr, end.messages);
        status = end.status;
    }
    if (file != nullptr)
        std::fclose(input);
    return status;
}

} // namespace penman::batch

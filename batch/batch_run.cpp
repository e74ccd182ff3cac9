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
#include <cstring>
#include <string>
#include <string_view>

namespace penman::batch {

namespace {

#if defined(_WIN32)
constexpr const char* END_OF_INPUT_KEYS = "Ctrl+Z and Enter";
#else
constexpr const char* END_OF_INPUT_KEYS = "Ctrl+D";
#endif

// The input's name in a message.
std::string inputName(const char* file) {
    return file == nullptr ? std::string("the standard input") : "'" + std::string(file) + "'";
}

int inputError(const ProgramDescription& program, const char* file, int errorNumber) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", program.name, inputName(file).c_str(), std::strerror(errorNumber));
    return 1;
}

int outputError(const ProgramDescription& program, int errorNumber) {
    // A pipe whose reader has gone: the run ends quietly.
    if (errorNumber != EPIPE)
        std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program.name, std::strerror(errorNumber));
    return 1;
}

} // namespace

int runBatch(const ProgramDescription& program, const BatchRequest& request) {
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
    reportBrokenPipeAsError();

    FileSource source(input);
    FileSink sink(stdout);
    TableReader reader(source);
    TableWriter writer(sink, reader.detectDelimiter());
    std::optional<ProgressLine> progress;
    if (isTerminal(stderr))
        progress.emplace(program.name, stderr, regularFileSize(input));

    setArithmeticMode();
    const TableOutcome outcome =
        runTable(program, reader, writer, request.shortestNumbers ? NumberForm::Shortest : NumberForm::Dialogue,
                 progress ? &*progress : nullptr);
    restoreArithmeticMode();
    if (progress)
        progress->erase();

    // A read error ends the table like its end: it comes first, whatever the rest says.
    int status = 0;
    if (source.failed()) {
        status = inputError(program, file, source.errorNumber());
    } else if (outcome.end == TableOutcome::End::HeaderError) {
        std::fprintf(stderr, "%s: %s\n", program.name, outcome.message.c_str());
        status = 2;
    } else if (outcome.end == TableOutcome::End::WriteError) {
        status = outputError(program, sink.errorNumber());
    }
    if (file != nullptr)
        std::fclose(input);
    return status;
}

} // namespace penman::batch

/*
 * Runs one batch table inside the page: PageSource pulls its bytes from JavaScript, PageSink hands
 * the result back, and PageProgress passes on the counts. A failed read looks like the end of the
 * table while the run lasts, so runPageTable asks the source about it before it words the ending.
 */
#include "page_table.h"

#include "batch_run.h"
#include "byte_streams.h"
#include "table_run.h"

#include <cstdint>
#include <emscripten.h>
#include <string>
#include <variant>

namespace penman::web {

namespace {

// Every call goes to the object `Module.pageTable` that the worker gives the run. A read
// returns the byte count, 0 at the end of the file and -1 when the browser could not read it.
// clang-format off
EM_JS(int, pageTableRead, (char* into, int most), {
    const bytes = Module.pageTable.read(most);
    if (bytes === null)
        return -1;
    HEAPU8.set(bytes, into);
    return bytes.length;
});
// slice copies the bytes out of the module's memory, so the page may keep the block after the
// writer reuses its buffer.
EM_JS(void, pageTableWrite, (const char* bytes, int count), {
    Module.pageTable.write(HEAPU8.slice(bytes, bytes + count));
});
EM_JS(void, pageTableProgress, (double rows, double bytesRead), { Module.pageTable.progress(rows, bytesRead); });
EM_JS(void, pageTableSay, (const char* text, int length), {
    Module.pageTable.say(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
// clang-format on

class PageSource final : public batch::ByteSource {
public:
    std::size_t read(char* into, std::size_t most) override {
        if (failed_)
            return 0;
        const int count = pageTableRead(into, static_cast<int>(most));
        // The -1 of a failed read becomes an ordinary end here, since ByteSource has no other way
        // to stop a run; failed_ keeps the two apart.
        failed_ = count < 0;
        return failed_ ? 0 : static_cast<std::size_t>(count);
    }
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

class PageSink final : public batch::ByteSink {
public:
    // Always true, so this sink gives the run no write error and runPageTable tests for a failed
    // read alone.
    bool write(const char* bytes, std::size_t count) override {
        pageTableWrite(bytes, static_cast<int>(count));
        return true;
    }
};

class PageProgress final : public batch::ProgressListener {
public:
    // JavaScript numbers are doubles: the counts stay exact up to 2^53.
    void rowsDone(std::uint64_t rows, std::uint64_t bytesRead) override {
        pageTableProgress(static_cast<double>(rows), static_cast<double>(bytesRead));
    }
};

void say(const std::string& text) {
    if (!text.empty())
        pageTableSay(text.data(), static_cast<int>(text.size()));
}

} // namespace

// The file named in the request is not looked at: the input is whatever the page reads.
int runPageTable(const ProgramDescription& program, const batch::BatchRequest& request) {
    const auto chosen = batch::batchSettings(request);
    if (const auto* refusal = std::get_if<std::string>(&chosen)) {
        say(batch::programMessage(program, *refusal));
        return 2;
    }
    PageSource source;
    PageSink sink;
    PageProgress progress;
    const batch::TableOutcome outcome =
        batch::runBatchTable(program, std::get<batch::BatchSettings>(chosen), source, sink, &progress);
    if (source.failed()) {
        say(batch::programMessage(program, "cannot read the file: the browser could not read it to its end"));
        return 1;
    }
    const batch::BatchEnd end = batch::batchEnd(program, request, outcome);
    say(end.messages);
    return end.status;
}

} // namespace penman::web

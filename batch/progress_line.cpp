/*
 * Redraws one status line in place with carriage returns. rowsDone() drops calls that come too
 * early, cuts the text to mostCharacters() and writes blanks over what an older, longer text left;
 * erase(), also run by the destructor, wipes it. Both rely on shownLength_, the number of columns
 * that may carry text, 0 when nothing is shown.
 */
#include "progress_line.h"

#include "stream_facts.h"

#include <utility>

namespace penman::batch {

namespace {

constexpr std::chrono::milliseconds QUIET_START{1000};
constexpr std::chrono::milliseconds UPDATE_EVERY{250};

} // namespace

ProgressLine::ProgressLine(const char* programName, std::FILE* terminal, std::optional<std::uint64_t> inputSize,
                           std::optional<int> columns, Clock now)
    : programName_(programName), terminal_(terminal), inputSize_(inputSize), columns_(columns), now_(std::move(now)),
      start_(now_()), lastShown_(start_) {}

int ProgressLine::mostCharacters() const {
    const int columns = columns_ ? *columns_ : terminalColumns(terminal_).value_or(80);
    return columns > 1 ? columns - 1 : 1;
}

ProgressLine::~ProgressLine() { erase(); }

void ProgressLine::rowsDone(std::uint64_t rows, std::uint64_t bytesRead) {
    const auto now = now_();
    // Calls at 1100, 1300 and 1350 ms draw, skip and draw; while no line is shown the 250 ms wait
    // does not apply.
    if (now - start_ < QUIET_START || (shownLength_ > 0 && now - lastShown_ < UPDATE_EVERY))
        return;
    lastShown_ = now;
    char line[96];
    int length = 0;
    if (inputSize_ && *inputSize_ > 0) {
        const unsigned percent = static_cast<unsigned>(bytesRead * 100 / *inputSize_);
        length = std::snprintf(line, sizeof line, "%s: %llu rows, %u%%", programName_,
                               static_cast<unsigned long long>(rows), percent > 100 ? 100 : percent);
    } else {
        length = std::snprintf(line, sizeof line, "%s: %llu rows", programName_, static_cast<unsigned long long>(rows));
    }
    // snprintf returns the length the full text needs, which can pass the 96 bytes; the cut to at
    // most 95 also keeps the final zero inside the array.
    const int most =
        mostCharacters() < static_cast<int>(sizeof line) - 1 ? mostCharacters() : static_cast<int>(sizeof line) - 1;
    if (length > most)
        length = most; // cut to the width: the line never wraps
    line[length] = '\0';
    if (shownLength_ > most)
        shownLength_ = most; // the terminal has grown narrower
    // Over the line shown before: back to its start, the new text, blanks over what is left.
    const int blanks = shownLength_ > length ? shownLength_ - length : 0;
    std::fprintf(terminal_, "\r%s%*s", line, blanks, "");
    std::fflush(terminal_);
    // After 20 characters and then 17, 3 blanks were written and 20 stays.
    shownLength_ = length > shownLength_ ? length : shownLength_;
}

void ProgressLine::erase() {
    if (shownLength_ == 0)
        return;
    const int most = mostCharacters();
    std::fprintf(terminal_, "\r%*s\r", shownLength_ < most ? shownLength_ : most, "");
    std::fflush(terminal_);
    shownLength_ = 0;
}

} // namespace penman::batch

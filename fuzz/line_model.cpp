#include "line_model.h"

#include "console.h"

#include <cstdio>
#include <cstdlib>

namespace penman::fuzzing {

namespace {
// The length of the first prompt, written before each line after the first.
constexpr int PROMPT_LENGTH = 34;
} // namespace

void fail(const char* what, int width, int column, std::size_t lineLength) {
    std::fprintf(stderr, "%s: width %d column %d line length %zu\n", what, width, column, lineLength);
    std::abort();
}

LineModel::LineModel(int width, int column, bool terminal)
    : writer_(output_, terminal, false), layout_(width, column), editor_(line_, layout_, writer_), terminal_(terminal),
      lineStart_(layout_.column()) {
    beginLine();
}

void LineModel::act(const Key& key) {
    if (key.kind == console::KeyKind::Enter) {
        output_.release();
        writer_.newLine();
        layout_.newLine();
        line_.clear();
        for (int i = 0; i < PROMPT_LENGTH; ++i)
            writer_.character(' ', layout_.advance());
        lineStart_ = layout_.column();
        beginLine();
    } else {
        // The break key would end the program; the line goes on for the fuzzer's sake.
        editor_.apply(key);
    }
    output_.flush();
    check();
}

void LineModel::beginLine() {
    if (!terminal_)
        output_.hold(); // as beginInput does when the output is not a terminal
}

void LineModel::check() const {
    const int width = layout_.width();
    const int column = layout_.column();
    if (line_.size() > penman::INPUT_LINE_CAPACITY)
        fail("line longer than 255", width, column, line_.size());
    if (column < 1 || column > width)
        fail("column outside 1..W", width, column, line_.size());
    const long cells = static_cast<long>(lineStart_ - 1) + static_cast<long>(line_.size());
    if (column != static_cast<int>(cells % width) + 1)
        fail("column differs from the counted cells", width, column, line_.size());
}

} // namespace penman::fuzzing

// The console dialogue: writing, print items and zones, line editing, the break key, and the
// start and end of the program.
#include "console.h"

#include "console_state.h"
#include "glyphs.h"
#include "line_editor.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <initializer_list>

namespace penman {

namespace console {

ConsoleState::ConsoleState()
    : writer(output, streams.outputIsTerminal && !streams.dumbTerminal, streams.unicodeOutput || localeIsUtf8()),
      decoder(streams.inputIsTerminal && !streams.dumbTerminal ? KeySource::Terminal : KeySource::Stream) {}

ConsoleState& consoleState() {
    static ConsoleState state;
    return state;
}

void flushOutput() {
    ConsoleState& state = consoleState();
    if (!state.output.flush() && !state.ending) {
        checkBreak(); // a break that cut a stalled write short
        endProgram();
    }
}

void setCursorHidden(bool hidden) {
    ConsoleState& state = consoleState();
    if (state.cursorHidden == hidden)
        return;
    state.cursorHidden = hidden;
    if (hidden)
        state.writer.hideCursor();
    else
        state.writer.showCursor();
    terminal::setCursorHidden(hidden);
}

} // namespace console

namespace {

using namespace console;

constexpr auto POSITION_ANSWER_TIMEOUT = std::chrono::milliseconds(100);

void writeCharacter(unsigned char code) {
    ConsoleState& state = consoleState();
    state.writer.character(code, state.layout.advance());
}

// The encoding that a byte-order mark at the start of `bytes` names, when it is UTF-16 or
// UTF-32 (of either byte order); nullptr for any other start.
const char* wideEncodingOf(const unsigned char* bytes, std::size_t count) {
    const auto startsWith = [&](std::initializer_list<unsigned char> mark) {
        return count >= mark.size() && std::equal(mark.begin(), mark.end(), bytes);
    };
    if (startsWith({0xFF, 0xFE, 0x00, 0x00}) || startsWith({0x00, 0x00, 0xFE, 0xFF}))
        return "UTF-32";
    if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF}))
        return "UTF-16";
    return nullptr;
}

void giveBackTheScreen();

// Feeds what one read brought to the decoder; returns false at the end of input. The first
// bytes of a piped input that are wide text end the dialogue (WideTextInput).
bool takeInput(const terminal::ReadResult& result, const unsigned char* bytes, bool decoderTimedOut) {
    ConsoleState& state = consoleState();
    switch (result.status) {
    case terminal::ReadStatus::Bytes:
        if (!state.inputBegun && !state.streams.inputIsTerminal) {
            if (const char* encoding = wideEncodingOf(bytes, result.count)) {
                giveBackTheScreen();
                throw WideTextInput{encoding};
            }
        }
        state.inputBegun = true;
        for (std::size_t i = 0; i < result.count; ++i)
            state.decoder.feed(bytes[i]);
        return true;
    case terminal::ReadStatus::Key:
        for (std::size_t i = 0; i < result.count; ++i)
            state.decoder.takeKey(result.key);
        return true;
    case terminal::ReadStatus::TimedOut:
        if (decoderTimedOut)
            state.decoder.expire();
        return true;
    case terminal::ReadStatus::Interrupted:
        return true;
    case terminal::ReadStatus::Ended:
        state.decoder.expire();
        state.inputEnded = true;
        return false;
    }
    return true;
}

// The next key, the break request being checked all the while; none at the end of input.
std::optional<console::Key> waitForKey() {
    ConsoleState& state = consoleState();
    unsigned char bytes[256];
    for (;;) {
        checkBreak();
        if (const auto key = state.decoder.next())
            return key;
        if (state.inputEnded)
            return std::nullopt;
        flushOutput();
        const auto timeout = state.decoder.timeoutMs();
        takeInput(terminal::readInput(bytes, sizeof bytes, timeout), bytes, true);
    }
}

// Asks the terminal where the cursor stands; column 1 when no answer comes in time. Keys
// typed meanwhile stay in the decoder for the first input line.
int queryStartColumn() {
    ConsoleState& state = consoleState();
    state.decoder.expectPositionReport(true);
    state.writer.queryCursorPosition();
    flushOutput();
    const auto deadline = std::chrono::steady_clock::now() + POSITION_ANSWER_TIMEOUT;
    unsigned char bytes[256];
    for (;;) {
        if (const auto report = state.decoder.takePositionReport())
            return report->column;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return 1;
        const int decoderWait = state.decoder.timeoutMs().value_or(INT_MAX);
        const int wait = std::min(static_cast<int>(left.count()), decoderWait);
        if (!takeInput(terminal::readInput(bytes, sizeof bytes, wait), bytes, wait == decoderWait))
            return 1;
    }
}

} // namespace

void writeText(std::string_view text) {
    for (const char c : text)
        writeCharacter(static_cast<unsigned char>(c));
}

void newLine() {
    ConsoleState& state = consoleState();
    state.layout.newLine();
    state.writer.newLine();
}

void printText(std::string_view text) {
    checkBreak();
    if (consoleState().layout.itemNeedsNewLine(text.size()))
        newLine();
    writeText(text);
}

void printNumber(Single value, Location site) {
    checkBreak();
    checkPrintable(value, site);
    const std::string text = numberText(value);
    if (consoleState().layout.itemNeedsNewLine(text.size()))
        newLine();
    writeText(text);
}

void nextZone() {
    const int blanks = consoleState().layout.zoneBlanks();
    if (blanks == 0)
        newLine();
    else
        writeText(std::string(static_cast<std::size_t>(blanks), ' '));
}

void beginInput(std::optional<std::string_view> prompt, unsigned options) {
    ConsoleState& state = consoleState();
    if (prompt)
        writeText(*prompt);
    if (!(options & INPUT_NO_QUESTION_MARK))
        writeText("? ");
    state.line.clear();
    state.readPosition = 0;
    if (!state.writer.terminal())
        state.output.hold();
    setCursorHidden(false);
    // A dumb terminal shows the typed line itself, and the new line of its Enter: the
    // editor's echo goes nowhere, only the layout follows the typing.
    const bool terminalShowsTyping =
        state.streams.dumbTerminal && state.streams.inputIsTerminal && state.streams.outputIsTerminal;
    OutputBuffer unshown{[](std::string_view) { return true; }};
    ScreenWriter unshownWriter(unshown, false, false);
    LineEditor editor(state.line, state.layout, terminalShowsTyping ? unshownWriter : state.writer);
    bool enter = false;
    for (;;) {
        const auto key = waitForKey();
        if (!key) {
            // End of input: typed characters end their line as Enter does; an empty line
            // ends the program as the break key does.
            if (state.line.empty())
                endProgram();
            break;
        }
        if (key->kind == KeyKind::Enter) {
            enter = true;
            break;
        }
        if (key->kind == KeyKind::Break)
            terminal::requestBreak();
        else
            editor.apply(*key);
    }
    setCursorHidden(true);
    state.output.release();
    if (terminalShowsTyping && enter)
        state.layout.newLine();
    else if (!(options & INPUT_KEEP_LINE))
        newLine();
}

Extended readNumberField() {
    ConsoleState& state = consoleState();
    return readNumberField(state.line, state.readPosition);
}

void checkBreak() {
    if (!terminal::takeBreakRequest())
        return;
    consoleState().decoder.discard();
    terminal::discardTypedAhead();
    endProgram();
}

void startProgram() {
    ConsoleState& state = consoleState();
    terminal::takeTerminal(state.writer.terminal());
    const int width = state.streams.outputWidth > 0 ? state.streams.outputWidth : DEFAULT_WIDTH;
    int column = 1;
    if (state.streams.startColumn > 0)
        column = state.streams.startColumn;
    else if (state.streams.inputIsTerminal && state.writer.terminal())
        column = queryStartColumn();
    state.layout = Layout(width, column);
    setCursorHidden(true);
    flushOutput();
    setArithmeticMode();
    state.started = true;
    state.ending = false;
    checkBreak();
}

namespace {

// What every end of the dialogue does first: the output written, the terminal and the
// arithmetic mode given back.
void giveBackTheScreen() {
    ConsoleState& state = consoleState();
    state.ending = true;
    state.output.release();
    setCursorHidden(false);
    state.output.flush();
    terminal::giveBackTerminal();
    if (state.started)
        restoreArithmeticMode();
    state.started = false;
}

} // namespace

void endProgram() {
    giveBackTheScreen();
    throw ProgramEnd{0};
}

} // namespace penman

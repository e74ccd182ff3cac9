// The native program's screens for the browser test: runs a program on an 80 x 25
// pseudo-terminal (the tests' pty driver and screen renderer, a UTF-8 locale, so that it
// writes the glyphs the page shows) and, after each step of keystrokes, writes the screen as one JSON line.
//
// Standard input, one command a line:
//   run PROGRAM             starts PROGRAM (ending the one before)
//   step WAIT HEX           sends the bytes HEX (two hex digits a byte), then waits:
//                             prompt  until one more prompt ("Enter ") shows
//                             settle  until no output has come for 200 ms
//                             exit    until the program has ended
// Standard output, for each step:
//   {"rows":[25 rows, trailing blanks dropped],"cursor":[row,column,visible],
//    "ended":bool,"status":exit status or -1,"timedOut":bool}
#include "pty_driver.h"
#include "transcript_text.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using penman::testing::PtyOptions;
using penman::testing::PtyProgram;
using penman::testing::ScreenGrid;

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::size_t prompts(const ScreenGrid& screen) { return penman::testing::occurrences(screen.transcript(), "Enter "); }

struct StepResult {
    bool ended = false;
    int status = -1;
    bool timedOut = false;
};

StepResult step(PtyProgram& program, const std::string& wait, const std::string& bytes) {
    const std::size_t before = prompts(program.screen());
    program.send(bytes);
    StepResult result;
    if (wait == "prompt") {
        result.timedOut = !program.waitUntil([&](const ScreenGrid& screen) { return prompts(screen) > before; });
        program.settle(PtyProgram::Duration{30});
    } else if (wait == "settle") {
        program.settle(PtyProgram::Duration{200});
    } else {
        const auto status = program.waitForExit();
        result.ended = status.has_value();
        result.timedOut = !status;
        if (status && WIFEXITED(*status))
            result.status = WEXITSTATUS(*status);
    }
    return result;
}

void writeScreen(const ScreenGrid& screen, const StepResult& result) {
    std::string json = "{\"rows\":[";
    for (int row = 1; row <= ROWS; ++row)
        json += (row > 1 ? "," : "") + jsonString(screen.row(row));
    json += "],\"cursor\":[" + std::to_string(screen.cursorRow()) + "," + std::to_string(screen.cursorColumn()) + "," +
            (screen.cursorVisible() ? "true" : "false") + "]";
    json += ",\"ended\":" + std::string(result.ended ? "true" : "false");
    json += ",\"status\":" + std::to_string(result.status);
    json += ",\"timedOut\":" + std::string(result.timedOut ? "true" : "false") + "}";
    std::cout << json << std::endl;
}

} // namespace

int main() {
    std::unique_ptr<PtyProgram> program;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, argument, hex;
        words >> command >> argument >> hex;
        if (command == "run") {
            program.reset();
            PtyOptions options;
            options.columns = COLUMNS;
            options.rows = ROWS;
            options.environment = {"LANG=C.UTF-8"};
            program = std::make_unique<PtyProgram>(std::vector<std::string>{argument}, options);
            program->waitForText("Enter ");
        } else if (command == "step" && program) {
            const StepResult result = step(*program, argument, fromHex(hex));
            writeScreen(program->screen(), result);
        } else {
            std::cerr << "native_screens: cannot read '" << line << "'\n";
            return 2;
        }
    }
    return 0;
}

// A small program that runs a console dialogue chosen by its arguments, one step each, for
// the end-to-end tests of the console:
//   ask=PROMPT      beginInput(PROMPT, INPUT_NO_QUESTION_MARK), then the value is read and stored
//   askq=PROMPT     beginInput(PROMPT) with the question mark
//   askkeep=PROMPT  beginInput(PROMPT, INPUT_NO_QUESTION_MARK | INPUT_KEEP_LINE)
//   show            printNumber of the last value read
//   text=T          printText(T)         write=T   writeText(T)
//   num=X           printNumber(X)       (X as a float literal, inf and nan included)
//   zone            nextZone()           nl        newLine()
//   fault=C:S       reportFault with code C at site S
// After the last step the program ends with endProgram, whose ProgramEnd main returns.
#include "console.h"
#include "statement.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace penman;

constexpr Location SHOW_SITE = 1;
constexpr Location STORE_SITE = 2;
constexpr Location NUMBER_SITE = 3;

void runStep(std::string_view step, Single& lastValue) {
    const auto equals = step.find('=');
    const std::string_view name = step.substr(0, equals);
    const std::string argument(equals == std::string_view::npos ? std::string_view() : step.substr(equals + 1));
    if (name == "ask" || name == "askq" || name == "askkeep") {
        const unsigned options = name == "ask"       ? INPUT_NO_QUESTION_MARK
                                 : name == "askkeep" ? INPUT_NO_QUESTION_MARK | INPUT_KEEP_LINE
                                                     : 0u;
        beginInput(argument, options);
        lastValue = storeInput(readNumberField(), STORE_SITE);
    } else if (name == "show") {
        printNumber(lastValue, SHOW_SITE);
    } else if (name == "text") {
        printText(argument);
    } else if (name == "write") {
        writeText(argument);
    } else if (name == "num") {
        printNumber(Single::fromFloat(std::strtof(argument.c_str(), nullptr)), NUMBER_SITE);
    } else if (name == "zone") {
        nextZone();
    } else if (name == "nl") {
        newLine();
    } else if (name == "fault") {
        const auto colon = argument.find(':');
        const auto code = static_cast<FaultCode>(std::atoi(argument.substr(0, colon).c_str()));
        throw RuntimeFault{code, std::atoi(argument.substr(colon + 1).c_str())};
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        startProgram();
        try {
            Single lastValue;
            for (int i = 1; i < argc; ++i)
                runStep(argv[i], lastValue);
        } catch (const RuntimeFault& fault) {
            reportFault(fault);
        }
        endProgram();
    } catch (const ProgramEnd& end) {
        return end.status;
    }
}

#include "program_steps.h"

#include "console.h"
#include "penman_core.h"

#include <cstdio>
#include <string_view>

namespace penman {

namespace {

// The day through runDay, shown as the dialogue shows it: each print checks the break
// request and its value, so a fault of the echo or of a result print leaves from that print,
// after what comes before it on the screen, as the day met it.
void showDay(const ProgramDescription& program) {
    startProgram();
    PromptedObservations source(program.observations);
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

int runDialogue(const ProgramDescription& program) {
    try {
        try {
            showDay(program);
        } catch (const RuntimeFault& fault) {
            reportFault(fault);
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const WideTextInput& input) {
        std::fflush(stdout);
        // Within 80 columns, as every line the programs write.
        std::fprintf(stderr,
                     "\n%s: the answers on standard input are %s text (as Windows\n"
                     "PowerShell 5.1's > and Notepad's \"Unicode\" write them), not ASCII or UTF-8;\n"
                     "nothing was computed. Write them as UTF-8 or ASCII (PowerShell: Out-File\n"
                     "-Encoding ascii), or convert them with iconv -f %s -t UTF-8\n",
                     program.name, input.encoding, input.encoding);
        return 1;
    }
    return 0; // showDay always ends through endProgram
}

std::optional<Extended> PromptedObservations::read(int observation) {
    beginInput(words_[static_cast<std::size_t>(observation)].prompt, INPUT_NO_QUESTION_MARK);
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

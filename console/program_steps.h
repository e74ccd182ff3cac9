// The steps of the dialogue that both main programs take in the same way: the dialogue
// with its fault report, asking the five observations, the echo line and the result
// lines. The day itself (the stores, the checks, the chain) is runDay of the program layer;
// the dialogue is its source of observations and shows its outcome.
#pragma once

#include "fault.h"
#include "program_day.h"
#include "program_description.h"
#include "single.h"

#include <string_view>

namespace penman {

// The dialogue of a program: runs it and passes every RuntimeFault that leaves it to
// reportFault; returns the exit status of its end.
int runDialogue(const ProgramDescription& program);

// The dialogue's source of a day's observations: each asked with its prompt (the third is
// the program's own) and read as one numeric field of the typed line.
class PromptedObservations {
public:
    explicit PromptedObservations(const ObservationList& words) : words_(words) {}
    std::optional<Extended> read(int observation);

private:
    const ObservationList& words_;
};

// The echo line: the five stored values in print zones.
void printObservations(const Observations& observations, const EchoSites& at);

// One result line: the label, the zone separator, the number, a new line.
void printResult(std::string_view label, Single value, Location printAt);

} // namespace penman

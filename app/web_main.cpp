// The entry of the web page's module, which holds both programs: the page starts each run
// with the program's short name as the first argument. With no more arguments the run is
// that program's dialogue, as on a terminal without arguments; with the table mode's
// arguments after it (--csv and its options, as the program takes them) it is the table
// mode on the page's file (page_table.h), which the page runs in a worker.
#include "batch_options.h"
#include "dewpoint_program.h"
#include "page_table.h"
#include "program_steps.h"
#include "wetbulb_program.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const penman::ProgramDescription* programNamed(std::string_view name) {
    if (name == "dewpoint")
        return &penman::dewpoint::DEW_POINT_PROGRAM;
    if (name == "wetbulb")
        return &penman::wetbulb::WET_BULB_PROGRAM;
    return nullptr;
}

// The table mode's arguments read as the program reads them: argv[0] is the program's
// short name, the rest its arguments.
int runTable(const penman::ProgramDescription& program, int argc, char** argv) {
    penman::batch::BatchRequest request;
    if (const auto problem = penman::batch::readTableArguments(argc, argv, request)) {
        std::fprintf(stderr, "%s: %s '%s'\n", program.name, problem->problem, problem->argument);
        return 2;
    }
    return penman::web::runPageTable(program, request);
}

} // namespace

int main(int argc, char** argv) {
    const penman::ProgramDescription* program = programNamed(argc > 1 ? argv[1] : "");
    if (program == nullptr)
        return 2;
    // A main that Asyncify suspended (at the first key wait) does not end the runtime when it
    // returns, so the run exits with its status itself: the page's end of a run is that exit.
    if (argc > 2)
        std::exit(runTable(*program, argc - 1, argv + 1));
    std::exit(penman::runDialogue(*program));
}

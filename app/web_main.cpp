// The entry of the web page's module, which holds both programs: the page starts each run
// with the program's short name as the one argument, and the run is that program's dialogue,
// as on a terminal without arguments (the page has no batch table mode).
#include "dewpoint_program.h"
#include "program_steps.h"
#include "wetbulb_program.h"

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view program = argc > 1 ? argv[1] : "";
    // A main that Asyncify suspended (at the first key wait) does not end the runtime when it
    // returns, so the run exits with its status itself: the page's end of a run is that exit.
    if (program == "dewpoint")
        std::exit(penman::runDialogue(penman::dewpoint::DEW_POINT_PROGRAM));
    if (program == "wetbulb")
        std::exit(penman::runDialogue(penman::wetbulb::WET_BULB_PROGRAM));
    return 2;
}

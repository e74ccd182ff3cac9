// The report of a run-time fault: one error line, then the end of the program.
#include "console.h"

#include "console_state.h"

#include <string>

namespace penman {

void reportFault(const RuntimeFault& fault) {
    // The presentation of the start: the cursor visible where the console stands.
    console::setCursorHidden(false);
    newLine();
    writeText(faultLineText(fault));
    endProgram();
}

} // namespace penman

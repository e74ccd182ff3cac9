/*
 * Searches the program's own tables: first its listed reasons, which must match in both site and
 * code, then, for an overflow only, the sites where observations are stored or echoed and those
 * where results are printed.
 */
#include "possible_faults.h"

#include <algorithm>
#include <array>

namespace penman {

bool canFault(const ProgramDescription& program, RuntimeFault fault) {
    for (const FaultReason& reason : program.faultReasons)
        if (reason.site == fault.site && reason.code == fault.code)
            return true;
    if (fault.code != FAULT_OVERFLOW)
        return false;
    // The stores and the prints of numbers fail only by overflow.
    const ObservationSites& store = program.storeAt;
    const EchoSites& echo = program.echoAt;
    const std::array<Location, 2 * DAY_OBSERVATIONS> observationSites = {
        store.storeQs, store.storeTa, store.storeHumidity, store.storeVp, store.storeP,
        echo.printQs,  echo.printTa,  echo.printHumidity,  echo.printVp,  echo.printP};
    if (std::find(observationSites.begin(), observationSites.end(), fault.site) != observationSites.end())
        return true;
    // The site alone is compared, as any code but overflow has already been refused above.
    return std::any_of(program.resultLines.begin(), program.resultLines.end(),
                       [&](const ResultLine& line) { return line.printAt == fault.site; });
}

} // namespace penman

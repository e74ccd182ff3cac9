// What in the observations makes a detection site fail, in plain words: the reason column
// of a result table. Each program's location table (dewpoint_locations.h,
// wetbulb_locations.h) attaches these to its sites; the texts of the statements both
// programs share are here, once.
#pragma once

#include "fault.h"

#include <string_view>

namespace penman {

// The reason for a fault of `code` at `site`.
struct FaultReason {
    Location site;
    FaultCode code;
    std::string_view text;
};

namespace reasons {

// Qn raises 17.8 + Ta to the power 1.87.
inline constexpr std::string_view TA_BELOW_QN_LIMIT = "Ta below -17.8 C";
inline constexpr std::string_view QN_TOO_LARGE = "Qs or Ta far too large: Qn beyond the single range";
inline constexpr std::string_view DELTA_RATIO_TOO_LARGE = "Ta or p far too large: delta/(gamma+delta) fails";
inline constexpr std::string_view ES_TA_TOO_LARGE = "Ta far too large: es_Ta beyond the single range";
inline constexpr std::string_view EA_TOO_LARGE = "vp far too large: Ea beyond the single range";
inline constexpr std::string_view E_COMBINED_TOO_LARGE = "Qs or vp far too large: E beyond the single range";
inline constexpr std::string_view PET_TOO_LARGE = "Qs or vp far too large: PET beyond the single range";

} // namespace reasons

} // namespace penman

// What in the observations makes a detection site fail, in plain words: the reason column
// of a result table. Each program's location table (dewpoint_locations.h,
// wetbulb_locations.h) attaches these to its sites; the texts of the statements both
// programs share are here, once.
#pragma once

#include "fault.h"

#include <array>
#include <cstddef>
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

// The sites of the statements both programs have.
struct SharedStatementSites {
    Location qnPower, qn, deltaRatioPower, deltaRatio, esTaPower, esTa, eaPower, ea, eCombined, pet;
};

// The reasons at those statements, given a program's sites.
constexpr std::array<FaultReason, 10> sharedStatementReasons(const SharedStatementSites& at) {
    return {{
        {at.qnPower, FAULT_ILLEGAL_FUNCTION_CALL, reasons::TA_BELOW_QN_LIMIT},
        {at.qn, FAULT_OVERFLOW, reasons::QN_TOO_LARGE},
        {at.deltaRatioPower, FAULT_OVERFLOW, reasons::DELTA_RATIO_TOO_LARGE},
        {at.deltaRatio, FAULT_OVERFLOW, reasons::DELTA_RATIO_TOO_LARGE},
        {at.esTaPower, FAULT_OVERFLOW, reasons::ES_TA_TOO_LARGE},
        {at.esTa, FAULT_OVERFLOW, reasons::ES_TA_TOO_LARGE},
        {at.eaPower, FAULT_OVERFLOW, reasons::EA_TOO_LARGE},
        {at.ea, FAULT_OVERFLOW, reasons::EA_TOO_LARGE},
        {at.eCombined, FAULT_OVERFLOW, reasons::E_COMBINED_TOO_LARGE},
        {at.pet, FAULT_OVERFLOW, reasons::PET_TOO_LARGE},
    }};
}

// A program's table: the shared reasons, then its own.
template <std::size_t SHARED, std::size_t OWN>
constexpr std::array<FaultReason, SHARED + OWN> joinedReasons(const std::array<FaultReason, SHARED>& shared,
                                                              const std::array<FaultReason, OWN>& own) {
    std::array<FaultReason, SHARED + OWN> all{};
    for (std::size_t i = 0; i < SHARED; ++i)
        all[i] = shared[i];
    for (std::size_t i = 0; i < OWN; ++i)
        all[SHARED + i] = own[i];
    return all;
}

} // namespace penman

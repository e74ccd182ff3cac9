// The location numbers of pet_dewpoint: every detection site of the program has its own,
// growing in the order in which the sites stand in the program. The error line prints
// the number as "pgm-ctr".
#pragma once

#include "fault_reasons.h"

namespace penman::dewpoint {

enum Site : Location {
    // The stores of the five typed observations.
    AT_STORE_QS = 1,
    AT_STORE_TA = 2,
    AT_STORE_TD = 3,
    AT_STORE_VP = 4,
    AT_STORE_P = 5,
    // The echo line.
    AT_PRINT_QS = 6,
    AT_PRINT_TA = 7,
    AT_PRINT_TD = 8,
    AT_PRINT_VP = 9,
    AT_PRINT_P = 10,
    // The statements: the call of power inside a statement comes before its check.
    AT_QN_POWER = 11,
    AT_QN = 12,
    AT_DELTA_RATIO_POWER = 13,
    AT_DELTA_RATIO = 14,
    AT_GAMMA_RATIO = 15,
    AT_ES_TA_POWER = 16,
    AT_ES_TA = 17,
    AT_E_POWER = 18,
    AT_E = 19,
    AT_EA_POWER = 20,
    AT_EA = 21,
    AT_E_COMBINED = 22,
    AT_PET = 23,
    // The result lines.
    AT_PRINT_QN = 24,
    AT_PRINT_DELTA_RATIO = 25,
    AT_PRINT_GAMMA_RATIO = 26,
    AT_PRINT_ES_TA = 27,
    AT_PRINT_E = 28,
    AT_PRINT_EA = 29,
    AT_PRINT_E_COMBINED = 30,
    AT_PRINT_PET = 31,
};

// The reasons of the faults that the observations can cause at the statements; the
// stores and prints have theirs from the site's column (fault_reason_text.cpp).
inline constexpr auto FAULT_REASONS = joinedReasons(
    sharedStatementReasons({.qnPower = AT_QN_POWER,
                            .qn = AT_QN,
                            .deltaRatioPower = AT_DELTA_RATIO_POWER,
                            .deltaRatio = AT_DELTA_RATIO,
                            .esTaPower = AT_ES_TA_POWER,
                            .esTa = AT_ES_TA,
                            .eaPower = AT_EA_POWER,
                            .ea = AT_EA,
                            .eCombined = AT_E_COMBINED,
                            .pet = AT_PET}),
    std::to_array<FaultReason>({
        // e is es_Ta times ((112 - 0.1 Ta + Td) / (112 + 0.9 Ta))^8: above es_Ta
        // when Td is above Ta or below -224 - 0.8 Ta, and for Td equal to Ta
        // whenever the rounded ratio comes out above 1 (saturated air: Ta = Td =
        // 24.0 ... 45.0 by 0.1 does, at 1000 mb and at 800).
        {AT_E_POWER, FAULT_OVERFLOW, "Td far too large: e beyond the single range"},
        {AT_E, FAULT_OVERFLOW, "Td far too large: e beyond the single range"},
        {AT_EA_POWER, FAULT_ILLEGAL_FUNCTION_CALL, "Td equal to Ta or above it (or far below it): e above es_Ta"},
    }));

} // namespace penman::dewpoint

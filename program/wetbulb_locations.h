// The location numbers of pet_wetbulb: every detection site of the program has its own,
// growing in the order in which the sites stand in the program. The error line prints
// the number as "pgm-ctr".
#pragma once

#include "fault_reasons.h"

namespace penman::wetbulb {

enum Site : Location {
    // The stores of the five typed observations.
    AT_STORE_QS = 1,
    AT_STORE_TA = 2,
    AT_STORE_TW = 3,
    AT_STORE_VP = 4,
    AT_STORE_P = 5,
    // The echo line.
    AT_PRINT_QS = 6,
    AT_PRINT_TA = 7,
    AT_PRINT_TW = 8,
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
    AT_ES_TW_POWER = 18,
    AT_ES_TW = 19,
    AT_TA_K = 20,
    AT_TW_K = 21,
    AT_P_HECTO = 22,
    AT_ES_TW_HECTO = 23,
    AT_RANGE_FIRST_TEST = 24,
    AT_RANGE_SECOND_TEST = 25,
    AT_L_ICE = 26,
    AT_L_WATER = 27,
    AT_PSY_TERM = 28,
    AT_E_HECTO = 29,
    AT_E = 30,
    AT_EA_POWER = 31,
    AT_EA = 32,
    AT_E_COMBINED = 33,
    AT_PET = 34,
    // The result lines.
    AT_PRINT_QN = 35,
    AT_PRINT_DELTA_RATIO = 36,
    AT_PRINT_GAMMA_RATIO = 37,
    AT_PRINT_ES_TA = 38,
    AT_PRINT_ES_TW = 39,
    AT_PRINT_E = 40,
    AT_PRINT_EA = 41,
    AT_PRINT_E_COMBINED = 42,
    AT_PRINT_PET = 43,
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
        {AT_ES_TW_POWER, FAULT_OVERFLOW, "Tw far too large: es_Tw beyond the single range"},
        {AT_ES_TW, FAULT_OVERFLOW, "Tw far too large: es_Tw beyond the single range"},
        {AT_PSY_TERM, FAULT_OVERFLOW, "p far too large: the psychrometric term beyond the single range"},
        // e is (psy + es_Tw) / (1 - 0.15577 psy / p) in hundreds of mb.
        {AT_E_HECTO, FAULT_DIVISION_BY_ZERO, "p is 0"},
        {AT_E_HECTO, FAULT_OVERFLOW, "p far too large or near 0: e beyond the single range"},
        {AT_E, FAULT_OVERFLOW, "p far too large or near 0: e beyond the single range"},
        {AT_EA_POWER, FAULT_ILLEGAL_FUNCTION_CALL, "Tw above Ta (or p far from a station's): e above es_Ta"},
    }));

} // namespace penman::wetbulb

// pet_wetbulb: the potential evapotranspiration of one day by the Penman combination
// method, with the humidity of the air observed as the wet-bulb temperature of a
// psychrometer.
#include "wetbulb_program.h"

#include "fast_rows.h"
#include "penman_core.h"
#include "result_words.h"
#include "wetbulb_locations.h"

#include <array>

namespace penman::wetbulb {
namespace {

// The result lines in the order printed; computeResults fills the results in this order.
constexpr std::array<ResultLine, 9> RESULT_LINES = {
    resultLine(result_words::QN, AT_PRINT_QN),
    resultLine(result_words::DELTA_RATIO, AT_PRINT_DELTA_RATIO),
    resultLine(result_words::GAMMA_RATIO, AT_PRINT_GAMMA_RATIO),
    resultLine(result_words::ES_TA, AT_PRINT_ES_TA),
    resultLine(result_words::ES_TW, AT_PRINT_ES_TW),
    resultLine(result_words::E, AT_PRINT_E),
    resultLine(result_words::EA, AT_PRINT_EA),
    resultLine(result_words::E_COMBINED, AT_PRINT_E_COMBINED),
    resultLine(result_words::PET, AT_PRINT_PET),
};

// The statements run in the order of their site numbers, and the first fault leaves as an
// exception. Reordering them could change which location is reported for a row with several
// faults.
bool computeResults(const Observations& in, Results& results) {
    const Single Qs = in.Qs, Ta = in.Ta, Tw = in.humidity, vp = in.vp, p = in.p;

    const Single Qn = computeQn(Qs, Ta, {.check = AT_QN, .powerCall = AT_QN_POWER});
    const Single deltaRatio = computeDeltaRatio(p, Ta, {.check = AT_DELTA_RATIO, .powerCall = AT_DELTA_RATIO_POWER});
    // The two weights share the denominator gamma+delta and sum to 1, so deltaRatio is enough: 0.7
    // leaves 0.3.
    const Single gammaRatio = computeGammaRatio(deltaRatio, AT_GAMMA_RATIO);
    const Single esTa = satVapourPressure(Ta, {.check = AT_ES_TA, .powerCall = AT_ES_TA_POWER});
    const Single esTw = satVapourPressure(Tw, {.check = AT_ES_TW, .powerCall = AT_ES_TW_POWER});
    const Single TaK = computeKelvin(Ta, AT_TA_K);
    const Single TwK = computeKelvin(Tw, AT_TW_K);
    // The psychrometric statements work in hundreds of mb, so a p of 1000 mb enters them as 10;
    // esTw itself stays in mb for its result line.
    const Single pHecto = computeHecto(p, AT_P_HECTO);
    const Single esTwHecto = computeHecto(esTw, AT_ES_TW_HECTO);

    Single L;
    // L depends on the range of TwK, and each branch has its own site, so a fault tells which one
    // ran.
    switch (computeWetBulbRange(TwK, {.firstTest = AT_RANGE_FIRST_TEST, .secondTest = AT_RANGE_SECOND_TEST})) {
    case WetBulbRange::Ice:
        L = computeL(TwK, WetBulbRange::Ice, AT_L_ICE);
        break;
    case WetBulbRange::Water:
        L = computeL(TwK, WetBulbRange::Water, AT_L_WATER);
        break;
    case WetBulbRange::OutOfRange:
        // Leaves before results is assigned, so the caller's array keeps its old contents.
        return false;
    }
    const Single psyTerm = computePsyTerm(esTwHecto, pHecto, TaK, TwK, L, AT_PSY_TERM);
    const Single eHecto = computeEHecto(psyTerm, esTwHecto, pHecto, AT_E_HECTO);
    const Single e = computeWetBulbE(eHecto, AT_E);
    // An e above esTa, as when Tw exceeds Ta, ends in a fault at the power call, so no Ea comes of
    // it.
    const Single Ea = computeEa(vp, esTa, e, {.check = AT_EA, .powerCall = AT_EA_POWER});
    const Single E = computeE(Qn, deltaRatio, Ea, gammaRatio, AT_E_COMBINED);
    const Single PET = computePET(E, AT_PET);

    // Assigned in one step after the last statement that can fault, so results is never half
    // filled. The order must match RESULT_LINES, since values and labels are paired by position
    // alone.
    results = {Qn, deltaRatio, gammaRatio, esTa, esTw, e, Ea, E, PET};
    return true;
}

} // namespace

// The sites in storeAt and echoAt follow the order of Observations, with Tw in the humidity place.
// The spans refer to constant tables of static lifetime and copy nothing.
const ProgramDescription WET_BULB_PROGRAM = {
    .name = observation_words::WET_BULB.program,
    .summary = "Estimates one day's potential evapotranspiration by the Penman combination\n"
               "method, from insolation, air temperature, wet-bulb temperature, wind run and\n"
               "barometric pressure.",
    .observations = observationsWith(observation_words::WET_BULB.words),
    .storeAt = {AT_STORE_QS, AT_STORE_TA, AT_STORE_TW, AT_STORE_VP, AT_STORE_P},
    .echoAt = {AT_PRINT_QS, AT_PRINT_TA, AT_PRINT_TW, AT_PRINT_VP, AT_PRINT_P},
    .resultLines = resultLinesOf(RESULT_LINES),
    .computeResults = computeResults,
    .faultReasons = FAULT_REASONS,
    .rangeMessage = "wet bulb temp. out of range",
    .fastChain = fastpath::wetBulbRows,
};

} // namespace penman::wetbulb

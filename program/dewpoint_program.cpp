// pet_dewpoint: the potential evapotranspiration of one day by the Penman combination
// method, with the humidity of the air observed as the dew point.
#include "dewpoint_program.h"

#include "dewpoint_locations.h"
#include "fast_rows.h"
#include "penman_core.h"
#include "result_words.h"

#include <array>

namespace penman::dewpoint {
namespace {

// The result lines in the order printed; computeResults fills the results in this order.
constexpr std::array<ResultLine, 8> RESULT_LINES = {
    resultLine(result_words::QN, AT_PRINT_QN),
    resultLine(result_words::DELTA_RATIO, AT_PRINT_DELTA_RATIO),
    resultLine(result_words::GAMMA_RATIO, AT_PRINT_GAMMA_RATIO),
    resultLine(result_words::ES_TA, AT_PRINT_ES_TA),
    resultLine(result_words::E, AT_PRINT_E),
    resultLine(result_words::EA, AT_PRINT_EA),
    resultLine(result_words::E_COMBINED, AT_PRINT_E_COMBINED),
    resultLine(result_words::PET, AT_PRINT_PET),
};

// Runs one day's chain in the order of the site numbers, so each value exists before the
// statements that take it: esTa goes into e and Ea, deltaRatio into gammaRatio and E. The one
// return gives true, whatever the observations.
bool computeResults(const Observations& in, Results& results) {
    const Single Qs = in.Qs, Ta = in.Ta, Td = in.humidity, vp = in.vp, p = in.p;

    const Single Qn = computeQn(Qs, Ta, {.check = AT_QN, .powerCall = AT_QN_POWER});
    const Single deltaRatio = computeDeltaRatio(p, Ta, {.check = AT_DELTA_RATIO, .powerCall = AT_DELTA_RATIO_POWER});
    const Single gammaRatio = computeGammaRatio(deltaRatio, AT_GAMMA_RATIO);
    const Single esTa = satVapourPressure(Ta, {.check = AT_ES_TA, .powerCall = AT_ES_TA_POWER});
    // With Ta = 20 and Td = 10 the ratio given in dewpoint_locations.h is (112 - 2 + 10) / (112 +
    // 18) = 0.923, and its eighth power puts e at about 0.53 of esTa.
    const Single e = computeDewPointE(esTa, Ta, Td, {.check = AT_E, .powerCall = AT_E_POWER});
    const Single Ea = computeEa(vp, esTa, e, {.check = AT_EA, .powerCall = AT_EA_POWER});
    const Single E = computeE(Qn, deltaRatio, Ea, gammaRatio, AT_E_COMBINED);
    const Single PET = computePET(E, AT_PET);

    // Position r is read with resultLines[r] and held against the fast chain's results[r], so a
    // swapped pair would print under each other's names.
    results = {Qn, deltaRatio, gammaRatio, esTa, e, Ea, E, PET};
    return true;
}

} // namespace

// Store and echo sites keep the order of the observations, because a fault's reason takes the
// observation's name by the same index. Rows that fastChain proves must equal computeResults bit
// for bit, so a change to one needs the other.
const ProgramDescription DEW_POINT_PROGRAM = {
    .name = observation_words::DEW_POINT.program,
    .summary = "Estimates one day's potential evapotranspiration by the Penman combination\n"
               "method, from insolation, air temperature, dew point, wind run and barometric\n"
               "pressure.",
    .observations = observationsWith(observation_words::DEW_POINT.words),
    .storeAt = {AT_STORE_QS, AT_STORE_TA, AT_STORE_TD, AT_STORE_VP, AT_STORE_P},
    .echoAt = {AT_PRINT_QS, AT_PRINT_TA, AT_PRINT_TD, AT_PRINT_VP, AT_PRINT_P},
    .resultLines = resultLinesOf(RESULT_LINES),
    .computeResults = computeResults,
    .faultReasons = FAULT_REASONS,
    .rangeMessage = {},
    .fastChain = fastpath::dewPointRows,
};

} // namespace penman::dewpoint

// pet_dewpoint: the potential evapotranspiration of one day by the Penman combination
// method, with the humidity of the air observed as the dew point.
#include "console.h"
#include "dewpoint_locations.h"
#include "penman_core.h"
#include "program_steps.h"

namespace penman::dewpoint {
namespace {

void runDewPointProgram() {
    startProgram();
    const Observations in =
        askObservations("Enter dew point, Td (C): ", {AT_STORE_QS, AT_STORE_TA, AT_STORE_TD, AT_STORE_VP, AT_STORE_P});
    printObservations(in, {AT_PRINT_QS, AT_PRINT_TA, AT_PRINT_TD, AT_PRINT_VP, AT_PRINT_P});
    const Single Qs = in.Qs, Ta = in.Ta, Td = in.humidity, vp = in.vp, p = in.p;

    const Single Qn = computeQn(Qs, Ta, {.check = AT_QN, .powerCall = AT_QN_POWER});
    const Single deltaRatio = computeDeltaRatio(p, Ta, {.check = AT_DELTA_RATIO, .powerCall = AT_DELTA_RATIO_POWER});
    const Single gammaRatio = computeGammaRatio(deltaRatio, AT_GAMMA_RATIO);
    const Single esTa = satVapourPressure(Ta, {.check = AT_ES_TA, .powerCall = AT_ES_TA_POWER});
    const Single e = computeDewPointE(esTa, Ta, Td, {.check = AT_E, .powerCall = AT_E_POWER});
    const Single Ea = computeEa(vp, esTa, e, {.check = AT_EA, .powerCall = AT_EA_POWER});
    const Single E = computeE(Qn, deltaRatio, Ea, gammaRatio, AT_E_COMBINED);
    const Single PET = computePET(E, AT_PET);

    printResult(" Qn (mm/d) =", Qn, AT_PRINT_QN);
    printResult(" delta/(gamma+delta) =", deltaRatio, AT_PRINT_DELTA_RATIO);
    printResult(" gamma/(gamma+delta) =", gammaRatio, AT_PRINT_GAMMA_RATIO);
    printResult(" H2O saturation pressure (mb) =", esTa, AT_PRINT_ES_TA);
    printResult(" H2O vapor pressure (mb) =", e, AT_PRINT_E);
    printResult(" Ea (mm/d) =", Ea, AT_PRINT_EA);
    printResult(" E (mm/d) = ", E, AT_PRINT_E_COMBINED);
    printResult(" PET (mm/d) = ", PET, AT_PRINT_PET);
    endProgram();
}

} // namespace
} // namespace penman::dewpoint

int main(int argc, char** argv) {
    return penman::runProgram({.name = "pet_dewpoint",
                               .summary = "Estimates one day's potential evapotranspiration by the Penman "
                                          "combination method, from insolation, air temperature, dew point, "
                                          "wind run and barometric pressure.",
                               .mainProgram = penman::dewpoint::runDewPointProgram},
                              argc, argv);
}

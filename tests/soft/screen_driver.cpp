// The two main programs without the terminal, for many runs in one process: built once
// against each Extended implementation. For every set of typed lines it does what the
// program does (the numeric field of each line, its store, the statements in their order
// with the program's location numbers) and writes what the program would print, one item
// a line, together with a trace of every stored value.
//
//   screen_driver dewpoint|wetbulb SEED COUNT   COUNT generated sets
//   screen_driver dewpoint|wetbulb -            sets of five lines from standard input
//
// Output per set:
//   set N
//   in <typed line>             five times
//   # <name> <hex bits>         each stored value, in the order of the stores
//   = <printed item>            each number text, label and error line, in print order
#include "dewpoint_locations.h"
#include "numbers.h"
#include "observation_generator.h"
#include "penman_core.h"
#include "program_description.h"
#include "wetbulb_locations.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using namespace penman;
using soft_screens::ObservationSet;
using soft_screens::Program;

std::string out; // one set's output, written at its end

Single traced(std::string_view name, Single value) {
    char bits[16];
    std::snprintf(bits, sizeof bits, "%08X", static_cast<unsigned>(value.bits()));
    out += "# ";
    out += name;
    out += " ";
    out += bits;
    out += "\n";
    return value;
}

void printed(std::string_view item) {
    out += "= ";
    out += item;
    out += "\n";
}

// As printNumber: a value that is not finite is fault 6 at the print site.
void printNumberItem(Single value, Location site) {
    if ((value.bits() & 0x7F800000u) == 0x7F800000u)
        throw RuntimeFault{FAULT_OVERFLOW, site};
    printed(numberText(value));
}

void printResultLine(std::string_view label, Single value, Location site) {
    printed(label);
    printNumberItem(value, site);
}

Single typed(const std::string& line, std::string_view name, Location store) {
    std::size_t position = 0;
    return traced(name, storeInput(readNumberField(line, position), store));
}

Observations readAndEcho(const ObservationSet& lines, std::string_view humidity, const ObservationSites& store,
                         const EchoSites& print) {
    const Observations in{typed(lines[0], "Qs", store.storeQs), typed(lines[1], "Ta", store.storeTa),
                          typed(lines[2], humidity, store.storeHumidity), typed(lines[3], "vp", store.storeVp),
                          typed(lines[4], "p", store.storeP)};
    printNumberItem(in.Qs, print.printQs);
    printNumberItem(in.Ta, print.printTa);
    printNumberItem(in.humidity, print.printHumidity);
    printNumberItem(in.vp, print.printVp);
    printNumberItem(in.p, print.printP);
    return in;
}

// The location tables of the two programs as types, so that the statements both programs
// share are written once: At::AT_QN is the site of Qn in either table.
struct DewPointSites {
    using enum dewpoint::Site;
};
struct WetBulbSites {
    using enum wetbulb::Site;
};

// The statements both programs begin with, and those they end with.
struct Opening {
    Single Qn, deltaRatio, gammaRatio, esTa;
};
struct Closing {
    Single Ea, E, PET;
};

template <class At> Opening openingStatements(const Observations& in) {
    const Single Qn = traced("Qn", computeQn(in.Qs, in.Ta, {.check = At::AT_QN, .powerCall = At::AT_QN_POWER}));
    const Single deltaRatio =
        traced("deltaRatio",
               computeDeltaRatio(in.p, in.Ta, {.check = At::AT_DELTA_RATIO, .powerCall = At::AT_DELTA_RATIO_POWER}));
    const Single gammaRatio = traced("gammaRatio", computeGammaRatio(deltaRatio, At::AT_GAMMA_RATIO));
    const Single esTa =
        traced("esTa", satVapourPressure(in.Ta, {.check = At::AT_ES_TA, .powerCall = At::AT_ES_TA_POWER}));
    return {Qn, deltaRatio, gammaRatio, esTa};
}

template <class At> Closing closingStatements(const Observations& in, const Opening& first, Single e) {
    const Single Ea = traced("Ea", computeEa(in.vp, first.esTa, e, {.check = At::AT_EA, .powerCall = At::AT_EA_POWER}));
    const Single E = traced("E", computeE(first.Qn, first.deltaRatio, Ea, first.gammaRatio, At::AT_E_COMBINED));
    const Single PET = traced("PET", computePET(E, At::AT_PET));
    return {Ea, E, PET};
}

template <class At> void printOpeningResults(const Opening& first) {
    printResultLine(" Qn (mm/d) =", first.Qn, At::AT_PRINT_QN);
    printResultLine(" delta/(gamma+delta) =", first.deltaRatio, At::AT_PRINT_DELTA_RATIO);
    printResultLine(" gamma/(gamma+delta) =", first.gammaRatio, At::AT_PRINT_GAMMA_RATIO);
    printResultLine(" H2O saturation pressure (mb) =", first.esTa, At::AT_PRINT_ES_TA);
}

template <class At> void printClosingResults(Single e, const Closing& last) {
    printResultLine(" H2O vapor pressure (mb) =", e, At::AT_PRINT_E);
    printResultLine(" Ea (mm/d) =", last.Ea, At::AT_PRINT_EA);
    printResultLine(" E (mm/d) = ", last.E, At::AT_PRINT_E_COMBINED);
    printResultLine(" PET (mm/d) = ", last.PET, At::AT_PRINT_PET);
}

void runDewPoint(const ObservationSet& lines) {
    using namespace penman::dewpoint;
    const Observations in = readAndEcho(lines, "Td", {AT_STORE_QS, AT_STORE_TA, AT_STORE_TD, AT_STORE_VP, AT_STORE_P},
                                        {AT_PRINT_QS, AT_PRINT_TA, AT_PRINT_TD, AT_PRINT_VP, AT_PRINT_P});
    const Opening first = openingStatements<DewPointSites>(in);
    const Single e =
        traced("e", computeDewPointE(first.esTa, in.Ta, in.humidity, {.check = AT_E, .powerCall = AT_E_POWER}));
    const Closing last = closingStatements<DewPointSites>(in, first, e);

    printOpeningResults<DewPointSites>(first);
    printClosingResults<DewPointSites>(e, last);
}

void runWetBulb(const ObservationSet& lines) {
    using namespace penman::wetbulb;
    const Observations in = readAndEcho(lines, "Tw", {AT_STORE_QS, AT_STORE_TA, AT_STORE_TW, AT_STORE_VP, AT_STORE_P},
                                        {AT_PRINT_QS, AT_PRINT_TA, AT_PRINT_TW, AT_PRINT_VP, AT_PRINT_P});
    const Opening first = openingStatements<WetBulbSites>(in);
    const Single esTw =
        traced("esTw", satVapourPressure(in.humidity, {.check = AT_ES_TW, .powerCall = AT_ES_TW_POWER}));
    const Single TaK = traced("TaK", computeKelvin(in.Ta, AT_TA_K));
    const Single TwK = traced("TwK", computeKelvin(in.humidity, AT_TW_K));
    const Single pHecto = traced("pHecto", computeHecto(in.p, AT_P_HECTO));
    const Single esTwHecto = traced("esTwHecto", computeHecto(esTw, AT_ES_TW_HECTO));

    const WetBulbRange range =
        computeWetBulbRange(TwK, {.firstTest = AT_RANGE_FIRST_TEST, .secondTest = AT_RANGE_SECOND_TEST});
    if (range == WetBulbRange::OutOfRange) {
        printed("wet bulb temp. out of range");
        return;
    }
    const Single L = traced("L", computeL(TwK, range, range == WetBulbRange::Ice ? AT_L_ICE : AT_L_WATER));
    const Single psyTerm = traced("psyTerm", computePsyTerm(esTwHecto, pHecto, TaK, TwK, L, AT_PSY_TERM));
    const Single eHecto = traced("eHecto", computeEHecto(psyTerm, esTwHecto, pHecto, AT_E_HECTO));
    const Single e = traced("e", computeWetBulbE(eHecto, AT_E));
    const Closing last = closingStatements<WetBulbSites>(in, first, e);

    printOpeningResults<WetBulbSites>(first);
    printResultLine(" H2O sat press (mb) at wet bulb temp =", esTw, AT_PRINT_ES_TW);
    printClosingResults<WetBulbSites>(e, last);
}

// One run of the program; the event flags start clear, as in a new process.
void runOnce(Program program, std::uint64_t index, const ObservationSet& lines) {
    out = "set " + std::to_string(index) + "\n";
    for (const std::string& line : lines)
        out += "in " + line + "\n";
    clearEvents();
    try {
        program == Program::DewPoint ? runDewPoint(lines) : runWetBulb(lines);
    } catch (const RuntimeFault& fault) {
        printed("Error " + std::to_string(fault.code) + " at pgm-ctr: " + std::to_string(fault.site));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view programName = argc > 1 ? argv[1] : "";
    if ((argc != 3 || std::string_view(argv[2]) != "-") && argc != 4) {
        std::fprintf(stderr, "usage: %s dewpoint|wetbulb SEED COUNT | %s dewpoint|wetbulb -\n", argv[0], argv[0]);
        return 2;
    }
    if (programName != "dewpoint" && programName != "wetbulb") {
        std::fprintf(stderr, "%s: unknown program '%s'\n", argv[0], argv[1]);
        return 2;
    }
    const Program program = programName == "dewpoint" ? Program::DewPoint : Program::WetBulb;
    setArithmeticMode();
    if (argc == 3) {
        ObservationSet lines;
        for (std::uint64_t index = 0;; ++index) {
            for (std::string& line : lines)
                if (!std::getline(std::cin, line))
                    return 0;
            runOnce(program, index, lines);
        }
    }
    const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t count = std::strtoull(argv[3], nullptr, 10);
    soft_screens::ObservationGenerator generator(program, seed);
    for (std::uint64_t index = 0; index < count; ++index)
        runOnce(program, index, generator.next());
    return 0;
}

// The shared statements: their edge cases, their faults with code and site, and the
// dew-point example evaluated statement by statement.
#include "core_test_support.h"

#include <cstdio>
#include <string>

namespace penman::testing {
namespace {

// Runs the shared evaporation statements in the order a program chains them, each taking the
// Singles stored by the ones before it, and then probes each near the inputs where it begins to
// fault. Neighbouring Singles from nextUp and nextDown place those limits to the last bit. The
// check and the power call have different locations here, so a fault's site tells whether storing
// the result or raising to a power failed. The last tests cover several faults within one
// statement and events left over from before it.
constexpr StatementSite AT{.check = 20, .powerCall = 19};

// Widening to double is exact, so the one rounding is that of the printing. %.7g drops trailing
// zeros, which is why -1.02 is expected and not -1.020000.
std::string sevenDigits(Single value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value.toFloat()));
    return text;
}

TEST(DewPointExample, EveryStatementGivesItsListedValue) {
    // The same five readings as the end-to-end example run, so both must show the same digits.
    const Single Qs = S(20), Ta = S(25), Td = S(15), vp = S(150), p = S(1000);
    const Single Qn = computeQn(Qs, Ta, AT);
    const Single deltaRatio = computeDeltaRatio(p, Ta, AT);
    const Single gammaRatio = computeGammaRatio(deltaRatio, AT.check);
    // esTa is stored once and used by both computeDewPointE and computeEa, so the deficit esTa - e
    // is taken against the same rounded value.
    const Single esTa = satVapourPressure(Ta, AT);
    const Single e = computeDewPointE(esTa, Ta, Td, AT);
    const Single Ea = computeEa(vp, esTa, e, AT);
    // The listed values fit a weighted mean: 5.942238 · 0.7408664 + 9.047678 · 0.2591336 ≈
    // 6.746962.
    const Single E = computeE(Qn, deltaRatio, Ea, gammaRatio, AT.check);
    const Single PET = computePET(E, AT.check);
    EXPECT_EQ(sevenDigits(Qn), "5.942238");
    EXPECT_EQ(sevenDigits(deltaRatio), "0.7408664");
    EXPECT_EQ(sevenDigits(gammaRatio), "0.2591336");
    EXPECT_EQ(sevenDigits(esTa), "31.66431");
    EXPECT_EQ(sevenDigits(e), "17.06659");
    EXPECT_EQ(sevenDigits(Ea), "9.047678");
    EXPECT_EQ(sevenDigits(E), "6.746962");
    EXPECT_EQ(sevenDigits(PET), "4.722873");
}

TEST(DewPointExample, AllZeroObservationsComplete) {
    const Single zero = S(0);
    const Single Qn = computeQn(zero, zero, AT);
    const Single deltaRatio = computeDeltaRatio(zero, zero, AT);
    const Single esTa = satVapourPressure(zero, AT);
    const Single e = computeDewPointE(esTa, zero, zero, AT);
    EXPECT_EQ(sevenDigits(Qn), "-1.02");
    EXPECT_EQ(deltaRatio, S(1));
    EXPECT_EQ(computeGammaRatio(deltaRatio, AT.check), S(0));
    EXPECT_EQ(sevenDigits(esTa), "6.117284");
    EXPECT_EQ(e, esTa);
    EXPECT_EQ(computeEa(zero, esTa, e, AT), S(0));
    // Qn stands in for E: with deltaRatio 1, gammaRatio 0 and Ea 0 the two are equal, and 0.7 ·
    // -1.02 = -0.714.
    EXPECT_EQ(sevenDigits(computePET(Qn, AT.check)), "-0.714");
}

TEST(ComputeQn, TheBaseOfItsPowerMayBeZeroButNotNegative) {
    const Single nearestMinus17_8 = bitsSingle(0xC18E6666); // -17.799999237060547
    EXPECT_EQ(arithmeticFaultOf([&] { (void)computeQn(S(20), nearestMinus17_8, AT); }), std::nullopt);
    // Qs = 0 must fault as well: the power is taken even when the insolation is zero.
    for (Single Qs : {S(0), S(20)}) {
        const auto fault = faultOf([&] { (void)computeQn(Qs, nextDown(nearestMinus17_8), AT); });
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->code, FAULT_ILLEGAL_FUNCTION_CALL);
        EXPECT_EQ(fault->site, AT.powerCall);
    }
}

TEST(ComputeEa, ASaturationDeficitBelowZeroFaultsAtThePowerCall) {
    const Single esTa = satVapourPressure(S(20), AT);
    // Equal pressures give a zero base, which power returns as zero without a fault, so Ea is 0
    // whatever the wind.
    EXPECT_EQ(computeEa(S(150), esTa, esTa, AT), S(0));
    // One Single step above esTa is enough to make the base negative, which a fractional exponent
    // does not allow.
    const auto fault = faultOf([&] { (void)computeEa(S(150), esTa, nextUp(esTa), AT); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->code, FAULT_ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(fault->site, AT.powerCall);
}

TEST(ComputeDewPointE, DewPointEqualToAirTemperature) {
    // 0.1 + 0.9 as Singles sum to slightly less than 1, so e can come out just above esTa.
    const Single es20 = satVapourPressure(S(20), AT);
    // At 20 degrees the rounding happens to land on esTa itself; at 25 it lands one step above,
    // and computeEa then faults.
    EXPECT_EQ(computeDewPointE(es20, S(20), S(20), AT), es20);
    const Single es25 = satVapourPressure(S(25), AT);
    const Single e25 = computeDewPointE(es25, S(25), S(25), AT);
    EXPECT_EQ(e25, nextUp(es25));
    EXPECT_EQ(faultOf([&] { (void)computeEa(S(150), es25, e25, AT); })->site, AT.powerCall);
}

TEST(ComputeDewPointE, FarBelowTheAirTemperatureTheRatioPassesMinusOne) {
    const Single es20 = satVapourPressure(S(20), AT);
    // The ratio is raised to the eighth power, which loses its sign. Just above -1 the result is
    // still below es20; at -241 the ratio is below -1, e exceeds es20, and the deficit turns
    // negative.
    const Single eCompletes = computeDewPointE(es20, S(20), S(-239), AT);
    EXPECT_EQ(arithmeticFaultOf([&] { (void)computeEa(S(150), es20, eCompletes, AT); }), std::nullopt);
    const Single eTooLarge = computeDewPointE(es20, S(20), S(-241), AT);
    EXPECT_EQ(faultOf([&] { (void)computeEa(S(150), es20, eTooLarge, AT); })->code, FAULT_ILLEGAL_FUNCTION_CALL);
    // Even 1e10^8 = 1e80 is well within Extended, so the power call succeeds and the overflow
    // appears at the check, when the result is stored as a Single.
    const auto overflow = faultOf([&] { (void)computeDewPointE(es20, S(20), S(1e10f), AT); });
    ASSERT_TRUE(overflow);
    EXPECT_EQ(overflow->code, FAULT_OVERFLOW);
    EXPECT_EQ(overflow->site, AT.check);
}

TEST(SatVapourPressure, TheLargestTemperaturesThatStillFit) {
    struct Case {
        float T;
        bool fits;
    };
    // Singles of this size are 0.5 apart, so each fitting value and its failing partner are
    // neighbours. The limits differ by 219 in magnitude because the formula is not symmetric about
    // zero.
    for (const auto& c : {Case{5717394.0f, true}, Case{5717394.5f, false}, Case{-5717613.0f, true},
                          Case{-5717613.5f, false}, Case{1e7f, false}}) {
        const auto fault = faultOf([&] { (void)satVapourPressure(S(c.T), AT); });
        EXPECT_EQ(fault.has_value(), !c.fits) << c.T;
        // A missing fault has already been reported above; the guard avoids reading an empty
        // optional.
        if (fault) {
            EXPECT_EQ(fault->code, FAULT_OVERFLOW) << c.T;
            EXPECT_EQ(fault->site, AT.check) << c.T;
        }
    }
}

TEST(Statements, ResultsBeyondTheSingleRangeFaultAtTheCheck) {
    const auto qn = faultOf([] { (void)computeQn(S(1e30f), S(20), AT); });
    ASSERT_TRUE(qn);
    EXPECT_EQ(qn->code, FAULT_OVERFLOW);
    EXPECT_EQ(qn->site, AT.check);
    // Each term is 3e38 and fits a Single, but their sum 6e38 passes the limit of about 3.4e38.
    // computeE has no power call, so it takes a single location.
    const auto e = faultOf([] { (void)computeE(S(3e38f), S(1), S(3e38f), S(1), 33); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, FAULT_OVERFLOW);
    EXPECT_EQ(e->site, 33);
    // An extreme wind run with a large saturation deficit: Ea beyond the range, at the
    // statement's check, not at its power call.
    const auto ea = faultOf([] { (void)computeEa(S(3e38f), S(1e30f), S(0), AT); });
    ASSERT_TRUE(ea);
    EXPECT_EQ(ea->code, FAULT_OVERFLOW);
    EXPECT_EQ(ea->site, AT.check);
    // PET = 0.7·E is always smaller than E: no fault even for the largest Single.
    EXPECT_EQ(arithmeticFaultOf([] { (void)computePET(bitsSingle(0x7F7FFFFF), 34); }), std::nullopt);
}

TEST(Statements, TheFirstFaultOfAStatementDecides) {
    const Extended zero = Extended::fromInteger(0);
    // This is 2^16383, so its square, 2^32766, is beyond the Extended range.
    const Extended huge = Extended::fromParts(false, 0x7FFE, 0x8000000000000000);
    // A division by zero, then an overflow: 11. An overflow first, then 0/0: 6.
    const auto divisionFirst = faultOf([&] {
        (void)evaluateStatement(5, [&] {
            // The quotient gets its own statement because C++ does not fix the order in which the
            // operands of + are evaluated, and the order is what is being tested.
            const Extended a = X(1) / zero;
            return huge * huge + a;
        });
    });
    EXPECT_EQ(divisionFirst->code, FAULT_DIVISION_BY_ZERO);
    const auto overflowFirst = faultOf([&] {
        (void)evaluateStatement(5, [&] {
            const Extended a = huge * huge;
            return zero / zero + a;
        });
    });
    EXPECT_EQ(overflowFirst->code, FAULT_OVERFLOW);
    EXPECT_EQ(overflowFirst->site, 5);
}

} // namespace
} // namespace penman::testing

namespace penman::testing {
namespace {

TEST(Statements, EventsLeftFromOutsideAStatementAreNoFaultOfIt) {
    // A division by zero outside any statement leaves its flag behind; the next statement
    // must neither report it nor lose its own result.
    (void)(X(1) / Extended::fromInteger(0));
    // The expected value repeats the Extended product and the Single store, so exact equality can
    // be asked for.
    EXPECT_EQ(computePET(S(10), 7), storeSingle(Extended(S(10)) * constants::K_0_7));
    // And the statement after it is clean again.
    EXPECT_EQ(faultOf([] { (void)computeGammaRatio(S(0.25f), 8); }), std::nullopt);
}

} // namespace
} // namespace penman::testing

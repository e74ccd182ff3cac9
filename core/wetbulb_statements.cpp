#include "wetbulb_statements.h"

#include "constants.h"
#include "statement.h"

namespace penman {

using namespace constants;

namespace {

// One range test: c is the product of the distances of TwK from the two bounds, and the
// test is 0 < c or 0 = c. A NaN product makes the first comparison an invalid operation:
// fault 5 at this test.
bool rangeTest(Single TwK, Single lower, Single upper, Location check) {
    return runStatement(check, [&] {
        const Extended c = (TwK - lower) * (upper - TwK);
        return K_0 < c || K_0 == c;
    });
}

} // namespace

Single computeKelvin(Single T, Location check) {
    return evaluateStatement(check, [&] { return K_273_16 + T; });
}

Single computeHecto(Single x, Location check) {
    return evaluateStatement(check, [&] { return x * K_0_01; });
}

WetBulbRange computeWetBulbRange(Single TwK, RangeTestSites at) {
    if (rangeTest(TwK, K_255_38, K_273_16, at.firstTest))
        return WetBulbRange::Ice;
    if (rangeTest(TwK, K_273_16, K_338_72, at.secondTest))
        return WetBulbRange::Water;
    return WetBulbRange::OutOfRange;
}

Single computeL(Single TwK, WetBulbRange range, Location check) {
    return evaluateStatement(check, [&] {
        if (range == WetBulbRange::Ice)
            return K_2839683_144 - ((TwK - K_255_38) * K_212_56384);
        return K_2502535_259 - ((TwK - K_273_16) * K_2385_76424);
    });
}

Single computePsyTerm(Single esTwHecto, Single pHecto, Single TaK, Single TwK, Single L, Location check) {
    return evaluateStatement(check, [&] {
        const Extended t = (esTwHecto - pHecto) * K_1619_0073;
        const Extended u = TaK - TwK;
        return (t * u) / L;
    });
}

Single computeEHecto(Single psyTerm, Single esTwHecto, Single pHecto, Location check) {
    return evaluateStatement(check, [&] {
        const Extended q = K_1_INTEGER - ((psyTerm * K_0_15577) / pHecto);
        const Extended n = psyTerm + esTwHecto;
        return n / q;
    });
}

Single computeWetBulbE(Single eHecto, Location check) {
    return evaluateStatement(check, [&] { return eHecto * K_100; });
}

} // namespace penman

/*
 * Evaluates the evaporation formulas one at a time, handing each to evaluateStatement as a lambda.
 * The radiation, weighting and aerodynamic results feed computeE, whose result feeds computePET. A
 * lambda may run twice, the second time to find the first fault, so it must have no side effects.
 */
#include "statements.h"

#include "constants.h"
#include "power.h"
#include "statement.h"

namespace penman {

using namespace constants;

// Regrouping the terms could change the last bit or which fault comes first. With Qs = 0 only
// −1.02 remains, so Qn can be negative.
Single computeQn(Single Qs, Single Ta, StatementSite at) {
    return evaluateStatement(at.check, [&] {
        const Extended a = Qs * K_0_1706;
        const Extended b = Qs * K_0_0001256;
        const Extended c = K_17_8 + Ta;
        const Extended P = power(c, K_1_87, at.powerCall);
        Extended s = a + (b * P);
        s = s + ((Qs * K_0_0022485) * Qs);
        const Extended d = Ta - K_7_2;
        const Extended g = (((Qs * K_0_000001364) * Qs) * d) * d;
        s = s - g;
        return s - K_1_02;
    });
}

// q / R is gamma/delta: p = 1000, Ta = 20 give 0.66 / 1.447 and a ratio near 0.687.
Single computeDeltaRatio(Single p, Single Ta, StatementSite at) {
    return evaluateStatement(at.check, [&] {
        const Extended q = p * K_0_00066;
        const Extended x = (Ta * K_0_00815) + K_0_8912;
        const Extended R = power(x, K_7, at.powerCall);
        return K_1 / ((q / R) + K_1);
    });
}

Single computeGammaRatio(Single deltaRatio, Location check) {
    return evaluateStatement(check, [&] { return K_1 - deltaRatio; });
}

// abs keeps the correction w from going negative below about −26.7 °C.
Single satVapourPressure(Single T, StatementSite at) {
    return evaluateStatement(at.check, [&] {
        const Extended u = (T * K_0_00738) + K_0_8072;
        const Extended U = power(u, K_8, at.powerCall);
        const Extended w = abs((T * K_1_8) + K_48) * K_0_000019;
        return ((U - w) + K_0_001316) * K_33_8639;
    });
}

// When Td equals Ta, num equals den and e is esTa, up to rounding.
Single computeDewPointE(Single esTa, Single Ta, Single Td, StatementSite at) {
    return evaluateStatement(at.check, [&] {
        const Extended den = (Ta * K_0_9) + K_112;
        const Extended num = (K_112 - (Ta * K_0_1)) + Td;
        const Extended r = num / den;
        return esTa * power(r, K_8, at.powerCall);
    });
}

Single computeEa(Single vp, Single esTa, Single e, StatementSite at) {
    return evaluateStatement(at.check, [&] {
        const Extended A = (vp * K_0_0029) + K_0_42;
        const Extended D = esTa - e;
        return A * power(D, K_0_88, at.powerCall);
    });
}

// The ratios sum to about 1, making E a weighted mean of Qn and Ea.
Single computeE(Single Qn, Single deltaRatio, Single Ea, Single gammaRatio, Location check) {
    return evaluateStatement(check, [&] { return (Qn * deltaRatio) + (Ea * gammaRatio); });
}

Single computePET(Single E, Location check) {
    return evaluateStatement(check, [&] { return E * K_0_7; });
}

} // namespace penman

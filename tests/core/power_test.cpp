// power(x, y) and its two steps, case by case.
#include "core_test_support.h"

#include <cmath>
#include <string>

namespace penman::testing {
namespace {

// Exercises power(x, y) and its two steps, extLn and extExp, on Extended values. Whole exponents
// such as 7 and 8 go through repeated multiplication and are held to exact bits; fractional ones
// go through extExp(y · extLn(x)) and are held to a tolerance. Calls are wrapped in
// arithmeticFaultOf where the fault code alone matters and in faultOf where the site counts too.
// POWER_SITE is the location handed to power, and it must come back in a fault that power raises
// itself.
constexpr Location POWER_SITE = 77;
// Sign set, exponent all ones and the top two significand bits set: a negative quiet NaN.
const Extended INDEFINITE = Extended::fromParts(true, 0x7FFF, 0xC000000000000000);

struct PowerCase {
    std::string name;
    Extended x;
    Extended y;
    Extended expected;
};

TEST(Power, ExactCases) {
    const std::vector<PowerCase> cases = {
        {"0^0 is 1", X(0), X(0), X(1)},
        {"(-3)^0 is 1", X(-3), X(0), X(1)},
        {"5^0 is 1", X(5), X(0), X(1)},
        {"5^-0 is 1", X(5), X(-0.0), X(1)},
        {"+0^1.87 is +0", X(0), constants::K_1_87, X(0)},
        {"-0^7 is -0", X(-0.0), constants::K_7, X(-0.0)},
        {"-0^0.88 is -0 (a zero base is returned as it came)", X(-0.0), constants::K_0_88, X(-0.0)},
        {"0^-1 is the indefinite NaN", X(0), X(-1), INDEFINITE},
        {"(-2)^7 is -128", X(-2), constants::K_7, X(-128)},
        {"(-2)^8 is 256", X(-2), constants::K_8, X(256)},
        {"2^-2 is 0.25", X(2), X(-2), X(0.25)},
        {"3^1 is 3", X(3), X(1), X(3)},
        {"(-1)^65537 is -1", X(-1), X(65537), X(-1)},
        {"(-1)^65536 is 1", X(-1), X(65536), X(1)},
        {"1^(2^70) is 1 (general rule on x itself)", X(1), X(0x1p70), X(1)},
    };
    for (const auto& c : cases) {
        Extended result;
        const auto code = arithmeticFaultOf([&] { result = power(c.x, c.y, POWER_SITE); });
        EXPECT_EQ(code, std::nullopt) << c.name;
        // Bits are compared because == takes +0 and -0 as equal and a NaN as unequal to itself, so
        // it could not check -0^7 or 0^-1.
        EXPECT_EQ(bitsOf(result), bitsOf(c.expected)) << c.name;
    }
    // Narrowing must keep the NaN's sign and quiet bit, which gives 0xFFC00000 as a Single.
    EXPECT_EQ(storeSingle(power(X(0), X(-1), POWER_SITE)).bits(), 0xFFC00000u);
}

TEST(Power, BinaryPoweringRoundsAfterEachMultiplication) {
    // x = 1 + 2^-40: x^7 by r←x·x, r←r·x, r←r·r, r←r·x, each product rounded to 64 bits.
    const Extended x = Extended::fromParts(false, 16383, 0x8000000000800000);
    // The exponent of r runs 2, 3, 6, 7. The first square is 1 + 2^-39 + 2^-80, already too long
    // for 64 bits, so another order of products could round to other bits.
    Extended r = x * x;
    r = r * x;
    r = r * r;
    r = r * x;
    EXPECT_EQ(bitsOf(power(x, constants::K_7, POWER_SITE)), bitsOf(r));
    Extended s = x * x;
    s = s * s;
    s = s * s;
    EXPECT_EQ(bitsOf(power(x, constants::K_8, POWER_SITE)), bitsOf(s));
}

TEST(Power, TheGeneralRuleIsCloseToTheTruePower) {
    // The programs' fractional exponents go through extExp(y · extLn(x)).
    for (double base : {0.5, 1.0000001, 2.0, 17.8, 42.8, 1000.0, 5717394.0}) {
        for (Single exponent : {constants::K_1_87, constants::K_0_88}) {
            // The reference takes the exponent from the stored Single, not from the decimal 1.87.
            // The two can differ by up to 6e-8, which ln(5717394) ≈ 15.6 would turn into a
            // relative error of up to 9e-7, above the tolerance.
            const long double expected =
                std::pow(static_cast<long double>(base), static_cast<long double>(exponent.toFloat()));
            const long double actual = static_cast<long double>(storeSingle(power(X(base), exponent, 0)).toFloat());
            // A ratio is tested because the results run from below 1 to about 4e12. Rounding to
            // Single alone can cost 6e-8 of the 1e-7 allowed.
            EXPECT_NEAR(static_cast<double>(actual / expected), 1.0, 1e-7) << base;
        }
    }
}

struct FaultCase {
    std::string name;
    Extended x;
    Extended y;
    FaultCode code;
};

TEST(Power, FaultsOfTheStepsBelongToTheStatement) {
    // 2^40000 lies beyond the Extended limit near 2^16384. With 40000.5 the logarithm route is
    // taken, and its scaled argument, about 40000.5, is past 32768 but below 2^30, hence the other
    // code.
    const std::vector<FaultCase> cases = {
        {"2^40000 overflows in the binary powering", X(2), X(40000), FAULT_OVERFLOW},
        {"2^40000.5 reaches extExp with a >= 32768", X(2), X(40000.5), FAULT_ILLEGAL_FUNCTION_CALL},
        {"2^(2^63): the whole exponent does not fit 64 bits", X(2), X(0x1p63), FAULT_ILLEGAL_FUNCTION_CALL},
        {"(-2)^(2^64): the general rule on a negative base", X(-2), X(0x1p64), FAULT_ILLEGAL_FUNCTION_CALL},
        {"2^(-2^63) fits 64 bits; extExp's 32-bit conversion does not", X(2), X(-0x1p63), FAULT_OVERFLOW},
        {"0.5^-40000: the powering underflows to 0, then 1/0", X(0.5), X(-40000), FAULT_DIVISION_BY_ZERO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arithmeticFaultOf([&] { (void)power(c.x, c.y, POWER_SITE); }), c.code) << c.name;
}

TEST(Power, ANegativeBaseWithAFractionalExponentFaultsAtTheCall) {
    for (Extended y : {Extended(constants::K_1_87), Extended(constants::K_0_88), X(0.5), X(65536.5)}) {
        const auto fault = faultOf([&] { (void)power(X(-1.5), y, POWER_SITE); });
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->code, FAULT_ILLEGAL_FUNCTION_CALL);
        EXPECT_EQ(fault->site, POWER_SITE);
    }
    // The test comes first: even a base whose logarithm could not be taken at all.
    const Extended negativeInfinity = Extended::fromParts(true, 0x7FFF, 0x8000000000000000);
    // extLn also answers arguments outside its domain with an illegal function call, but it is
    // given no site. The site therefore shows that power's own test caught the base.
    EXPECT_EQ(faultOf([&] { (void)power(negativeInfinity, X(0.5), POWER_SITE); })->site, POWER_SITE);
}

TEST(ExtLn, CasesAndFaults) {
    EXPECT_EQ(bitsOf(extLn(X(1))), bitsOf(X(0)));
    // Just above 1 the y·log2(1 + u) form keeps the small logarithm accurate.
    const Extended justAbove = Extended::fromParts(false, 16383, 0x8000000000000001); // 1 + 2^-63
    // The expected value is about 1.1e-19, far below the tolerance, so the quotient is compared
    // with 1; a plain difference would pass even for a result of 0.
    EXPECT_NEAR(static_cast<double>(approx(extLn(justAbove)) / 0x1p-63L), 1.0, 1e-15);
    // Doubles in this range are 1.1e-16 apart, so the tolerance of 1e-16 admits no neighbouring
    // double.
    EXPECT_NEAR(static_cast<double>(approx(extLn(X(2)))), 0.6931471805599453, 1e-16);
    // The smallest positive denormal is refused along with zeros, negatives, infinity and NaN.
    for (Extended bad : {X(0), X(-0.0), X(-1), Extended::fromParts(false, 0, 1),
                         Extended::fromParts(false, 0x7FFF, 0x8000000000000000), INDEFINITE})
        EXPECT_EQ(arithmeticFaultOf([&] { (void)extLn(bad); }), FAULT_ILLEGAL_FUNCTION_CALL);
}

TEST(ExtExp, CasesAndFaults) {
    EXPECT_EQ(bitsOf(extExp(X(0))), bitsOf(X(1)));
    EXPECT_EQ(bitsOf(extExp(Extended::fromParts(true, 0, 1))), bitsOf(X(1)));
    EXPECT_NEAR(static_cast<double>(approx(extExp(X(1)))), 2.718281828459045, 1e-15);
    EXPECT_NEAR(static_cast<double>(approx(extExp(X(-1)))), 0.36787944117144233, 1e-16);
    // ln 2 · 2.5: t = 2.5, n = 5 is odd, so the √2 factor is used.
    EXPECT_NEAR(static_cast<double>(approx(extExp(X(0.6931471805599453 * 2.5)))), 5.656854249492381, 1e-14);
    EXPECT_EQ(arithmeticFaultOf([] { (void)extExp(Extended::fromParts(false, 0x7FFF, 0x8000000000000000)); }),
              FAULT_ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(arithmeticFaultOf([] { (void)extExp(INDEFINITE); }), FAULT_ILLEGAL_FUNCTION_CALL);
    // 32768 ≤ |z · log2 e| < 2^30 is fault 5; from 2^30 on the 32-bit conversion fails, fault 6.
    EXPECT_EQ(arithmeticFaultOf([] { (void)extExp(X(40000)); }), FAULT_ILLEGAL_FUNCTION_CALL);
    // A large negative argument faults as well; it does not quietly return 0.
    EXPECT_EQ(arithmeticFaultOf([] { (void)extExp(X(-1e6)); }), FAULT_ILLEGAL_FUNCTION_CALL);
    // 1e9 itself is below 2^30 ≈ 1.074e9, but 1e9 · log2 e ≈ 1.443e9 is above it: the limit
    // applies to the product.
    EXPECT_EQ(arithmeticFaultOf([] { (void)extExp(X(1e9)); }), FAULT_OVERFLOW);
    // Below 32768 but beyond the Extended range: the scaling overflows, fault 6.
    EXPECT_EQ(arithmeticFaultOf([] { (void)extExp(X(20000)); }), FAULT_OVERFLOW);
}

} // namespace
} // namespace penman::testing

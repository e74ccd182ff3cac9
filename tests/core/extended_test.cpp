// The Extended operations: one rounding each, the events of each operation and the code
// each event becomes, the Single store, and the bit patterns of the formula constants.
#include "core_test_support.h"

#include <functional>
#include <limits>
#include <string>

namespace penman::testing {
namespace {

// Checks Extended arithmetic bit by bit, through sign, exponent and significand, so that a wrong
// last bit or a lost sign of zero shows up. Operations that may fault run inside
// arithmeticFaultOf, which checks every operation and hands back the fault code, or nothing if
// none was raised. The later tests follow values across the borders of the type: out to Single
// through storeSingle and storeInput, and in from the Single, double and integer constants.
const Extended ZERO = Extended::fromInteger(0);
const Extended ONE = Extended::fromInteger(1);
// 0x7FFE is the highest exponent field of a finite value; with all significand bits set, doubling
// it or adding it to itself must overflow.
const Extended HUGE_VALUE = Extended::fromParts(false, 0x7FFE, 0xFFFFFFFFFFFFFFFF); // largest Extended
// The exponent field 0x7FFF with only the top significand bit set is an infinity; further bits
// below it would make it a NaN.
const Extended INFINITY_VALUE = Extended::fromParts(false, 0x7FFF, 0x8000000000000000);

// Subtraction and division are tried both ways round, since an implementation that swapped its
// operands would still pass with equal ones or with sums and products.
TEST(ExtendedArithmetic, OperandsAreCombinedInTheirOrder) {
    EXPECT_EQ(bitsOf(X(5) - X(3)), bitsOf(X(2)));
    EXPECT_EQ(bitsOf(X(3) - X(5)), bitsOf(X(-2)));
    EXPECT_EQ(bitsOf(X(6) / X(3)), bitsOf(X(2)));
    EXPECT_EQ(bitsOf(X(3) / X(6)), bitsOf(X(0.5)));
}

TEST(ExtendedArithmetic, EachOperationRoundsToA64BitSignificandTiesToEven) {
    // 1 + 2^-64 is exactly half an ulp above 1: the tie goes to the even significand, 1.
    const Extended halfUlp = Extended::fromParts(false, 16383 - 64, 0x8000000000000000);
    EXPECT_EQ(bitsOf(ONE + halfUlp), bitsOf(ONE));
    // 1 + 3·2^-65 is above the half-way point: it rounds up to 1 + 2^-63.
    const Extended threeQuarterUlp = Extended::fromParts(false, 16383 - 64, 0xC000000000000000);
    EXPECT_EQ(bitsOf(ONE + threeQuarterUlp), bitsOf(Extended::fromParts(false, 16383, 0x8000000000000001)));
    // 1/3 keeps 64 bits: 0xAAAA…AAAB with binary exponent −2 (the last bit rounded up).
    EXPECT_EQ(bitsOf(ONE / X(3)), bitsOf(Extended::fromParts(false, 16383 - 2, 0xAAAAAAAAAAAAAAAB)));
    // A Single product is exact: no rounding to Single between operations.
    const Extended product = Single::fromBits(0x3F800001) * Single::fromBits(0x3F800001);
    // Both factors are 1 + 2^-23. Their product needs 47 bits, so in the 24 bits of a Single the
    // last term, 2^-46, would be lost.
    EXPECT_EQ(product.significand(), 0x8000020000020000u); // 1 + 2^-22 + 2^-46
}

// The operation is kept as a function so that it runs only inside arithmeticFaultOf, where its
// fault is caught. An empty code means that it must raise none.
struct EventCase {
    std::string name;
    std::function<void()> operation;
    std::optional<FaultCode> code;
};

TEST(ExtendedEvents, EachEventBecomesItsFaultCode) {
    // The same kind of event can have different codes: an invalid division counts as a division by
    // zero, other invalid operations as an illegal function call. Likewise a failed 32-bit
    // conversion is an overflow, but a failed 64-bit one an illegal function call. The conversion
    // limits lie at 2^31 and 2^63, which do not fit, while their negatives do. Scaling 1 by
    // 2^16384 goes one power beyond the largest exponent, 16383.
    const std::vector<EventCase> cases = {
        {"1/0 divides by zero", [] { (void)(ONE / ZERO); }, FAULT_DIVISION_BY_ZERO},
        {"0/0 is an invalid division", [] { (void)(ZERO / ZERO); }, FAULT_DIVISION_BY_ZERO},
        {"inf/inf is an invalid division", [] { (void)(INFINITY_VALUE / INFINITY_VALUE); }, FAULT_DIVISION_BY_ZERO},
        {"inf-inf is an invalid operation", [] { (void)(INFINITY_VALUE - INFINITY_VALUE); },
         FAULT_ILLEGAL_FUNCTION_CALL},
        {"0*inf is an invalid operation", [] { (void)(ZERO * INFINITY_VALUE); }, FAULT_ILLEGAL_FUNCTION_CALL},
        {"a product beyond the range overflows", [] { (void)(HUGE_VALUE * X(2)); }, FAULT_OVERFLOW},
        {"a sum beyond the range overflows", [] { (void)(HUGE_VALUE + HUGE_VALUE); }, FAULT_OVERFLOW},
        {"a quotient beyond the range overflows", [] { (void)(HUGE_VALUE / X(0.5)); }, FAULT_OVERFLOW},
        {"a 32-bit conversion that does not fit", [] { (void)toInt32(X(2147483648.0)); }, FAULT_OVERFLOW},
        {"a 32-bit conversion that fits", [] { (void)toInt32(X(-2147483648.0)); }, std::nullopt},
        {"a 64-bit conversion that does not fit", [] { (void)toInt64(X(9223372036854775808.0)); },
         FAULT_ILLEGAL_FUNCTION_CALL},
        {"a 64-bit conversion that fits", [] { (void)toInt64(X(-9223372036854775808.0)); }, std::nullopt},
        {"comparing with a NaN is invalid",
         [] { (void)(Extended::fromParts(false, 0x7FFF, 0xC000000000000000) < ZERO); }, FAULT_ILLEGAL_FUNCTION_CALL},
        {"scaling beyond the range overflows", [] { (void)scaleByPowerOfTwo(ONE, 16384); }, FAULT_OVERFLOW},
        {"underflow is silent", [] { (void)(Extended::fromParts(false, 1, 0x8000000000000000) * X(0.25)); },
         std::nullopt},
        {"inexact results are silent", [] { (void)(ONE / X(3)); }, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arithmeticFaultOf(c.operation), c.code) << c.name;
    // A fault leaves nothing pending: the next operation is clean.
    EXPECT_EQ(arithmeticFaultOf([] { (void)(X(1) + X(1)); }), std::nullopt);
}

TEST(ExtendedConversions, RoundToNearestEven) {
    // 2.5 and 3.5 are both ties and go to different sides, to the even neighbours 2 and 4;
    // rounding half up would give 3 for the first.
    EXPECT_EQ(toInt64(X(2.5)), 2);
    EXPECT_EQ(toInt64(X(3.5)), 4);
    EXPECT_EQ(toInt32(X(-2.5)), -2);
    EXPECT_EQ(bitsOf(roundToInteger(X(0.5))), bitsOf(X(0)));
    EXPECT_EQ(bitsOf(roundToInteger(X(1.5))), bitsOf(X(2)));
    // The result keeps the sign of its operand. Comparing the bits makes this visible, as -0 and 0
    // are equal as numbers.
    EXPECT_EQ(bitsOf(roundToInteger(X(-0.4))), bitsOf(X(-0.0)));
}

TEST(ExtendedClassification, BinaryExponentAndKinds) {
    EXPECT_EQ(X(1).binaryExponent(), 0);
    EXPECT_EQ(X(65535).binaryExponent(), 15);
    EXPECT_EQ(X(65536).binaryExponent(), 16);
    // The exponent is that of the leading bit, rounded down: 0.75 lies between 2^-1 and 1.
    EXPECT_EQ(X(0.75).binaryExponent(), -1);
    EXPECT_EQ(Extended(Single::fromBits(1)).binaryExponent(), -149);
    // The smallest subnormal: an exponent field of 0 stands for -16382 and the only set bit is 63
    // places below the top, so -16382 - 63 = -16445.
    EXPECT_EQ(Extended::fromParts(false, 0, 1).binaryExponent(), -16445);
    EXPECT_TRUE(Extended::fromParts(false, 0, 1).isSubnormal());
    EXPECT_TRUE(INFINITY_VALUE.isInfinite());
    EXPECT_TRUE(Extended::fromParts(true, 0x7FFF, 0xC000000000000000).isNaN());
    EXPECT_TRUE(X(-0.0).isZero());
    EXPECT_TRUE(X(-0.0).signBit());
}

// The Extended values around the largest Single, 0xFFFFFF · 2^104.
constexpr std::uint16_t EXPONENT_127 = 16383 + 127;

TEST(StoreSingle, RoundsToNearestEvenAndFaultsBeyondTheSingleRange) {
    struct Case {
        const char* name;
        Extended value;
        std::optional<std::uint32_t> bits; // nullopt: fault 6
    };
    // Near the top a Single step is 2^104, so the half-way point above the largest Single has the
    // significand 0xFFFFFF8000000000. The tie goes to the even side, which is 2^128 and out of
    // range, whereas one bit less still rounds down. At the bottom nothing faults: 2^-140 is 0x200
    // steps of 2^-149, and 2^-150 is half a step and ties to zero.
    const std::vector<Case> cases = {
        {"the largest Single", Extended::fromParts(false, EXPONENT_127, 0xFFFFFF0000000000), 0x7F7FFFFF},
        {"just below the half-way point to 2^128 rounds down",
         Extended::fromParts(false, EXPONENT_127, 0xFFFFFF7FFFFFFFFF), 0x7F7FFFFF},
        {"the half-way point rounds to even, 2^128", Extended::fromParts(false, EXPONENT_127, 0xFFFFFF8000000000),
         std::nullopt},
        {"negative, just below the half-way point", Extended::fromParts(true, EXPONENT_127, 0xFFFFFF7FFFFFFFFF),
         0xFF7FFFFF},
        {"2^128", Extended::fromParts(false, EXPONENT_127 + 1, 0x8000000000000000), std::nullopt},
        {"an infinity", INFINITY_VALUE, std::nullopt},
        {"1 + 2^-24 ties to even, 1", X(1.0 + 0x1p-24), 0x3F800000},
        {"1 + 3·2^-24 ties to even, 1 + 2^-21", X(1.0 + 0x3p-24), 0x3F800002},
        {"below the normal range: subnormal", X(0x1p-140), 0x00000200},
        {"half the smallest subnormal ties to zero", X(0x1p-150), 0x00000000},
        {"far below: zero with its sign", X(-0x1p-200), 0x80000000},
        {"the indefinite NaN is stored as a NaN", Extended::fromParts(true, 0x7FFF, 0xC000000000000000), 0xFFC00000},
    };
    for (const auto& c : cases) {
        // Stays empty when storeSingle faults, because the assignment is then never reached; a
        // missing result therefore cannot be mistaken for a stored zero.
        std::optional<std::uint32_t> stored;
        const auto code = arithmeticFaultOf([&] { stored = storeSingle(c.value).bits(); });
        if (c.bits) {
            EXPECT_EQ(code, std::nullopt) << c.name;
            EXPECT_EQ(stored, c.bits) << c.name;
        } else {
            EXPECT_EQ(code, FAULT_OVERFLOW) << c.name;
        }
    }
}

TEST(StoreSingle, TypedInputBeyondTheRangeFaultsAtItsStore) {
    const auto fault = faultOf([] { (void)storeInput(X(1e39), 42); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->code, FAULT_OVERFLOW);
    // faultOf runs the statement at location 0, so the 42 can only come from the argument given to
    // storeInput.
    EXPECT_EQ(fault->site, 42);
    EXPECT_EQ(storeInput(X(1.5), 42).bits(), 0x3FC00000u);
}

TEST(Constants, EnterWithTheirListedBitPatterns) {
    using namespace constants;
    // A Single constant is the Single nearest to its decimal (the compiler rounds a float
    // literal correctly), and it has the listed bit pattern.
    struct SingleConstant {
        // Carries each constant in three forms, so that the listed bits are checked against the
        // constant and, separately, against the decimal.
        Single constant;
        std::uint32_t bits;
        float decimal;
    };
    const std::vector<SingleConstant> singles = {
        {K_0_1706, 0x3E2EB1C4, 0.1706f},
        {K_0_0001256, 0x3903B37E, 0.0001256f},
        {K_17_8, 0x418E6666, 17.8f},
        {K_1_87, 0x3FEF5C29, 1.87f},
        {K_0_0022485, 0x3B135B92, 0.0022485f},
        {K_0_000001364, 0x35B712AF, 0.000001364f},
        {K_7_2, 0x40E66666, 7.2f},
        {K_1_02, 0x3F828F5C, 1.02f},
        {K_0_00066, 0x3A2D03DA, 0.00066f},
        {K_0_00815, 0x3C058794, 0.00815f},
        {K_0_8912, 0x3F6425AF, 0.8912f},
        {K_1, 0x3F800000, 1.0f},
        {K_0_00738, 0x3BF1D3ED, 0.00738f},
        {K_0_8072, 0x3F4EA4A9, 0.8072f},
        {K_1_8, 0x3FE66666, 1.8f},
        {K_33_8639, 0x420774A2, 33.8639f},
        {K_112, 0x42E00000, 112.0f},
        {K_0_1, 0x3DCCCCCD, 0.1f},
        {K_0_9, 0x3F666666, 0.9f},
        {K_0_88, 0x3F6147AE, 0.88f},
        {K_0_42, 0x3ED70A3D, 0.42f},
        {K_0_0029, 0x3B3E0DED, 0.0029f},
        {K_0_7, 0x3F333333, 0.7f},
        {K_273_16, 0x4388947B, 273.16f},
        {K_0_01, 0x3C23D70A, 0.01f},
        {K_255_38, 0x437F6148, 255.38f},
        {K_338_72, 0x43A95C29, 338.72f},
        {K_0_15577, 0x3E1F822C, 0.15577f},
        {K_100, 0x42C80000, 100.0f},
    };
    for (const auto& c : singles) {
        EXPECT_EQ(c.constant.bits(), c.bits);
        // Guards the table itself: a mistyped pattern fails here even if the constant contains the
        // same mistake.
        EXPECT_EQ(c.bits, Single::fromFloat(c.decimal).bits()) << c.decimal;
    }
    // The decimals behind a few of them, as the formulas see them.
    EXPECT_EQ(bitsOf(K_0_1706), bitsOf(X(0.17059999704360962)));
    // The Single is widened to Extended unchanged, so the expected decimal is the value of the
    // Single, not 17.8, whose double has different bits.
    EXPECT_EQ(bitsOf(K_17_8), bitsOf(X(17.799999237060547)));
    EXPECT_EQ(bitsOf(K_0_1), bitsOf(X(0.10000000149011612)));
    EXPECT_EQ(bitsOf(K_0_9), bitsOf(X(0.8999999761581421)));
    EXPECT_EQ(bitsOf(K_273_16), bitsOf(X(273.1600036621094)));

    // Double constants keep all 53 bits: never narrowed to Single. The listed bit pattern
    // is the binary64 nearest to the decimal, and it enters the formula unchanged.
    struct DoubleConstant {
        Extended constant;
        double decimal;
        std::uint64_t bits;
    };
    const std::vector<DoubleConstant> doubles = {
        {K_0_000019, 0.000019, 0x3EF3EC460ED80A18},       {K_0_001316, 0.001316, 0x3F558FB43D89CE4A},
        {K_2839683_144, 2839683.144, 0x4145AA41926E978D}, {K_212_56384, 212.56384, 0x406A920AFA2F05A7},
        {K_2502535_259, 2502535.259, 0x414317C3A126E979}, {K_2385_76424, 2385.76424, 0x40A2A3874A771C97},
        {K_1619_0073, 1619.0073, 0x40994C0779A6B50B},
    };
    for (const auto& c : doubles) {
        // The first comparison goes through the compiler's reading of the decimal, the second
        // through the listed pattern; a constant narrowed to Single on the way would fail both.
        EXPECT_EQ(bitsOf(c.constant), bitsOf(X(c.decimal)));
        EXPECT_EQ(bitsOf(c.constant), bitsOf(Extended::fromDoubleBits(c.bits)));
    }
    // A double fills 53 of the 64 significand bits, so at least the lowest 11 must be zero.
    EXPECT_EQ(K_0_000019.significand(), 0x9F623076C050C000u); // 53 bits, then zeros

    // Integers enter exactly.
    EXPECT_EQ(bitsOf(K_7), bitsOf(X(7)));
    EXPECT_EQ(bitsOf(K_8), bitsOf(X(8)));
    EXPECT_EQ(bitsOf(K_48), bitsOf(X(48)));
}

} // namespace
} // namespace penman::testing

#include "big_unsigned.h"
#include "numbers_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace penman::testing {
namespace {

// The distance in units of the last place between two positive normal Extended values
// of the same binary exponent.
std::int64_t ulpsApart(Extended a, Extended b) {
    EXPECT_EQ(a.signAndExponent(), b.signAndExponent());
    const auto difference = static_cast<std::int64_t>(a.significand() - b.significand());
    return difference < 0 ? -difference : difference;
}

// The powers 10^8, 10^16, …, 10^4096 of the table must each be the Extended nearest to
// the power: 1 · 10^(8 · 2^i) multiplies 1 by exactly that table entry.
TEST(ScaleByPowerOfTen, TablePowersAreTheNearestExtended) {
    for (int power = 8; power <= 4096; power *= 2) {
        SCOPED_TRACE(power);
        EXPECT_EQ(bitsOf(scaleByPowerOfTen(integer(1), power)),
                  bitsOf(BigUnsigned::powerOfTen(power).nearestExtended()));
    }
}

// Up to 10^27 every power is formed without rounding.
TEST(ScaleByPowerOfTen, PowersUpTo27AreExact) {
    for (int power = 0; power <= 27; ++power) {
        SCOPED_TRACE(power);
        EXPECT_EQ(bitsOf(scaleByPowerOfTen(integer(1), power)),
                  bitsOf(BigUnsigned::powerOfTen(power).nearestExtended()));
    }
}

TEST(ScaleByPowerOfTen, ZeroExponentReturnsTheValueItself) {
    const Extended third = integer(1) / integer(3);
    EXPECT_EQ(bitsOf(scaleByPowerOfTen(third, 0)), bitsOf(third));
    EXPECT_EQ(bitsOf(scaleByPowerOfTen(-integer(0), 0)), bitsOf(-integer(0)));
}

// A negative exponent divides by the power, with one rounding when the power is exact.
TEST(ScaleByPowerOfTen, NegativeExponentDividesOnce) {
    EXPECT_EQ(bitsOf(scaleByPowerOfTen(integer(178), -1)), bitsOf(BigUnsigned::nearestDecimal(178, -1)));
    EXPECT_EQ(bitsOf(scaleByPowerOfTen(integer(7), -27)), bitsOf(BigUnsigned::nearestDecimal(7, -27)));
    EXPECT_EQ(bitsOf(scaleByPowerOfTen(integer(-12345), -4)), bitsOf(-BigUnsigned::nearestDecimal(12345, -4)));
}

// Beyond the exact powers a few roundings accumulate, but the result stays within a few
// units of the last place of the true power, also past 10^4096 where the first step
// multiplies by 10^4096 separately.
TEST(ScaleByPowerOfTen, LargePowersStayCloseToTheTruePower) {
    for (int power : {28, 45, 62, 100, 300, 1000, 4095, 4097, 4500, 4931, 4932}) {
        SCOPED_TRACE(power);
        EXPECT_LE(ulpsApart(scaleByPowerOfTen(integer(1), power), BigUnsigned::powerOfTen(power).nearestExtended()), 4);
    }
    for (int power : {28, 62, 1000, 4097, 4500, 4900}) {
        SCOPED_TRACE(power);
        EXPECT_LE(ulpsApart(scaleByPowerOfTen(integer(1), -power), BigUnsigned::nearestDecimal(1, -power)), 4);
    }
}

// Past the Extended range the scaling overflows to infinity and signals the overflow event
// for the statement that uses it, also for exponents far beyond the table of powers.
TEST(ScaleByPowerOfTen, LeavingTheRangeSignalsOverflow) {
    for (int power : {4932, 9000, 100000}) {
        SCOPED_TRACE(power);
        clearEvents();
        EXPECT_TRUE(scaleByPowerOfTen(integer(2), power).isInfinite());
        EXPECT_EQ(signalledFault(), std::optional<FaultCode>(FAULT_OVERFLOW));
    }
    clearEvents();
}

} // namespace
} // namespace penman::testing

#include "big_unsigned.h"
#include "numbers_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace penman::testing {
namespace {

struct TextCase {
    Single value;
    std::string text;
};

Single bits(std::uint32_t pattern) { return Single::fromBits(pattern); }
Single single(float value) { return Single::fromFloat(value); }

TEST(NumberText, Table) {
    const std::vector<TextCase> cases = {
        {single(0.0f), " 0 "},
        {single(-0.0f), " 0 "},
        {single(1.0f), " 1 "},
        {single(-1.0f), "-1 "},
        {single(0.5f), " .5 "},
        {single(-0.25f), "-.25 "},
        {single(17.8f), " 17.8 "},
        {single(123.4567f), " 123.4567 "},
        {single(1200.0f), " 1200 "},
        {single(1234567.0f), " 1234567 "},
        {single(1234568.5f), " 1234569 "}, // the 8th digit exactly 5 rounds up
        {single(12345678.0f), " 1.234568E+7 "},
        {single(10000000.0f), " 1E+7 "},
        {single(2.5E+20f), " 2.5E+20 "},
        {single(0.0001234f), " .0001234 "},
        {single(0.1234567f), " .1234567 "},
        {single(0.01234567f), " 1.234567E-2 "},
        {single(0.000001f), " .000001 "}, // stored slightly below 10^-6: the rounding carries
        {single(0.0000001f), " .0000001 "},
        {single(0.00000012f), " 1.2E-7 "},
        {single(-0.00000012f), "-1.2E-7 "},
        {single(0.00000001f), " 1E-8 "},
        {single(0.01f), " .01 "},             // 0.0099999998: carry out of 9999999
        {single(1E+11f), " 1E+11 "},          // 99999997952
        {bits(0x3EAAAAAB), " .3333333 "},     // 1/3
        {bits(0x3F2AAAAB), " .6666667 "},     // 2/3
        {bits(0x7F000000), " 1.701412E+38 "}, // 2^127
        {bits(0x7F7FFFFF), " 3.402823E+38 "}, // the largest Single
        {bits(0xFF7FFFFF), "-3.402823E+38 "},
        {bits(0x00000001), " 1.401298E-45 "}, // the smallest Single
        {bits(0x00800000), " 1.175494E-38 "}, // the smallest normal Single
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.value.bits());
        EXPECT_EQ(numberText(c.value), c.text);
    }
}

// The seven digits and the decimal point position of a Single, computed without rounding:
// the value times a power of ten is formed exactly, its first eight digits are cut off
// and the eighth rounds the seventh up from 5. The algorithm under test forms the
// eighteen leading digits in Extended arithmetic instead, so it may legitimately differ
// when the digits 9 to 18 of the exact value are 9999999999 or close to it, where the
// Extended rounding can carry into the eighth digit. Such cases are reported as
// `nearCarry` and tolerated; every other case must agree exactly.
struct ExactDigits {
    std::int64_t digits; // 10^6 ≤ digits < 10^7
    int pointPosition;   // digits before the decimal point
    bool nearCarry;
};

ExactDigits exactDigits(Single value) {
    const std::uint32_t pattern = value.bits() & 0x7FFFFFFFu;
    const std::uint32_t exponentField = pattern >> 23;
    const std::uint64_t mantissa = exponentField == 0 ? (pattern & 0x7FFFFFu) : ((pattern & 0x7FFFFFu) | 0x800000u);
    const int binaryScale = exponentField == 0 ? -149 : static_cast<int>(exponentField) - 150;

    // floor(|v| · 10^(17 − d)), with d chosen so that it has 18 digits: d = ⌊log10 |v|⌋.
    const auto eighteenDigits = [&](int d) {
        BigUnsigned scaled(mantissa);
        if (binaryScale > 0)
            scaled.shiftLeft(binaryScale);
        for (int i = 0; i < 17 - d; ++i)
            scaled.multiplySmall(10);
        for (int i = 0; i < d - 17; ++i)
            scaled.divideSmall(10);
        if (binaryScale < 0)
            scaled.shiftRight(-binaryScale);
        return scaled;
    };
    constexpr std::uint64_t TEN_TO_17 = 100000000000000000u;
    const auto atLeast = [](const BigUnsigned& number, std::uint64_t bound) {
        return number.bitLength() > 64 || number.toUint64() >= bound;
    };
    // A first guess from the binary exponent (log10 2 ≈ 0.30103), then corrected exactly.
    const int binaryExponent = BigUnsigned(mantissa).bitLength() - 1 + binaryScale;
    int d = binaryExponent * 30103 / 100000;
    while (atLeast(eighteenDigits(d), 10 * TEN_TO_17))
        ++d;
    while (!atLeast(eighteenDigits(d), TEN_TO_17))
        --d;
    const std::uint64_t leading = eighteenDigits(d).toUint64();

    constexpr std::uint64_t TEN_TO_10 = 10000000000u;
    ExactDigits result{};
    result.nearCarry = leading % TEN_TO_10 >= TEN_TO_10 - 8;
    const std::uint64_t eight = leading / TEN_TO_10;
    result.digits = static_cast<std::int64_t>(eight / 10 + (eight % 10 >= 5 ? 1 : 0));
    result.pointPosition = d + 1;
    if (result.digits == 10000000) {
        result.digits = 1000000;
        ++result.pointPosition;
    }
    return result;
}

// What a number text shows: its significant digits (no leading or trailing zeros), the
// number of digits before the decimal point, and whether it is in exponent form.
struct ShownNumber {
    bool negative = false;
    std::string digits;
    int pointPosition = 0;
    bool exponentForm = false;
};

ShownNumber parseText(const std::string& text) {
    ShownNumber shown;
    shown.negative = text.front() == '-';
    const std::string body = text.substr(1, text.size() - 2);
    const std::size_t e = body.find('E');
    shown.exponentForm = e != std::string::npos;
    const std::string mantissa = body.substr(0, e);
    const int exponent = shown.exponentForm ? std::atoi(body.c_str() + e + 1) : 0;
    const std::size_t point = mantissa.find('.');
    int position = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
    for (char c : mantissa) {
        if (c == '.')
            continue;
        if (shown.digits.empty() && c == '0') {
            --position; // a zero before the first significant digit
            continue;
        }
        shown.digits += c;
    }
    while (!shown.digits.empty() && shown.digits.back() == '0')
        shown.digits.pop_back();
    shown.pointPosition = position + exponent;
    return shown;
}

// The Singles of the property test: random finite non-zero bit patterns of both signs, and
// the neighbours of the decimal boundaries where the seventh digit rounds or carries.
std::vector<Single> propertySingles() {
    std::vector<Single> values;
    std::mt19937 generator(20240611u);
    while (values.size() < 100000) {
        const std::uint32_t pattern = generator();
        if ((pattern & 0x7F800000u) != 0x7F800000u && (pattern & 0x7FFFFFFFu) != 0)
            values.push_back(bits(pattern));
    }
    for (int exponent = -45; exponent <= 38; ++exponent) {
        for (const char* prefix : {"9.9999995e", "1.2345675e", "1.0000005e", "5.5555555e"}) {
            const std::string decimalText = prefix + std::to_string(exponent);
            const float nearest = std::strtof(decimalText.c_str(), nullptr);
            const std::uint32_t centre = Single::fromFloat(nearest).bits();
            for (std::uint32_t pattern = centre - 3; pattern <= centre + 3; ++pattern) {
                if (pattern != 0 && (pattern & 0x7F800000u) != 0x7F800000u)
                    values.push_back(bits(pattern));
            }
        }
    }
    std::sort(values.begin(), values.end(), [](Single a, Single b) { return a.bits() < b.bits(); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

TEST(NumberText, AgreesWithExactDecimalDigits) {
    int nearCarryDisagreements = 0;
    int nearCarryCases = 0;
    for (Single value : propertySingles()) {
        const std::string text = numberText(value);
        const ShownNumber shown = parseText(text);
        const ExactDigits exact = exactDigits(value);
        std::string expectedDigits = std::to_string(exact.digits);
        while (expectedDigits.back() == '0')
            expectedDigits.pop_back();
        const int m = static_cast<int>(expectedDigits.size());
        const bool expectedExponentForm = !(exact.pointPosition <= 7 && m - exact.pointPosition <= 7);

        nearCarryCases += exact.nearCarry ? 1 : 0;
        const bool digitsAgree = shown.digits == expectedDigits && shown.pointPosition == exact.pointPosition;
        if (!digitsAgree && exact.nearCarry) {
            ++nearCarryDisagreements;
            std::printf("near a carry, bits 0x%08X: \"%s\"\n", static_cast<unsigned>(value.bits()), text.c_str());
            continue;
        }
        SCOPED_TRACE("bits " + std::to_string(value.bits()) + " text \"" + text + "\"");
        EXPECT_EQ(shown.negative, (value.bits() >> 31) != 0);
        EXPECT_EQ(shown.digits, expectedDigits);
        EXPECT_EQ(shown.pointPosition, exact.pointPosition);
        EXPECT_EQ(shown.exponentForm, expectedExponentForm);
    }
    std::printf("cases near a carry: %d, of which disagreeing with exact digits: %d\n", nearCarryCases,
                nearCarryDisagreements);
}

// A Single magnitude as mantissa · 2^scale; the pattern 0x7F800000 gives 2^128, the
// step above the largest Single.
struct Dyadic {
    std::uint64_t mantissa;
    int scale;
};

Dyadic dyadicOf(std::uint32_t magnitudeBits) {
    const std::uint32_t exponentField = magnitudeBits >> 23;
    const std::uint32_t fraction = magnitudeBits & 0x7FFFFFu;
    if (exponentField == 0)
        return {fraction, -149};
    return {fraction | 0x800000u, static_cast<int>(exponentField) - 150};
}

// The point halfway between two neighbouring Single magnitudes.
Dyadic midpoint(Dyadic a, Dyadic b) {
    const int scale = std::min(a.scale, b.scale);
    return {(a.mantissa << (a.scale - scale)) + (b.mantissa << (b.scale - scale)), scale - 1};
}

// Whether mantissa · 2^scale ≤ digits · 10^decimalExponent (or <, when `strictly`),
// decided exactly.
bool dyadicBelowDecimal(Dyadic x, std::uint64_t digits, int decimalExponent, bool strictly) {
    BigUnsigned left(x.mantissa);
    BigUnsigned right(digits);
    if (x.scale > 0)
        left.shiftLeft(x.scale);
    else
        right.shiftLeft(-x.scale);
    for (int i = 0; i < decimalExponent; ++i)
        right.multiplySmall(10);
    for (int i = 0; i < -decimalExponent; ++i)
        left.multiplySmall(10);
    return strictly ? left < right : !(right < left);
}

// Whether `value` is a Single nearest to the decimal that `text` shows.
bool isNearestSingleToText(Single value, const std::string& text) {
    const ShownNumber shown = parseText(text);
    const std::uint64_t digits = std::stoull(shown.digits);
    const int decimalExponent = shown.pointPosition - static_cast<int>(shown.digits.size());
    const std::uint32_t magnitude = value.bits() & 0x7FFFFFFFu;
    const Dyadic self = dyadicOf(magnitude);
    const Dyadic below = midpoint(dyadicOf(magnitude - 1), self);
    const Dyadic above = midpoint(self, dyadicOf(magnitude + 1));
    return dyadicBelowDecimal(below, digits, decimalExponent, false) &&
           !dyadicBelowDecimal(above, digits, decimalExponent, true);
}

// Every number text has its shape, and reading it back gives the Single nearest to the
// decimal it shows. That Single prints the same text, except where seven digits cannot
// single out a Single: just below a power of ten, or among subnormals, the Singles are
// spaced more widely than the seven-digit decimals, and the decimal shown may lie nearer to
// a Single that prints differently (" 1E+28 " reads back as 9.9999994E+27). Those cases are
// counted and reported; reading back must still give the nearest Single.
TEST(NumberText, ShapeAndReadingBack) {
    int textsOfAnotherSingle = 0;
    for (Single value : propertySingles()) {
        const std::string text = numberText(value);
        SCOPED_TRACE("bits " + std::to_string(value.bits()) + " text \"" + text + "\"");
        ASSERT_GE(text.size(), 3u);
        ASSERT_LE(text.size(), 14u);
        EXPECT_TRUE(text.front() == ' ' || text.front() == '-');
        EXPECT_EQ(text.back(), ' ');

        clearEvents();
        std::size_t position = 0;
        const Single readBack = storeSingle(readNumberField(text, position));
        EXPECT_FALSE(signalledFault().has_value());
        EXPECT_EQ(position, text.size());
        EXPECT_EQ(readBack.bits() >> 31, value.bits() >> 31);
        EXPECT_TRUE(isNearestSingleToText(readBack, text));
        const std::string textReadBack = numberText(readBack);
        if (textReadBack != text) {
            ++textsOfAnotherSingle;
            std::printf("\"%s\" (bits 0x%08X) reads back as 0x%08X, \"%s\"\n", text.c_str(),
                        static_cast<unsigned>(value.bits()), static_cast<unsigned>(readBack.bits()),
                        textReadBack.c_str());
        }
    }
    std::printf("texts nearer to a Single that prints differently: %d\n", textsOfAnotherSingle);
}

} // namespace
} // namespace penman::testing

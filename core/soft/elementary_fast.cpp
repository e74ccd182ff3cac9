// The fast paths of the three elementary operations: a table-driven argument reduction, a
// short polynomial in 128-bit fixed point, and one test whether the approximation lies clear
// of every rounding boundary. Where it does, its rounding is the correct one, which is also
// the reference's (elementary_series.h, within about 2^-120); where it does not, or where an
// operand or the result lies outside the normal range, the fast path declines and the
// reference is evaluated instead.
//
// Error bounds, relative to the exact value (the sums of the bounds given beside each step):
//   log2 x, log2(1 + u)   below 2^-100
//   2^a − 1               below 2^-100
// and the product by y adds at most 2^-126. A result is rounded here only when its 128-bit
// significand lies more than CLEARANCE (2^36 units of its last bit: 2^-92 relative, 2^-28
// of a unit in the last place of the Extended result) from the midpoint between two
// Extended values, so the exact value and the reference's lie on the same side of it.
// About one result in 2^27 is left to the reference.
#include "elementary_series.h"

#include <bit>
#include <utility>

namespace penman::soft::internal {

namespace {

// ---- Signed fixed point: a two's complement UInt128 with an implied number of fraction
// bits, written Qn for n fraction bits.

constexpr bool isNegativeFixed(UInt128 v) { return (v >> 127) != 0; }
constexpr UInt128 negatedFixed(UInt128 v) { return UInt128{0} - v; }
constexpr UInt128 shiftRightSigned(UInt128 v, int shift) {
    const UInt128 shifted = v >> shift;
    return (isNegativeFixed(v) && shift > 0) ? (shifted | ~(~UInt128{0} >> shift)) : shifted;
}
// a · b / 2^128 of two signed numbers, less than 2 units below the exact product: the
// unsigned high product, less b for a negative a and a for a negative b (exact corrections).
constexpr UInt128 multiplyHighSigned(UInt128 a, UInt128 b) {
    UInt128 product = multiplyHigh(a, b);
    if (isNegativeFixed(a))
        product -= b;
    if (isNegativeFixed(b))
        product -= a;
    return product;
}
constexpr std::int64_t multiplyHighSigned64(std::int64_t a, std::int64_t b) {
    const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
    std::uint64_t product = highHalf(multiplyWide(ua, ub));
    if (a < 0)
        product -= ub;
    if (b < 0)
        product -= ua;
    return static_cast<std::int64_t>(product);
}

// A Wide value in signed fixed point with `fractionBits` fraction bits, rounded to nearest;
// the value must fit.
constexpr UInt128 toFixed(Wide w, int fractionBits) {
    if (w.isZero())
        return 0;
    const int shift = w.exponent - 127 + fractionBits;
    UInt128 magnitude = 0;
    if (shift >= 0)
        magnitude = w.significand << shift;
    else if (shift >= -128)
        magnitude = ((w.significand >> (-shift - 1)) + 1) >> 1;
    return w.negative ? negatedFixed(magnitude) : magnitude;
}

// ±significand · 2^(exponent − 63), below 1/2 in magnitude, in signed Q128 (truncated).
constexpr UInt128 toQ128(bool negative, std::uint64_t significand, int exponent) {
    const int shift = 65 + exponent;
    const UInt128 magnitude =
        shift >= 0 ? UInt128{significand} << shift : (-shift >= 64 ? UInt128{0} : UInt128{significand >> -shift});
    return negative ? negatedFixed(magnitude) : magnitude;
}

// A polynomial c0 + c1·z + … in two parts: the leading coefficients in Q126 (128 bits), the
// trailing ones, whose terms are below 2^-40, in Q63 (64 bits) and evaluated in 64-bit
// arithmetic first.
template <int LEADING, int TRAILING> struct FixedPolynomial {
    std::array<UInt128, LEADING> leading{};
    std::array<std::int64_t, TRAILING> trailing{};
};

template <int LEADING, int TRAILING>
constexpr FixedPolynomial<LEADING, TRAILING> makePolynomial(const std::array<Wide, LEADING + TRAILING>& c) {
    FixedPolynomial<LEADING, TRAILING> p;
    for (int k = 0; k < LEADING; ++k)
        p.leading[static_cast<std::size_t>(k)] = toFixed(c[static_cast<std::size_t>(k)], 126);
    for (int k = 0; k < TRAILING; ++k)
        p.trailing[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(
            lowHalf(toFixed(c[static_cast<std::size_t>(LEADING) + static_cast<std::size_t>(k)], 63)));
    return p;
}

// The polynomial at z (signed Q128, |z| ≤ 2^-8), in Q126, by Horner's rule. Each 64-bit
// step is exact to 2^-62 and each 128-bit one to 2^-125; the 64-bit part enters multiplied
// by z^LEADING.
template <int LEADING, int TRAILING>
constexpr UInt128 evaluate(const FixedPolynomial<LEADING, TRAILING>& p, UInt128 z) {
    const auto z64 = static_cast<std::int64_t>(highHalf(z)); // Q64
    std::int64_t tail = p.trailing[TRAILING - 1];
    for (int k = TRAILING - 2; k >= 0; --k)
        tail = p.trailing[static_cast<std::size_t>(k)] + multiplyHighSigned64(tail, z64);
    UInt128 sum = UInt128(tail) << 63;
    for (int k = LEADING - 1; k >= 0; --k)
        sum = p.leading[static_cast<std::size_t>(k)] + multiplyHighSigned(sum, z);
    return sum;
}

// A table of make(0), make(1), …: each entry a constant expression of its own, so that no
// compiler's limit on the steps of one evaluation is reached.
template <auto make, int I> constexpr auto TABLE_ENTRY = make(I);
template <auto make, int... I> constexpr auto makeTable(std::integer_sequence<int, I...>) {
    return std::array{TABLE_ENTRY<make, I>...};
}

// ---- The rounding of an approximation, when it is clear of the rounding boundaries.

constexpr std::uint64_t CLEARANCE = std::uint64_t{1} << 36;

std::optional<Extended> roundedIfClear(const Wide& approximation) {
    if (approximation.isZero())
        return std::nullopt;
    constexpr std::uint64_t HALF = std::uint64_t{1} << 63;
    const std::uint64_t dropped = lowHalf(approximation.significand);
    const std::uint64_t distance = dropped > HALF ? dropped - HALF : HALF - dropped;
    // A subnormal or overflowing result rounds elsewhere than below bit 64; the reference
    // takes it.
    const bool normal =
        approximation.exponent >= EXTENDED_FORMAT.minExponent && approximation.exponent < EXTENDED_FORMAT.maxExponent;
    if (distance <= CLEARANCE || !normal)
        return std::nullopt;
    return toExtended(approximation);
}

// ---- log2: x = 2^E · m, 1 ≤ m < 2. The table entry i nearest to 256·(m − 1) gives r ≈ 1/m,
// so that z = r·m − 1 is exact and |z| ≤ 2^-9, and log2 m = −log2 r + log2(1 + z).

constexpr int LOG_INDEX_BITS = 8;
constexpr int LOG_ENTRIES = (1 << LOG_INDEX_BITS) + 1;

struct LogEntry {
    std::uint64_t reciprocal; // r · 2^63, r = 1 for i = 0 and 1/2 for i = 256 (exact)
    UInt128 minusLog2;        // −log2 r in Q127 (unsigned), from the reference: within 2^-120
};

constexpr LogEntry makeLogEntry(int i) {
    // r = 256 / (256 + i), rounded to 63 fraction bits.
    const UInt128 twice = (UInt128{1} << 72) / static_cast<unsigned>(256 + i);
    const auto reciprocal = static_cast<std::uint64_t>((twice + 1) >> 1);
    return {reciprocal, toFixed(negated(log2Wide(wideFromFixed(false, reciprocal, -63))), 127)};
}

constexpr std::array<LogEntry, LOG_ENTRIES> LOG_TABLE =
    makeTable<makeLogEntry>(std::make_integer_sequence<int, LOG_ENTRIES>{});

// log2(1 + z)/z = (1/ln 2) · (1 − z/2 + z²/3 − …), to z^11: for |z| ≤ 2^-9 the terms left
// out are below 2^-108/(13 ln 2), and the 64-bit part (from z^5 on) adds below 2^-61 · 2^-45.
// Relative to the sum (≥ 1.44), below 2^-104 in all with the 128-bit steps.
constexpr int LOG_LEADING = 5;
constexpr int LOG_TRAILING = 7;
constexpr FixedPolynomial<LOG_LEADING, LOG_TRAILING> makeLogPolynomial() {
    std::array<Wide, LOG_LEADING + LOG_TRAILING> c{};
    for (int k = 0; k < LOG_LEADING + LOG_TRAILING; ++k) {
        Wide term = multiply(divide(ONE, wideFromInteger(k + 1)), TWO_OVER_LN2);
        term.exponent -= 1; // 2/ln 2 halved
        c[static_cast<std::size_t>(k)] = k % 2 == 0 ? term : negated(term);
    }
    return makePolynomial<LOG_LEADING, LOG_TRAILING>(c);
}
constexpr FixedPolynomial<LOG_LEADING, LOG_TRAILING> LOG_POLYNOMIAL = makeLogPolynomial();

// z (signed Q128) times the polynomial, with the full relative precision of z however small.
Wide log2OnePlusSmall(bool negative, UInt128 magnitude, int lsbExponent, UInt128 zFixed) {
    return multiply(wideFromFixed(negative, magnitude, lsbExponent),
                    wideFromFixed(false, evaluate(LOG_POLYNOMIAL, zFixed), -126));
}

// log2 x of x = significand · 2^(exponent − 63) with the top bit of the significand set;
// nothing for x = 1. Relative error below 2^-100: where x is near 1 the result is z times the
// polynomial (relative error of the polynomial, 2^-104). Elsewhere the sum E − log2 r + z·P
// in fixed point with F = fractionBits carries the table's error (2^-120), two truncating
// shifts and a product (2^-F ≤ (|E| + 1) · 2^-124 each) and the polynomial's
// (2^-104 · |z·P|). For E = 0 or −1, |log2 x| ≥ 2^-9.6 and |z·P| ≤ 2 |log2 x|: below 2^-102
// relative; for any other E, |log2 x| ≥ (|E| + 1)/3 and |z·P| < 2^-8: below 2^-111.
std::optional<Wide> fastLog2(std::uint64_t significand, int exponent) {
    const auto halfSteps = static_cast<unsigned>((significand - Extended::INTEGER_BIT) >> (63 - LOG_INDEX_BITS - 1));
    const unsigned i = (halfSteps + 1) >> 1;
    const LogEntry& entry = LOG_TABLE[i];
    // r·m = reciprocal · significand / 2^126; z in Q128, exactly.
    const UInt128 z = (multiplyWide(entry.reciprocal, significand) - (UInt128{1} << 126)) << 2;
    const bool nearOne = (exponent == 0 && i == 0) || (exponent == -1 && i == LOG_ENTRIES - 1);
    if (nearOne) {
        if (z == 0)
            return std::nullopt; // x = 1: the reference gives the zero of the right sign
        const bool negative = isNegativeFixed(z);
        return log2OnePlusSmall(negative, negative ? negatedFixed(z) : z, -128, z);
    }
    // E + (−log2 r) + z·P in signed fixed point with room for the whole part.
    const auto wholeMagnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent) + 1;
    const int fractionBits = 125 - static_cast<int>(std::bit_width(wholeMagnitude));
    const UInt128 zP = multiplyHighSigned(z, evaluate(LOG_POLYNOMIAL, z)); // Q126
    const UInt128 sum = (UInt128(exponent) << fractionBits) + (entry.minusLog2 >> (127 - fractionBits)) +
                        shiftRightSigned(zP, 126 - fractionBits);
    const bool negative = isNegativeFixed(sum);
    return wideFromFixed(negative, negative ? negatedFixed(sum) : sum, -fractionBits);
}

// ---- 2^a − 1, |a| < 1: a = k + j/128 + r with the nearest n = 128k + j, 0 ≤ j < 128 and
// |r| ≤ 2^-8, so 2^a − 1 = 2^k · T_j · (1 + r·D(r)) − 1 with T_j = 2^(j/128) and
// D(r) = (2^r − 1)/r. For |a| < 2^-9 it is a · D(a) directly.

constexpr int EXP_STEPS = 128;

// T_j in Q126, from the reference: within 2^-124.
constexpr UInt128 makeExpEntry(int j) {
    const Wide fraction = wideFromFixed(false, static_cast<std::uint64_t>(j), -7);
    return toFixed(add(ONE, exp2MinusOneNear(fraction)), 126);
}
constexpr std::array<UInt128, EXP_STEPS> EXP_TABLE =
    makeTable<makeExpEntry>(std::make_integer_sequence<int, EXP_STEPS>{});

// D(r) = ln 2 · (1 + (r ln 2)/2! + (r ln 2)²/3! + …), to r^9: for |r| ≤ 2^-8 the terms left
// out are below 2^-111, the 64-bit part (from r^6 on) adds below 2^-61 · 2^-48; below 2^-108
// relative to D (≥ 0.69) with the 128-bit steps.
constexpr int EXP_LEADING = 6;
constexpr int EXP_TRAILING = 4;
constexpr FixedPolynomial<EXP_LEADING, EXP_TRAILING> makeExpPolynomial() {
    std::array<Wide, EXP_LEADING + EXP_TRAILING> d{};
    Wide lnPower = LN2;
    for (int k = 0; k < EXP_LEADING + EXP_TRAILING; ++k) {
        d[static_cast<std::size_t>(k)] = multiply(lnPower, FACTORIAL_RECIPROCALS[static_cast<std::size_t>(k)]);
        lnPower = multiply(lnPower, LN2);
    }
    return makePolynomial<EXP_LEADING, EXP_TRAILING>(d);
}
constexpr FixedPolynomial<EXP_LEADING, EXP_TRAILING> EXP_POLYNOMIAL = makeExpPolynomial();

// 2^a − 1 of a = significand · 2^(exponent − 63), exponent ≤ −1. Relative error below 2^-100:
// for |a| < 2^-9 that of D (2^-108) and one product; otherwise |2^a − 1| ≥ 2^-9.6 and the sum
// in Q124 is within 2^-121 (the table, truncations and products) plus D's error as it enters
// 2^k · T_j · r·D (2^-108 · 2 · 2^-8): below 2^-105 relative.
Wide fastExp2MinusOneOf(bool negative, std::uint64_t significand, int exponent) {
    if (exponent <= -10) {
        const UInt128 D = evaluate(EXP_POLYNOMIAL, toQ128(negative, significand, exponent));
        return multiply(wideFromFixed(negative, significand, exponent - 63), wideFromFixed(false, D, -126));
    }
    const UInt128 magnitude = UInt128{significand} << (63 + exponent); // a in Q126, exactly
    const UInt128 a = negative ? negatedFixed(magnitude) : magnitude;
    const int n = static_cast<int>(static_cast<std::int64_t>(lowHalf(shiftRightSigned(a + (UInt128{1} << 118), 119))));
    const UInt128 r = a - (UInt128(n) << 119); // Q126, |r| ≤ 2^-8
    const int k = n >> 7;
    const int j = n & (EXP_STEPS - 1);
    const UInt128 rD = multiplyHighSigned(r << 4, evaluate(EXP_POLYNOMIAL, r << 2)); // Q130 · Q126 → Q128
    const UInt128 scaled = EXP_TABLE[static_cast<std::size_t>(j)] >> (2 - k);        // 2^k · T_j in Q124
    const UInt128 sum = scaled + multiplyHighSigned(scaled, rD) - (UInt128{1} << 124);
    const bool sumNegative = isNegativeFixed(sum);
    return wideFromFixed(sumNegative, sumNegative ? negatedFixed(sum) : sum, -124);
}

} // namespace

std::optional<Extended> fastLog2Product(Extended y, Extended x) {
    if (!isNormal(y) || !isNormal(x) || x.signBit())
        return std::nullopt;
    const auto logarithm = fastLog2(x.significand(), x.biasedExponent() - Extended::EXPONENT_BIAS);
    if (!logarithm)
        return std::nullopt;
    return roundedIfClear(multiply(wideFromOperand(decode(y)), *logarithm));
}

std::optional<Extended> fastLog2OnePlusProduct(Extended y, Extended u) {
    // |u| < 2^-9: z = u itself.
    const int exponent = u.biasedExponent() - Extended::EXPONENT_BIAS;
    if (!isNormal(y) || !isNormal(u) || exponent > -10)
        return std::nullopt;
    const UInt128 z = toQ128(u.signBit(), u.significand(), exponent);
    const Wide logarithm = log2OnePlusSmall(u.signBit(), u.significand(), exponent - 63, z);
    return roundedIfClear(multiply(wideFromOperand(decode(y)), logarithm));
}

std::optional<Extended> fastExp2MinusOne(Extended a) {
    const int exponent = a.biasedExponent() - Extended::EXPONENT_BIAS;
    if (!isNormal(a) || exponent >= 0)
        return std::nullopt;
    return roundedIfClear(fastExp2MinusOneOf(a.signBit(), a.significand(), exponent));
}

} // namespace penman::soft::internal

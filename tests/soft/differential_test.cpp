// The software Extended against the x87 unit, operation by operation, over many random
// operands. Each operation runs twice on each side: with every operation checked (the
// fault code it throws, if any) and unchecked (its masked result and the code of the
// flags it leaves). +, −, ×, / and the exact operations must agree in every bit; the
// three elementary operations must agree in their faults and within one unit in the last
// place, and how often they differ at all is printed.
//
// PENMAN_DIFFERENTIAL_COUNT sets the number of operand pairs per operation (default
// 200000); PENMAN_DIFFERENTIAL_SEED the seed of the generator.
#include "operand_generator.h"
#include "soft/software_extended.h"
#include "x87/extended_x87.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using soft_differential::Bits;
using soft_differential::OperandGenerator;

__extension__ typedef unsigned __int128 UInt128;

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return (text && *text) ? std::strtoull(text, nullptr, 0) : fallback;
}
const std::uint64_t PAIRS = environmentNumber("PENMAN_DIFFERENTIAL_COUNT", 200000);
const std::uint64_t SEED = environmentNumber("PENMAN_DIFFERENTIAL_SEED", 20260101);

// The two implementations, side by side.
struct X87 {
    using Extended = penman::Extended;
    using Checking = penman::CheckingEachOperation;
    static void clear() { penman::clearEvents(); }
    static std::optional<penman::FaultCode> pending() { return penman::signalledFault(); }
};
struct Soft {
    using Extended = penman::soft::Extended;
    using Checking = penman::soft::CheckingEachOperation;
    static void clear() { penman::soft::clearEvents(); }
    static std::optional<penman::FaultCode> pending() { return penman::soft::signalledFault(); }
};

template <class Side> typename Side::Extended make(const Bits& b) {
    return Side::Extended::fromParts(b.negative, b.biasedExponent, b.significand);
}

// Every result as 80 bits: Extended values as themselves, the others in the low word.
struct Value {
    std::uint16_t high = 0;
    std::uint64_t low = 0;
    bool operator==(const Value&) const = default;
};
template <class E>
requires requires(E e) { e.significand(); }
Value valueOf(E e) { return {e.signAndExponent(), e.significand()}; }
inline Value valueOf(std::int64_t v) { return {0, static_cast<std::uint64_t>(v)}; }
inline Value valueOf(std::int32_t v) { return {0, static_cast<std::uint32_t>(v)}; }
inline Value valueOf(penman::Single s) { return {0, s.bits()}; }
template <class O>
requires std::is_enum_v<O> Value valueOf(O o) { return {0, static_cast<std::uint64_t>(o)}; }

// What one operation did: the fault thrown when checked; unchecked, its result or what it
// threw, and the code of the flags it left.
struct Outcome {
    std::optional<penman::FaultCode> checkedFault;
    Value value;
    std::string uncheckedThrow;
    std::optional<penman::FaultCode> flags;
    bool operator==(const Outcome&) const = default;
};

template <class Side, class Operation> Outcome run(Operation&& operation) {
    Outcome outcome;
    try {
        const typename Side::Checking checking;
        (void)operation();
    } catch (const penman::ArithmeticFault& fault) {
        outcome.checkedFault = fault.code;
    }
    Side::clear();
    try {
        outcome.value = valueOf(operation());
    } catch (const penman::ArithmeticFault& fault) {
        outcome.uncheckedThrow = "ArithmeticFault " + std::to_string(fault.code);
    } catch (const penman::FindFirstFault&) {
        outcome.uncheckedThrow = "FindFirstFault";
    }
    outcome.flags = Side::pending();
    Side::clear();
    return outcome;
}

// The distance in units in the last place of two finite Extended values of one sign
// (consecutive encodings are consecutive values, denormals included).
std::optional<UInt128> ulpDistance(const Value& a, const Value& b) {
    auto finite = [](const Value& v) { return (v.high & 0x7FFF) != 0x7FFF; };
    if (!finite(a) || !finite(b) || (a.high & 0x8000) != (b.high & 0x8000))
        return std::nullopt;
    auto key = [](const Value& v) {
        const unsigned exponent = v.high & 0x7FFF;
        return (UInt128{exponent} << 63) + v.low - (exponent != 0 ? (UInt128{1} << 63) : 0);
    };
    const UInt128 p = key(a), q = key(b);
    return p > q ? p - q : q - p;
}

std::string hex(const Bits& b) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%04X:%016llX", b.negative ? '-' : '+', b.biasedExponent,
                  static_cast<unsigned long long>(b.significand));
    return text;
}
std::string describe(const Outcome& o) {
    char text[160];
    std::snprintf(text, sizeof text, "checked %d, value %04X:%016llX %s, flags %d",
                  o.checkedFault ? o.checkedFault.value() : 0, o.value.high,
                  static_cast<unsigned long long>(o.value.low), o.uncheckedThrow.c_str(),
                  o.flags ? o.flags.value() : 0);
    return text;
}

// One draw: the operands and, for scaleByPowerOfTwo, the power of two.
struct Pair {
    Bits first, second;
    int scale = 0;
};

constexpr int MISMATCHES_SHOWN = 8;

// How closely the two sides must agree: +, -, *, / and the exact operations in every bit;
// the elementary operations in their faults and flags, with values within one unit in the
// last place.
enum class Agreement { Exact, WithinOneUlp };

// Whether two outcomes that differ agree within one unit in the last place of the value.
bool withinOneUlp(const Outcome& hardware, const Outcome& software) {
    Outcome softwareWithHardwareValue = software;
    softwareWithHardwareValue.value = hardware.value;
    const auto distance = ulpDistance(hardware.value, software.value);
    return softwareWithHardwareValue == hardware && distance && *distance <= 1;
}

// Compares one operation over PAIRS operand pairs, drawn by `draw`; for an elementary
// operation the pairs whose values differ by one unit are counted.
template <class Draw, class Operation>
void compareSides(const char* name, Agreement agreement, Draw&& draw, Operation&& operation) {
    OperandGenerator generator(SEED);
    int mismatches = 0;
    std::uint64_t differByOneUlp = 0;
    for (std::uint64_t i = 0; i < PAIRS; ++i) {
        const Pair pair = draw(generator);
        const Bits a = pair.first, b = pair.second;
        const int scale = pair.scale;
        const Outcome hardware = run<X87>([&] { return operation(make<X87>(a), make<X87>(b), scale); });
        const Outcome software = run<Soft>([&] { return operation(make<Soft>(a), make<Soft>(b), scale); });
        if (hardware == software)
            continue;
        if (agreement == Agreement::WithinOneUlp && withinOneUlp(hardware, software)) {
            ++differByOneUlp;
            continue;
        }
        if (++mismatches <= MISMATCHES_SHOWN)
            ADD_FAILURE() << name << "(" << hex(a) << ", " << hex(b) << "): x87 " << describe(hardware) << "; soft "
                          << describe(software);
    }
    const auto pairs = static_cast<unsigned long long>(PAIRS);
    if (agreement == Agreement::Exact) {
        EXPECT_EQ(mismatches, 0) << name << ": " << mismatches << " of " << PAIRS << " differ";
        std::printf("%-20s %llu pairs, %d differ\n", name, pairs, mismatches);
    } else {
        EXPECT_EQ(mismatches, 0) << name << ": " << mismatches << " of " << PAIRS << " beyond one ulp or other faults";
        std::printf("%-20s %llu pairs, %llu differ by one ulp, %d beyond\n", name, pairs,
                    static_cast<unsigned long long>(differByOneUlp), mismatches);
    }
}

template <class Draw, class Operation> void compareExactly(const char* name, Draw&& draw, Operation&& operation) {
    compareSides(name, Agreement::Exact, draw, operation);
}
template <class Draw, class Operation> void compareWithinOneUlp(const char* name, Draw&& draw, Operation&& operation) {
    compareSides(name, Agreement::WithinOneUlp, draw, operation);
}

// The draws: the operands (in this order from the generator) and the power of two.
auto anyPair = [](OperandGenerator& g) {
    const Bits a = g.any();
    return Pair{a, g.partner(a)};
};
auto anyOne = [](OperandGenerator& g) { return Pair{g.any(), Bits{}, 0}; };
auto anyAndScale = [](OperandGenerator& g) { return Pair{g.any(), Bits{}, g.anyScale()}; };
auto anyAndPositiveNearOne = [](OperandGenerator& g) { return Pair{g.any(), g.positiveNearOne()}; };
auto anyAndBelowLog1pBound = [](OperandGenerator& g) { return Pair{g.any(), g.belowLog1pBound()}; };
auto withinOne = [](OperandGenerator& g) { return Pair{g.withinOne(), Bits{}}; };

TEST(SoftAgainstX87, Addition) {
    compareExactly("a + b", anyPair, [](auto a, auto b, int) { return a + b; });
}
TEST(SoftAgainstX87, Subtraction) {
    compareExactly("a - b", anyPair, [](auto a, auto b, int) { return a - b; });
}
TEST(SoftAgainstX87, Multiplication) {
    compareExactly("a * b", anyPair, [](auto a, auto b, int) { return a * b; });
}
TEST(SoftAgainstX87, Division) {
    compareExactly("a / b", anyPair, [](auto a, auto b, int) { return a / b; });
}

TEST(SoftAgainstX87, ComparisonAndIntegerOperations) {
    compareExactly("compare", anyPair, [](auto a, auto b, int) { return compare(a, b); });
    compareExactly("roundToInteger", anyOne, [](auto a, auto, int) { return roundToInteger(a); });
    compareExactly("toInt64", anyOne, [](auto a, auto, int) { return toInt64(a); });
    compareExactly("toInt32", anyOne, [](auto a, auto, int) { return toInt32(a); });
}

TEST(SoftAgainstX87, ScaleAndStore) {
    compareExactly("scaleByPowerOfTwo", anyAndScale, [](auto a, auto, int m) { return scaleByPowerOfTwo(a, m); });
    compareExactly("storeSingle", anyOne, [](auto a, auto, int) { return storeSingle(a); });
}

TEST(SoftAgainstX87, Log2Product) {
    compareWithinOneUlp("log2Product", anyAndPositiveNearOne, [](auto y, auto x, int) { return log2Product(y, x); });
    compareWithinOneUlp("log2Product any x", anyPair, [](auto y, auto x, int) { return log2Product(y, x); });
}
TEST(SoftAgainstX87, Log2OnePlusProduct) {
    compareWithinOneUlp("log2OnePlusProduct", anyAndBelowLog1pBound,
                        [](auto y, auto u, int) { return log2OnePlusProduct(y, u); });
}
TEST(SoftAgainstX87, Exp2MinusOne) {
    compareWithinOneUlp("exp2MinusOne", withinOne, [](auto a, auto, int) { return exp2MinusOne(a); });
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    penman::setArithmeticMode();
    return RUN_ALL_TESTS();
}

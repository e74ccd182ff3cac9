// The fast paths of the elementary operations against their reference, the series in Wide:
// wherever a fast path gives a result it is the reference's, bit for bit, and it signals
// nothing; the operations themselves (fast path, else reference) give the reference's
// result and events for every operand; and on the operands that power passes, the fast
// path declines only rarely (else the speed would silently be lost).
//
// PENMAN_DIFFERENTIAL_COUNT sets the number of draws per operation (default 200000),
// PENMAN_DIFFERENTIAL_SEED the seed, as for the differential test.
#include "operand_generator.h"
#include "soft/soft_internal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using penman::soft::Extended;
using soft_differential::Bits;
using soft_differential::OperandGenerator;
namespace internal = penman::soft::internal;

#if defined(PENMAN_SOFT_UINT128_HALVES)
static_assert(std::is_same_v<internal::UInt128, internal::UInt128Halves>, "this build tests the two-halves path");
#endif

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return (text && *text) ? std::strtoull(text, nullptr, 0) : fallback;
}
const std::uint64_t DRAWS = environmentNumber("PENMAN_DIFFERENTIAL_COUNT", 200000);
const std::uint64_t SEED = environmentNumber("PENMAN_DIFFERENTIAL_SEED", 20260101);

Extended make(const Bits& b) { return Extended::fromParts(b.negative, b.biasedExponent, b.significand); }

std::string hex(Extended e) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", e.signAndExponent(),
                  static_cast<unsigned long long>(e.significand()));
    return text;
}

// A result and the events it left, unchecked.
struct Outcome {
    Extended value;
    std::optional<penman::FaultCode> flags;
    bool operator==(const Outcome& o) const {
        return value.signAndExponent() == o.value.signAndExponent() && value.significand() == o.value.significand() &&
               flags == o.flags;
    }
};
template <class Operation> Outcome run(Operation&& operation) {
    penman::soft::clearEvents();
    const Extended value = operation();
    Outcome outcome{value, penman::soft::signalledFault()};
    penman::soft::clearEvents();
    return outcome;
}

// One elementary operation three ways: as called, its fast path alone, its reference.
struct Operation {
    const char* name;
    std::function<Extended(Extended, Extended)> called;
    std::function<std::optional<Extended>(Extended, Extended)> fast;
    std::function<Extended(Extended, Extended)> reference;
};
const std::vector<Operation> OPERATIONS = {
    {"log2Product", [](Extended y, Extended x) { return log2Product(y, x); },
     [](Extended y, Extended x) { return internal::fastLog2Product(y, x); },
     [](Extended y, Extended x) { return internal::referenceLog2Product(y, x); }},
    {"log2OnePlusProduct", [](Extended y, Extended u) { return log2OnePlusProduct(y, u); },
     [](Extended y, Extended u) { return internal::fastLog2OnePlusProduct(y, u); },
     [](Extended y, Extended u) { return internal::referenceLog2OnePlusProduct(y, u); }},
    {"exp2MinusOne", [](Extended a, Extended) { return exp2MinusOne(a); },
     [](Extended a, Extended) { return internal::fastExp2MinusOne(a); },
     [](Extended a, Extended) { return internal::referenceExp2MinusOne(a); }},
};

struct Counts {
    std::uint64_t draws = 0, declined = 0;
    int mismatches = 0;
};

// Compares one operand pair; counts what the fast path did.
void check(const Operation& op, Extended first, Extended second, Counts& counts) {
    ++counts.draws;
    const Outcome reference = run([&] { return op.reference(first, second); });
    const Outcome called = run([&] { return op.called(first, second); });
    std::optional<Extended> fast;
    const Outcome fastOutcome = run([&] {
        fast = op.fast(first, second);
        return fast.value_or(Extended());
    });
    if (!fast)
        ++counts.declined;
    const bool fastAgrees = !fast || (fastOutcome == reference);
    if ((called == reference && fastAgrees) || ++counts.mismatches > 8)
        return;
    ADD_FAILURE() << op.name << "(" << hex(first) << ", " << hex(second) << "): reference " << hex(reference.value)
                  << " flags " << reference.flags.value_or(penman::FaultCode{}) << ", called " << hex(called.value)
                  << " flags " << called.flags.value_or(penman::FaultCode{}) << ", fast "
                  << (fast ? hex(*fast) : std::string("declined"));
}

// Operands as power passes them: a normal y (often ln 2, the factor of power's logarithm
// step), x positive with any significand and an exponent within ±64, u and a in the ranges
// of power's two steps.
class PowerOperands {
public:
    explicit PowerOperands(std::uint64_t seed) : random_(seed) {}
    Extended y() {
        if (random_() % 2 == 0)
            return Extended::fromParts(false, 16382, 0xB17217F7D1CF79ACu); // ln 2
        return normal(random_() % 2 == 0, 16383 - 64 + static_cast<int>(random_() % 129));
    }
    Extended x() { return normal(false, 16383 - 64 + static_cast<int>(random_() % 129)); }
    Extended u() { return normal(random_() % 2 == 0, 16383 - 70 + static_cast<int>(random_() % 61)); } // |u| < 2^-9
    Extended a() { return normal(random_() % 4 == 0, 16383 - 70 + static_cast<int>(random_() % 70)); } // |a| < 1

private:
    Extended normal(bool negative, int biasedExponent) {
        return Extended::fromParts(negative, static_cast<std::uint16_t>(biasedExponent),
                                   0x8000000000000000u | random_());
    }
    std::mt19937_64 random_;
};

TEST(ElementaryFastPath, AgreesWithTheReferenceOnAnyOperands) {
    OperandGenerator generator(SEED);
    for (const Operation& op : OPERATIONS) {
        Counts counts;
        for (std::uint64_t i = 0; i < DRAWS; ++i) {
            const Bits first = generator.any();
            Bits second = generator.partner(first);
            if (i % 2 == 0) // weighted towards each operation's own range
                second =
                    op.name == std::string("log2Product") ? generator.positiveNearOne() : generator.belowLog1pBound();
            if (op.name == std::string("exp2MinusOne"))
                check(op, make(i % 2 == 0 ? generator.withinOne() : first), Extended(), counts);
            else
                check(op, make(first), make(second), counts);
        }
        EXPECT_EQ(counts.mismatches, 0) << op.name;
        std::printf("%-20s %llu draws, fast path declined %llu\n", op.name,
                    static_cast<unsigned long long>(counts.draws), static_cast<unsigned long long>(counts.declined));
    }
}

TEST(ElementaryFastPath, TakesNearlyEveryOperandOfPower) {
    PowerOperands operands(SEED);
    const Operation &log2 = OPERATIONS[0], &log2OnePlus = OPERATIONS[1], &exp2 = OPERATIONS[2];
    for (const Operation* op : {&log2, &log2OnePlus, &exp2}) {
        Counts counts;
        for (std::uint64_t i = 0; i < DRAWS; ++i) {
            if (op == &log2)
                check(*op, operands.y(), operands.x(), counts);
            else if (op == &log2OnePlus)
                check(*op, operands.y(), operands.u(), counts);
            else
                check(*op, operands.a(), Extended(), counts);
        }
        EXPECT_EQ(counts.mismatches, 0) << op->name;
        // Only a result within 2^-92 of a rounding boundary is declined here: about 2^-27.
        EXPECT_LE(counts.declined * 1000, counts.draws) << op->name << " declined " << counts.declined;
        std::printf("%-20s %llu power operands, fast path declined %llu\n", op->name,
                    static_cast<unsigned long long>(counts.draws), static_cast<unsigned long long>(counts.declined));
    }
}

// The edges of the fast paths' own ranges: x at 1, next to it and at powers of two (exact
// logarithms, whose products can be exact or lie on a rounding boundary), the ends of the
// first and last table intervals, u and a at the limits of the short polynomial, a at the
// table points j/128 and next to ±1, and results that fall below the normal range.
TEST(ElementaryFastPath, AgreesWithTheReferenceAtTheEdgesOfItsRanges) {
    auto value = [](bool negative, int exponent, std::uint64_t significand) {
        return Extended::fromParts(negative, static_cast<std::uint16_t>(16383 + exponent), significand);
    };
    const Extended ln2 = value(false, -1, 0xB17217F7D1CF79ACu);
    const Extended three = value(false, 1, 0xC000000000000000u);
    const Extended tiny = value(false, -16350, 0x8000000000000000u);
    const Extended oddY = value(true, 5, 0x8000000000000001u);
    const std::vector<Extended> ys = {ln2, three, tiny, oddY, value(false, 0, 0x8000000000000000u)};
    std::vector<Extended> xs;
    for (int exponent : {-16382, -64, -1, 0, 1, 63, 16383})
        for (std::uint64_t significand :
             {0x8000000000000000u, 0x8000000000000001u, 0x803FFFFFFFFFFFFFu, 0x8040000000000000u, 0xFFBFFFFFFFFFFFFFu,
              0xFFC0000000000000u, 0xFFFFFFFFFFFFFFFFu})
            xs.push_back(value(false, exponent, significand));
    std::vector<Extended> us, as;
    for (bool negative : {false, true}) {
        for (int exponent : {-16382, -200, -65, -64, -63, -11, -10, -9})
            for (std::uint64_t significand : {0x8000000000000000u, 0xFFFFFFFFFFFFFFFFu, 0xB504F333F9DE6484u}) {
                us.push_back(value(negative, exponent, significand));
                as.push_back(value(negative, exponent, significand));
            }
        const Extended step = value(false, -70, 0x8000000000000000u);
        for (int j = 1; j < 128; ++j) // ±j/128 and a step or two above
            for (std::int64_t offset : {0, 1, 2}) {
                const Extended magnitude =
                    Extended::fromInteger(j) / Extended::fromInteger(128) + step * Extended::fromInteger(offset);
                as.push_back(negative ? -magnitude : magnitude);
            }
        as.push_back(value(negative, -1, 0xFFFFFFFFFFFFFFFFu)); // next to ±1
        as.push_back(value(negative, -1, 0xFF00000000000000u)); // where n reaches ±128
    }
    Counts counts;
    for (Extended y : ys) {
        for (Extended x : xs)
            check(OPERATIONS[0], y, x, counts);
        for (Extended u : us)
            check(OPERATIONS[1], y, u, counts);
    }
    for (Extended a : as)
        check(OPERATIONS[2], a, Extended(), counts);
    EXPECT_EQ(counts.mismatches, 0);

    // (2^63 + 1) · log2 8 = 3 · 2^63 + 3 lies exactly halfway between two Extended values: the
    // fast path leaves it to the reference, which rounds it to even.
    const Extended oddSignificand = value(false, 63, 0x8000000000000001u);
    EXPECT_FALSE(internal::fastLog2Product(oddSignificand, value(false, 3, 0x8000000000000000u)));
    EXPECT_EQ(hex(log2Product(oddSignificand, value(false, 3, 0x8000000000000000u))), "403F:C000000000000002");
}

} // namespace

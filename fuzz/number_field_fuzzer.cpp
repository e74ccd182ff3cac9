// readNumberField over arbitrary lines: it never crashes, always consumes a prefix of the
// line from its read position, ends where a plain second reading of the syntax ends, and
// gives that reading's value: exactly the correctly rounded decimal while the power of ten
// is exact (|scale| ≤ 27, a single rounding), within a few units of the last place beyond.
// A line that is a plain decimal (with a point or a decimal comma) must give the table's
// shortcut's Single, where the shortcut decides one, that the store of its value gives.
#include "console.h"
#include "plain_decimal.h"
#include "reference_number_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using penman::Extended;
using penman::fuzz::ReferenceField;

[[noreturn]] void fail(const char* what, std::string_view line, const ReferenceField& reference, long double got,
                       long double expected) {
    std::fprintf(stderr, "%s\n  line (%zu bytes): \"", what, line.size());
    for (const char c : line)
        std::fprintf(stderr, (c >= 32 && c < 127) ? "%c" : "\\x%02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\"\n  reference: digits %s scale %d end %zu\n  got %.21Lg expected %.21Lg\n",
                 reference.digits.c_str(), reference.scale, reference.end, got, expected);
    std::abort();
}

void checkValue(std::string_view line, const ReferenceField& reference, Extended value) {
    const long double got = value.native();
    const long double sign = reference.negative ? -1.0L : 1.0L;
    switch (reference.kind) {
    case ReferenceField::Kind::Zero:
        if (got != 0.0L || std::signbit(got) != reference.negative)
            fail("not the zero of the reading", line, reference, got, 0.0L);
        return;
    case ReferenceField::Kind::Largest:
        if (got != sign * 0x1p127L)
            fail("not 2^127", line, reference, got, sign * 0x1p127L);
        return;
    case ReferenceField::Kind::Radix:
        if (got != static_cast<long double>(reference.radixValue))
            fail("not the radix value", line, reference, got, reference.radixValue);
        return;
    case ReferenceField::Kind::Decimal:
        break;
    }
    // strtold reads a decimal correctly rounded to the 64-bit significand.
    const std::string decimal = reference.digits + "e" + std::to_string(reference.scale);
    const long double expected = sign * std::strtold(decimal.c_str(), nullptr);
    if (reference.scale >= -27 && reference.scale <= 27) {
        // M and 10^|scale| are exact, so the one multiplication or division rounds once.
        if (got != expected)
            fail("not the correctly rounded decimal", line, reference, got, expected);
        return;
    }
    // Beyond 10^27 the power is a product of rounded constants: a few roundings of 2^-64 each.
    const long double tolerance = std::fmax(std::fabs(expected) * 0x1p-59L, 0x1p-16440L);
    if (!(std::fabs(got - expected) <= tolerance))
        fail("too far from the decimal", line, reference, got, expected);
}

// The Single that the plain decimal's shortcut finds in double precision against the store
// of the Extended value.
template <char POINT> void checkPlainDecimalSingle(std::string_view line) {
    if (line.empty())
        return;
    const std::optional<penman::PlainDecimal> plain = penman::parsePlainDecimal<POINT>(line);
    float single = 0;
    if (!plain || !penman::plainDecimalSingle(*plain, single))
        return;
    const Extended value = penman::plainDecimalValue(*plain);
    const float stored = penman::storeSingle(value).toFloat();
    if (std::memcmp(&single, &stored, sizeof single) != 0)
        fail("the plain decimal's Single is not the store of its value", line, ReferenceField{},
             static_cast<long double>(single), static_cast<long double>(stored));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    penman::setArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    checkPlainDecimalSingle<'.'>(line);
    checkPlainDecimalSingle<','>(line);
    // Every field of the line in turn, as repeated reads would take them.
    std::size_t position = 0;
    for (int field = 0; field < 4; ++field) {
        const std::size_t start = position;
        const ReferenceField reference = penman::fuzz::readReferenceField(line, start);
        penman::clearEvents();
        const Extended value = penman::readNumberField(line, position);
        if (penman::signalledFault())
            fail("an arithmetic event while reading", line, reference, value.native(), 0.0L);
        if (position < start || position > line.size())
            fail("the read position left the line", line, reference, static_cast<long double>(position), start);
        if (position != reference.end)
            fail("ends elsewhere than the reading", line, reference, static_cast<long double>(position),
                 static_cast<long double>(reference.end));
        checkValue(std::string_view(line).substr(start), reference, value);
        if (position == start)
            break;
    }
    return 0;
}

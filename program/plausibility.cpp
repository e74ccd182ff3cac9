#include "plausibility.h"

#include "count_text.h"

#include <algorithm>
#include <utility>

namespace penman {

namespace {

// Each slip's test of the stored values and its hint, behind "<column> " and before " on
// 3 rows with results: ".
struct SlipFacts {
    std::size_t observation; // in the order asked
    bool (*test)(float value);
    std::string_view what;
    std::string_view hint;
};

// Kelvin: no surface station reads an air temperature of 150 degC.
bool kelvin(float value) { return value >= 150.0f; }
bool negative(float value) { return value < 0.0f; }

// In the order of UnitSlip.
constexpr std::array<SlipFacts, UNIT_SLIP_COUNT> SLIPS = {{
    {4, [](float value) { return value >= 0.0f && value < 300.0f; }, "below 300 mb",
     "kPa? p is in mb (hPa); 1 kPa is 10 mb"},
    {3, [](float value) { return value >= 0.0f && value < 10.0f; }, "below 10 km/d",
     "m/s? vp is the wind run in km/d; 1 m/s is 86.4 km/d"},
    {0, [](float value) { return value > 45.0f; }, "above 45 MJ/(m2*d)",
     "W/m2 or kJ/(m2*d)? Qs is in MJ/(m2*d); 1 W/m2 is 0.0864 MJ/(m2*d)"},
    {1, kelvin, "150 degC or above", "K? temperatures are in degC; 0 degC is 273.15 K"},
    {2, kelvin, "150 degC or above", "K? temperatures are in degC; 0 degC is 273.15 K"},
    {0, negative, "below 0", "insolation is never negative: a missing-value code or a slip of sign?"},
    {3, negative, "below 0", "a wind run is never negative: a missing-value code or a slip of sign?"},
    {4, negative, "below 0", "pressure is never negative: a missing-value code or a slip of sign?"},
}};

} // namespace

SuspectValues::SuspectValues(const ProgramDescription& program, bool decimalComma, std::string_view naAdvice)
    : programName_(program.name), naAdvice_(naAdvice), codes_(usualCodes(decimalComma)) {
    for (std::size_t k = 0; k < SUSPECT_OBSERVATIONS; ++k)
        names_[k] = program.observations[k].column;
    for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code)
        codeSingles_[code] = storeSingle(codes_.values[code]).toFloat();
    largestCode_ = *std::max_element(codeSingles_.begin(), codeSingles_.end());
}

void SuspectValues::countCode(int k, Extended value) {
    for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code)
        if (sameValue(value, codes_.values[code]))
            ++codeCells_[static_cast<std::size_t>(k)][code];
}

bool SuspectValues::isCodeSingle(float value) const {
    return value <= largestCode_ && std::find(codeSingles_.begin(), codeSingles_.end(), value) != codeSingles_.end();
}

void SuspectValues::storedValue(int k, Single value) {
    if (value.toFloat() > largestCode_) // most values: no code can match
        return;
    for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code)
        if (value.toFloat() == codeSingles_[code])
            ++codeCells_[static_cast<std::size_t>(k)][code];
}

void SuspectValues::resultRow(const Observations& stored) {
    ++resultRows_;
    const std::array<float, SUSPECT_OBSERVATIONS> values = {
        stored.Qs.toFloat(), stored.Ta.toFloat(), stored.humidity.toFloat(), stored.vp.toFloat(), stored.p.toFloat()};
    const auto count = [&](std::size_t slip, bool test, float value) {
        // A usual code has a hint of its own.
        if (test && std::find(codeSingles_.begin(), codeSingles_.end(), value) == codeSingles_.end()) [[unlikely]]
            ++slipRows_[slip];
    };
    // Each slip by its index known when compiled, so that its test is inlined (a call
    // through the table for each slip of each row costs more than the tests themselves).
    [&]<std::size_t... SLIP>(std::index_sequence<SLIP...>) {
        (count(SLIP, SLIPS[SLIP].test(values[SLIPS[SLIP].observation]), values[SLIPS[SLIP].observation]), ...);
    }
    (std::make_index_sequence<UNIT_SLIP_COUNT>{});
}

void SuspectValues::add(const SuspectValues& other) {
    resultRows_ += other.resultRows_;
    for (std::size_t slip = 0; slip < UNIT_SLIP_COUNT; ++slip)
        slipRows_[slip] += other.slipRows_[slip];
    for (std::size_t k = 0; k < SUSPECT_OBSERVATIONS; ++k)
        for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code)
            codeCells_[k][code] += other.codeCells_[k][code];
}

std::string SuspectValues::hints() const {
    const std::string name = programName_ + ": ";
    std::string lines;
    for (std::size_t k = 0; k < SUSPECT_OBSERVATIONS; ++k) {
        for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code) {
            const std::uint64_t count = codeCells_[k][code];
            if (count > 0)
                lines += name + std::string(names_[k]) + " is " + codes_.texts[code] + " on " + rowCount(count) +
                         ", computed as a value: a missing-value code? try " + naAdvice_ + codes_.texts[code] + "\n";
        }
    }
    for (std::size_t slip = 0; slip < UNIT_SLIP_COUNT; ++slip) {
        const std::uint64_t count = slipRows_[slip];
        const SlipFacts& facts = SLIPS[slip];
        // The wind run in m/s only when most rows say so: calm days are slow.
        const bool mostRows = static_cast<UnitSlip>(slip) == UnitSlip::WindInMetresPerSecond;
        if (count == 0 || (mostRows && count * 2 <= resultRows_))
            continue;
        lines += name + std::string(names_[facts.observation]) + " " + std::string(facts.what) + " on " +
                 rowCount(count) + (mostRows ? " of " + std::to_string(resultRows_) : std::string()) +
                 " with results: " + std::string(facts.hint) + "\n";
    }
    return lines;
}

} // namespace penman

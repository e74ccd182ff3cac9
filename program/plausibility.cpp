/*
 * Keeps two kinds of tallies while a table is worked through and turns them into hint lines at the
 * end. Cells equal to a usual missing-value code are tallied by column and code, rows with results
 * by unit slip; plainBlock tallies a whole block at once when no value in it can be a code. Each
 * part of a table may have its own object, joined with add before hints is called, since the wind
 * hint depends on its share of all rows with results.
 */
#include "plausibility.h"

#include "count_text.h"
#include "plain_store.h"

#include <algorithm>
#include <limits>

namespace penman {

namespace {

// Each slip: the stored values it counts, those in the range from `low` (itself included
// unless `lowOpen`) to below `high`, and its hint, behind "<column> " and before " on 3
// rows with results: ".
struct SlipFacts {
    std::size_t observation; // in the order asked
    float low;
    // Set for Qs alone: a stored Qs of exactly 45 is not counted, whereas a Ta of exactly 150 is.
    bool lowOpen;
    float high;
    std::string_view what;
    std::string_view hint;

    bool counts(float value) const { return fastpath::withinRange(value, low, lowOpen, high); }
    // Whether some value from `least` to `most` (both included) is counted.
    bool countsSomeOf(float least, float most) const { return (lowOpen ? most > low : most >= low) && least < high; }
};

constexpr float INFINITE = std::numeric_limits<float>::infinity();
// Kelvin: no surface station reads an air temperature of 150 degC.
constexpr float KELVIN_FROM = 150.0f;

// In the order of UnitSlip.
constexpr std::array<SlipFacts, UNIT_SLIP_COUNT> SLIPS = {{
    {4, 0.0f, false, 300.0f, "below 300 mb", "kPa? p is in mb (hPa); 1 kPa is 10 mb"},
    {3, 0.0f, false, 10.0f, "below 10 km/d", "m/s? vp is the wind run in km/d; 1 m/s is 86.4 km/d"},
    {0, 45.0f, true, INFINITE, "above 45 MJ/(m2*d)",
     "W/m2 or kJ/(m2*d)? Qs is in MJ/(m2*d); 1 W/m2 is 0.0864 MJ/(m2*d)"},
    {1, KELVIN_FROM, false, INFINITE, "150 degC or above", "K? temperatures are in degC; 0 degC is 273.15 K"},
    {2, KELVIN_FROM, false, INFINITE, "150 degC or above", "K? temperatures are in degC; 0 degC is 273.15 K"},
    {0, -INFINITE, false, 0.0f, "below 0", "insolation is never negative: a missing-value code or a slip of sign?"},
    {3, -INFINITE, false, 0.0f, "below 0", "a wind run is never negative: a missing-value code or a slip of sign?"},
    {4, -INFINITE, false, 0.0f, "below 0", "pressure is never negative: a missing-value code or a slip of sign?"},
}};

// The array must keep the order asked, because SLIPS numbers the observations by it and names_ is
// indexed the same way.
float observationValue(const Observations& stored, std::size_t observation) {
    const Single values[] = {stored.Qs, stored.Ta, stored.humidity, stored.vp, stored.p};
    return values[observation].toFloat();
}

} // namespace

SuspectValues::SuspectValues(const ProgramDescription& program, bool decimalComma, std::string_view naAdvice)
    : programName_(program.name), naAdvice_(naAdvice), codes_(usualCodes(decimalComma)) {
    for (std::size_t k = 0; k < SUSPECT_OBSERVATIONS; ++k)
        names_[k] = program.observations[k].column;
    // The codes are rounded to Single here because isCodeSingle, storedValue and resultRow compare
    // them with stored values by exact equality.
    for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code)
        codeSingles_[code] = storeSingle(codes_.values[code]).toFloat();
    largestCode_ = *std::max_element(codeSingles_.begin(), codeSingles_.end());
}

// Compares the value as read, before any rounding, so a cell that merely rounds to a code's Single
// is not counted here; storedValue has only the Single and does count it.
void SuspectValues::countCode(int k, Extended value) {
    for (std::size_t code = 0; code < USUAL_CODE_COUNT; ++code)
        if (sameValue(value, codes_.values[code]))
            ++codeCells_[static_cast<std::size_t>(k)][code];
}

// The test against the largest code comes first, so an ordinary value is turned away without a
// search; a NaN fails it too.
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
    // One row can count under several slips, as each looks at one column: a p of 101.3 with a vp
    // of 3 raises both the pressure and the wind count.
    for (std::size_t slip = 0; slip < UNIT_SLIP_COUNT; ++slip) {
        const float value = observationValue(stored, SLIPS[slip].observation);
        // A usual code has a hint of its own.
        if (SLIPS[slip].counts(value) &&
            std::find(codeSingles_.begin(), codeSingles_.end(), value) == codeSingles_.end())
            ++slipRows_[slip];
    }
}

bool SuspectValues::plainBlock(const std::array<const float*, SUSPECT_OBSERVATIONS>& singles,
                               const std::array<float, SUSPECT_OBSERVATIONS>& least,
                               const std::array<float, SUSPECT_OBSERVATIONS>& most, const std::uint8_t* withResults,
                               std::size_t count) {
    // Every column is tested before any count changes, so after a false the caller can count the
    // same block value by value without counting twice. The negated test also refuses a block
    // whose least value is NaN.
    for (std::size_t k = 0; k < SUSPECT_OBSERVATIONS; ++k)
        if (!(least[k] > largestCode_)) // storedValue's own test: above the largest code, no code
            return false;
    for (std::size_t i = 0; i < count; ++i)
        resultRows_ += withResults[i] != 0 ? 1 : 0;
    // No value is a code, so resultRow would count every value a slip's range holds.
    for (std::size_t slip = 0; slip < UNIT_SLIP_COUNT; ++slip) {
        const SlipFacts& facts = SLIPS[slip];
        // The bounds only rule a slip out, sparing a pass over the column: with p from 980 to 1030
        // the least is not below 300, so nothing is counted. When they overlap the range,
        // countWithin still looks at each value and at whether its row has results.
        if (facts.countsSomeOf(least[facts.observation], most[facts.observation]))
            slipRows_[slip] += fastpath::countWithin(singles[facts.observation], withResults, count, facts.low,
                                                     facts.lowOpen, facts.high);
    }
    return true;
}

// Only the counts are summed; names and codes stay those of this object, so both must come from
// the same program and decimal mark.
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
        // Exactly half is not enough for the wind hint: 5 of 10 rows gives 10 <= 10 and no line, 6
        // of 10 gives one. For any other slip a single row suffices.
        if (count == 0 || (mostRows && count * 2 <= resultRows_))
            continue;
        lines += name + std::string(names_[facts.observation]) + " " + std::string(facts.what) + " on " +
                 rowCount(count) + (mostRows ? " of " + std::to_string(resultRows_) : std::string()) +
                 " with results: " + std::string(facts.hint) + "\n";
    }
    return lines;
}

} // namespace penman

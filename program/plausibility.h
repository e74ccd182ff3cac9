// Values that a table's cells hold but a surface station does not measure: a usual
// missing-value code computed as a value, and observations that look like a slip of unit
// (Ta or the humidity temperature in kelvin, p in kPa or negative, the wind run in m/s or
// negative, Qs in W/m2 or negative). Counted cell by cell and row by row, told as hint
// lines; the table run's summary and the C interface say the same lines.
//
//   SuspectValues suspects(program, decimalComma, "--na ");
//   suspects.numberCell(k, text, value);  // each cell read as a number, k in the order asked
//   suspects.storedValue(k, single);      // or each value as stored (the C interface)
//   suspects.resultRow(stored);           // each row computed to its results
//   std::string lines = suspects.hints(); // "pet_dewpoint: Ta above 150 on 3 rows ...\n"
#pragma once

#include "extended.h"
#include "program_description.h"
#include "single.h"
#include "usual_codes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace penman {

inline constexpr std::size_t SUSPECT_OBSERVATIONS = DAY_OBSERVATIONS;

// The slips of unit looked for, each a test of one stored observation.
enum class UnitSlip {
    PressureInKilopascal,  // p from 0 to below 300
    WindInMetresPerSecond, // vp from 0 to below 10, on most rows
    InsolationInWatts,     // Qs above 45
    TemperatureInKelvin,   // Ta of 150 or more
    HumidityInKelvin,      // Td or Tw of 150 or more
    NegativeInsolation,
    NegativeWind,
    NegativePressure,
};
inline constexpr std::size_t UNIT_SLIP_COUNT = 8;

class SuspectValues {
public:
    // `decimalComma`: the decimal mark of the codes in the hints. `naAdvice`: how the way in
    // names its missing-value codes, written before the code ("--na " gives "try --na -9999").
    SuspectValues(const ProgramDescription& program, bool decimalComma, std::string_view naAdvice);

    // A cell read as a number, `text` without blanks, in the column asked `k`-th.
    void numberCell(int k, std::string_view text, Extended value) {
        if (mayBeCodeText(text)) [[unlikely]]
            countCode(k, value);
    }
    // The same for a cell whose value stores as `stored`, the value itself given by
    // `value()` only where it may be a code: a value equal to a code stores as the code's
    // Single, so no other can be one.
    template <class Value> void numberCell(int k, std::string_view text, float stored, Value&& value) {
        if (mayBeCodeText(text) && isCodeSingle(stored)) [[unlikely]]
            countCode(k, value());
    }
    // A value as stored (not missing), in the column asked `k`-th: a usual code is counted
    // when it is the code's stored value.
    void storedValue(int k, Single value);
    // A row computed to its results, with the five values stored.
    void resultRow(const Observations& stored);
    // A block of `count` rows whose values are all plainly stored, counted at once:
    // singles[k] the Singles of the column asked k-th, from least[k] to most[k];
    // withResults[i] not 0 where row i has results. False (nothing counted) where a usual
    // code may lie among the values: the block is then counted value by value and row by
    // row (storedValue, resultRow).
    bool plainBlock(const std::array<const float*, SUSPECT_OBSERVATIONS>& singles,
                    const std::array<float, SUSPECT_OBSERVATIONS>& least,
                    const std::array<float, SUSPECT_OBSERVATIONS>& most, const std::uint8_t* withResults,
                    std::size_t count);
    // The counts of `other`, another part of the same table.
    void add(const SuspectValues& other);

    // The hint lines, each "<program>: " and ending with LF; empty when nothing is suspect.
    std::string hints() const;
    // What the hints count (for the tests): the rows of a slip, the cells of a usual code.
    std::uint64_t slipRows(UnitSlip slip) const { return slipRows_[static_cast<std::size_t>(slip)]; }
    std::uint64_t codeCells(int k, std::size_t code) const { return codeCells_[static_cast<std::size_t>(k)][code]; }

private:
    // The usual codes are negative numbers of four characters or more.
    static bool mayBeCodeText(std::string_view text) { return text.size() >= 4 && text[0] == '-'; }
    bool isCodeSingle(float value) const;
    void countCode(int k, Extended value);

    std::string programName_;
    std::string naAdvice_;
    std::array<std::string_view, SUSPECT_OBSERVATIONS> names_; // the column names, in the order asked
    UsualCodes codes_;
    std::array<float, USUAL_CODE_COUNT> codeSingles_{}; // the codes' values as stored
    float largestCode_ = 0;                             // the largest of them
    std::uint64_t resultRows_ = 0;
    std::array<std::uint64_t, UNIT_SLIP_COUNT> slipRows_{};
    std::array<std::array<std::uint64_t, USUAL_CODE_COUNT>, SUSPECT_OBSERVATIONS> codeCells_{};
};

} // namespace penman

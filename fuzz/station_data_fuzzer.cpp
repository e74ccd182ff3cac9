// The station-data calls of the C interface on any caller's data: columns of any bits
// (float32 or float64), any missing-value codes, any column name. Checked: every call
// succeeds; a row is missing exactly when the first observation that is a NaN or stores as a
// code comes before any store fault; a reason exists exactly for a fault; the hints are whole
// lines of the program; a name matches by the header's rule (a model of it here).
//
// Input: byte 0 chooses the program (bit 0) and the column type (bit 1); byte 1 the number
// of codes (0 to 3, its low bits), each 8 bytes of a double; a name of up to 16 bytes ended
// by a NUL; then rows of five elements.
#include "penman_pet.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The header's rule, written afresh: blanks and tabs around the name dropped, ASCII letters
// compared without case.
int modelIndex(pet_program program, std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (int k = 0; k < PET_OBSERVATIONS; ++k) {
        const std::string_view wanted = pet_observation_name(program, k);
        bool same = wanted.size() == name.size();
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = lower(name[i]) == lower(wanted[i]);
        if (same)
            return k;
    }
    return PET_ERROR_NOT_FOUND;
}

// The Single a double stores as, when it stores at all (the nearest, ties to even).
bool storesAs(double value, float& single) {
    if (!(std::fabs(value) < 0x1.ffffffp+127))
        return false;
    single = static_cast<float>(value);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const pet_program program = (data[0] & 1) != 0 ? PET_WETBULB : PET_DEWPOINT;
    const bool floats = (data[0] & 2) != 0;
    std::size_t at = 2;
    std::vector<double> codes;
    for (int i = 0; i < (data[1] & 3) && at + sizeof(double) <= size; ++i, at += sizeof(double)) {
        double code;
        std::memcpy(&code, data + at, sizeof code);
        codes.push_back(code);
    }
    std::string name;
    while (at < size && data[at] != 0 && name.size() < 16)
        name.push_back(static_cast<char>(data[at++]));
    ++at;
    require(pet_observation_index(program, name.c_str()) == modelIndex(program, name));

    const std::size_t element = floats ? sizeof(float) : sizeof(double);
    const std::size_t rows = at < size ? (size - at) / (PET_OBSERVATIONS * element) : 0;
    std::vector<std::uint8_t> table(rows * PET_OBSERVATIONS * element + 1);
    if (rows > 0)
        std::memcpy(table.data(), data + at, rows * PET_OBSERVATIONS * element);
    std::array<pet_column, PET_OBSERVATIONS> columns{};
    for (int k = 0; k < PET_OBSERVATIONS; ++k)
        columns[k] = {table.data() + static_cast<std::size_t>(k) * element,
                      static_cast<std::ptrdiff_t>(PET_OBSERVATIONS * element), floats ? PET_FLOAT32 : PET_FLOAT64};
    std::vector<pet_outcome> outcomes(rows + 1);
    const pet_options options = {1, codes.data(), codes.size()};
    require(pet_compute_with(program, rows, columns.data(), nullptr, outcomes.data(), &options) == PET_SUCCESS);

    std::vector<float> codeSingles;
    for (const double code : codes) {
        float single;
        if (storesAs(code, single))
            codeSingles.push_back(single);
    }
    for (std::size_t row = 0; row < rows; ++row) {
        const pet_outcome& outcome = outcomes[row];
        // The first observation that stops the day: a NaN, a code, or one beyond the range.
        int stop = -1;
        bool missing = false;
        for (int k = 0; k < PET_OBSERVATIONS && stop < 0; ++k) {
            double value;
            if (floats) {
                float single;
                std::memcpy(&single, table.data() + (row * PET_OBSERVATIONS + static_cast<std::size_t>(k)) * element,
                            sizeof single);
                value = static_cast<double>(single);
            } else {
                std::memcpy(&value, table.data() + (row * PET_OBSERVATIONS + static_cast<std::size_t>(k)) * element,
                            sizeof value);
            }
            float stored = 0;
            if (std::isnan(value)) {
                stop = k;
                missing = true;
            } else if (!storesAs(value, stored)) {
                stop = k;
            } else {
                for (const float code : codeSingles)
                    if (stored == code)
                        missing = true;
                if (missing)
                    stop = k;
            }
        }
        require((outcome.kind == PET_MISSING) == missing);
        if (missing)
            require(outcome.observation == stop);
        char text[256];
        require(pet_outcome_text(program, &outcome, text, sizeof text) >= 0);
        const int reason = pet_outcome_reason(program, &outcome, text, sizeof text);
        require(reason >= 0 && (reason > 0) == (outcome.kind == PET_FAULT));
    }

    const int length = pet_hints(program, rows, columns.data(), outcomes.data(), &options, "na=", nullptr, 0);
    require(length >= 0);
    std::string hints(static_cast<std::size_t>(length) + 1, '\0');
    require(pet_hints(program, rows, columns.data(), outcomes.data(), &options, "na=", hints.data(), hints.size()) ==
            length);
    hints.resize(static_cast<std::size_t>(length));
    const std::string start = std::string(pet_program_name(program)) + ": ";
    for (std::size_t line = 0; line < hints.size();) {
        const std::size_t end = hints.find('\n', line);
        require(end != std::string::npos && hints.compare(line, start.size(), start) == 0);
        line = end + 1;
    }
    return 0;
}

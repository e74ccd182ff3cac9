// The words of every result line the programs print: the label of the dialogue's line, the
// column name of a result table, the unit and a long name. Both programs print most of the
// same results; each pairs these words with the site of its own print.
#pragma once

#include "fault.h"
#include "program_description.h"

#include <string_view>

namespace penman {

struct ResultWords {
    std::string_view label;
    std::string_view column;
    std::string_view unit;
    std::string_view longName;
};

namespace result_words {
inline constexpr ResultWords QN = {" Qn (mm/d) =", "Qn", "mm/d", "net radiation as an evaporation equivalent"};
inline constexpr ResultWords DELTA_RATIO = {" delta/(gamma+delta) =", "delta_ratio", "1",
                                            "weight of the radiation term, delta/(gamma+delta)"};
inline constexpr ResultWords GAMMA_RATIO = {" gamma/(gamma+delta) =", "gamma_ratio", "1",
                                            "weight of the aerodynamic term, gamma/(gamma+delta)"};
inline constexpr ResultWords ES_TA = {" H2O saturation pressure (mb) =", "es_Ta", "mb",
                                      "saturation vapour pressure at the air temperature"};
inline constexpr ResultWords ES_TW = {" H2O sat press (mb) at wet bulb temp =", "es_Tw", "mb",
                                      "saturation vapour pressure at the wet-bulb temperature"};
inline constexpr ResultWords E = {" H2O vapor pressure (mb) =", "e", "mb", "vapour pressure of the air"};
inline constexpr ResultWords EA = {" Ea (mm/d) =", "Ea", "mm/d", "aerodynamic term"};
inline constexpr ResultWords E_COMBINED = {" E (mm/d) = ", "E", "mm/d", "combination evaporation"};
inline constexpr ResultWords PET = {" PET (mm/d) = ", "PET", "mm/d", "potential evapotranspiration"};
} // namespace result_words

// A result line of a program: the shared words and the site of the program's print.
constexpr ResultLine resultLine(const ResultWords& words, Location printAt) {
    return {words.label, words.column, printAt, words.unit, words.longName};
}

} // namespace penman

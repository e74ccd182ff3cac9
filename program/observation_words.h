// The words of every observation the programs ask: the prompt of the dialogue, the column
// name of a table, the unit and a long name. The two programs ask the same four and one of
// their own, the humidity of the air (the dew point or the wet-bulb temperature), third.
// Every way in reads these words from here: the dialogue its prompts, the table mode its
// column names, the C interface the names, units and long names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace penman {

inline constexpr std::size_t DAY_OBSERVATIONS = 5;
inline constexpr std::size_t HUMIDITY_OBSERVATION = 2; // the index of the program's own observation

struct ObservationWords {
    std::string_view prompt;   // "Enter insolation, Qs (MJ/(m2*d): "
    std::string_view column;   // "Qs"
    std::string_view unit;     // "MJ/(m2*d)"
    std::string_view longName; // "insolation"
};

namespace observation_words {
inline constexpr ObservationWords QS = {"Enter insolation, Qs (MJ/(m2*d): ", "Qs", "MJ/(m2*d)", "insolation"};
inline constexpr ObservationWords TA = {"Enter air temperature, Ta (C): ", "Ta", "degC", "air temperature"};
inline constexpr ObservationWords VP = {"Enter wind at 150 cm, vp (km/d): ", "vp", "km/d", "wind run at 150 cm"};
inline constexpr ObservationWords P = {"Enter barometric pressure, p (mb): ", "p", "mb", "barometric pressure"};

// The humidity observation of each program, with the name of the program that asks it.
struct OwnObservation {
    const char* program;
    ObservationWords words;
};
inline constexpr OwnObservation DEW_POINT = {"pet_dewpoint", {"Enter dew point, Td (C): ", "Td", "degC", "dew point"}};
inline constexpr OwnObservation WET_BULB = {"pet_wetbulb",
                                            {"Enter wet bulb temp., Tw (C): ", "Tw", "degC", "wet-bulb temperature"}};
inline constexpr std::array<OwnObservation, 2> OWN_OBSERVATIONS = {DEW_POINT, WET_BULB};
} // namespace observation_words

using ObservationList = std::array<ObservationWords, DAY_OBSERVATIONS>;

// A program's observations in the order asked: the shared four around its own.
constexpr ObservationList observationsWith(const ObservationWords& humidity) {
    using namespace observation_words;
    return {QS, TA, humidity, VP, P};
}

} // namespace penman

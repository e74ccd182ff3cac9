// The days the fast path is held against the exact path with: deterministic sets of
// stored observations, row by row from a seed and an index, for the identity tool and the
// tests. Realistic station days, extremes, and days near every fault threshold and the
// wet-bulb range bounds, each value a Single.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace penman::fastpath::day_sets {

using Day = std::array<float, 5>; // Qs, Ta, the humidity, vp, p

inline std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t bits() { return state_ = mix(state_); }
    double uniform(double low, double high) { return low + (high - low) * static_cast<double>(bits() >> 11) * 0x1p-53; }
    // `value` moved by up to `steps` Singles either way.
    float near(double value, int steps) {
        float f = static_cast<float>(value);
        const int k = static_cast<int>(bits() % static_cast<std::uint64_t>(2 * steps + 1)) - steps;
        for (int i = 0; i < (k < 0 ? -k : k); ++i)
            f = std::nextafter(f, k < 0 ? -INFINITY : INFINITY);
        return f;
    }

private:
    std::uint64_t state_;
};

inline float single(double value) { return static_cast<float>(value); }

// A day of a weather station: the humidity at or below the air temperature, the air
// above -15 °C (below -17.8 °C the net radiation's power has a negative base: a fault of
// the program), and a wet-bulb temperature above -17 °C (its range begins at 255.38 K).
inline Day realisticDay(Draws& d, bool wetBulb) {
    const double Ta = d.uniform(-15.0, 45.0);
    const double depression = wetBulb ? d.uniform(0.0, std::min(12.0, Ta + 17.0)) : d.uniform(0.0, 25.0);
    const double vp = (d.bits() % 50 == 0) ? 0.0 : d.uniform(0.0, 600.0);
    return {single(d.uniform(0.0, 35.0)), single(Ta), single(Ta - depression), single(vp),
            single(d.uniform(600.0, 1050.0))};
}

// Far outside the weather: negative insolation and wind, temperatures of hundreds of
// degrees, tiny and huge pressures, now and then raw bits.
inline Day extremeDay(Draws& d) {
    Day day;
    const std::array<std::array<double, 2>, 5> ranges = {
        {{-1e4, 1e4}, {-400.0, 400.0}, {-400.0, 400.0}, {-1e5, 1e5}, {-1e6, 1e6}}};
    for (std::size_t k = 0; k < 5; ++k) {
        const std::uint64_t kind = d.bits() % 8;
        if (kind == 0) {
            const auto raw = static_cast<std::uint32_t>(d.bits());
            const float f = std::bit_cast<float>(raw);
            day[k] = std::isfinite(f) ? f : 1.0f;
        } else if (kind == 1) {
            day[k] = single(std::ldexp(d.uniform(1.0, 2.0), static_cast<int>(d.bits() % 200) - 100));
        } else {
            day[k] = single(d.uniform(ranges[k][0], ranges[k][1]));
        }
    }
    return day;
}

// A realistic day with one value moved to within a few Singles of a threshold: the base
// 17.8 + Ta of the power of Qn at 0, the base of the powers of 7 and 8 at 0, the divisor
// of the dew-point ratio at 0, the dew point at the air temperature (esTa - e at 0), the
// wet-bulb temperature at the bounds of its ranges (255.38, 273.16, 338.72 K), and zeros.
inline Day thresholdDay(Draws& d, bool wetBulb) {
    Day day = realisticDay(d, wetBulb);
    switch (d.bits() % 9) {
    case 0:
        day[1] = d.near(-17.8, 8);
        break;
    case 1:
        day[1] = d.near(-0.8912 / 0.00815, 8);
        break;
    case 2:
        day[1] = d.near(-0.8072 / 0.00738, 8);
        break;
    case 3:
        day[1] = d.near(-112.0 / 0.9, 8);
        break;
    case 4:
        day[2] = d.near(static_cast<double>(day[1]), 3);
        break;
    case 5:
        day[2] = d.near(255.38 - 273.16, 16);
        break;
    case 6:
        day[2] = d.near(0.0, 4);
        break;
    case 7:
        day[2] = d.near(338.72 - 273.16, 16);
        break;
    default:
        day[d.bits() % 5] = 0.0f;
        break;
    }
    return day;
}

enum class Set { Realistic, Extremes, Thresholds, Mixed };

// Day `index` of a set; Mixed takes realistic days, extremes and thresholds in turn.
inline Day dayOf(Set set, std::uint64_t seed, std::uint64_t index, bool wetBulb) {
    Draws d(mix(seed ^ mix(index)));
    if (set == Set::Mixed)
        set = index % 4 == 3 ? Set::Extremes : (index % 4 == 2 ? Set::Thresholds : Set::Realistic);
    switch (set) {
    case Set::Extremes:
        return extremeDay(d);
    case Set::Thresholds:
        return thresholdDay(d, wetBulb);
    default:
        return realisticDay(d, wetBulb);
    }
}

// The first `count` days of a set, in order.
inline std::vector<Day> daysOf(Set set, std::uint64_t seed, std::uint64_t count, bool wetBulb) {
    std::vector<Day> days;
    days.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        days.push_back(dayOf(set, seed, i, wetBulb));
    return days;
}

// The days of a file the identity tool wrote (--construct): one a line, the five values as
// the hexadecimal bits of their Singles, then anything; lines starting with # are comments.
// A developer's file of the tool and the tests, not input of the programs.
inline std::vector<Day> readDaysFile(const char* file) {
    std::ifstream in(file);
    std::vector<Day> days;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Day day;
        for (float& v : day) {
            std::string hex;
            fields >> hex;
            v = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
        }
        days.push_back(day);
    }
    return days;
}

} // namespace penman::fastpath::day_sets

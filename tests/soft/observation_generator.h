// Random sets of typed observations for comparing the screens of the two Extended
// implementations: ordinary days most of the time, and now and then a field typed in an
// extreme or unusual form (huge, tiny, negative, zero, beyond the Single range, on the
// bounds of the formulas, many digits, the radix forms, garbage). Only integer arithmetic
// and text: the same seed gives the same lines in every build.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace soft_screens {

enum class Program { DewPoint, WetBulb };

// The five typed lines of one run: Qs, Ta, the humidity reading (Td or Tw), vp, p.
using ObservationSet = std::array<std::string, 5>;

class ObservationGenerator {
public:
    ObservationGenerator(Program program, std::uint64_t seed) : program_(program), random_(seed) {}

    // An ordinary day, in which now and then a field is replaced by one drawn on its own:
    // from its whole range, or in an extreme or unusual form.
    ObservationSet next() {
        const std::int64_t ta = uniform(-30'000, 45'000);
        // The dew point lies below the air temperature, the wet-bulb temperature between them.
        const std::int64_t depression = uniform(0, program_ == Program::DewPoint ? 25'000 : 15'000);
        ObservationSet set = {decimal(uniform(0, 40'000), 3), decimal(ta, 3), decimal(ta - depression, 3),
                              decimal(uniform(0, 900'000), 3), decimal(uniform(850'000, 1'080'000), 3)};
        const std::array<Range, 5> ranges = {Range{0, 40'000, 3}, Range{-30'000, 50'000, 3}, Range{-40'000, 50'000, 3},
                                             Range{0, 900'000, 3}, Range{850'000, 1'080'000, 3}};
        for (std::size_t i = 0; i < set.size(); ++i)
            if (below(10) == 0)
                set[i] = field(ranges[i]);
        if (below(16) == 0)
            set[2] = set[1]; // no saturation deficit
        return set;
    }

private:
    // A decimal range: the integers lo..hi with `decimals` digits behind the point.
    struct Range {
        std::int64_t lo, hi;
        int decimals;
    };

    std::string field(const Range& realistic) {
        switch (below(20)) {
        case 0:
            return extreme();
        case 1:
            return boundary();
        case 2:
            return unusualForm();
        case 3:
            return decimal(uniform(realistic.lo * 100, realistic.hi * 100), realistic.decimals + 2);
        case 4:
        case 5: // whole numbers
            return decimal(uniform(realistic.lo, realistic.hi) / powerOfTen(realistic.decimals), 0);
        default:
            return decimal(uniform(realistic.lo, realistic.hi), realistic.decimals);
        }
    }

    // Huge, tiny, zero and negative values, around and beyond the Single range.
    std::string extreme() {
        const std::string sign = coin() ? "-" : "";
        switch (below(8)) {
        case 0:
            return sign + digits(1 + below(8)) + "E" + std::to_string(20 + below(21)); // up to 1E40 and more
        case 1:
            return sign + "3.40282" + digits(below(4)) + "E38";
        case 2:
            return sign + digits(1 + below(4)) + "E-" + std::to_string(30 + below(20)); // down to the subnormals
        case 3:
            return sign + "1.17549" + digits(below(4)) + "E-38";
        case 4:
            return sign + "0";
        case 5:
            return sign + digits(1 + below(9)) + "." + digits(below(12));
        case 6:
            return sign + "1E" + std::to_string(below(2) == 0 ? 39 : 4933 + below(3));
        default:
            return sign + "." + std::string(below(40), '0') + digits(1 + below(20));
        }
    }

    // The points where a formula's base or range changes: Ta = -17.8 (the base of the
    // net radiation), the wet-bulb bounds -17.78, 0 and 65.56, a saturation deficit of
    // nothing (Td = Ta), the zeros of the delta and saturation bases near -109.35 and
    // -109.38, and the zero of the saturation correction at -26.67.
    std::string boundary() {
        static constexpr std::array<const char*, 12> POINTS = {"-17.8",   "-17.78",    "-17.79",    "-17.77",
                                                               "0",       "65.56",     "65.55",     "65.57",
                                                               "-109.35", "-109.3497", "-109.3767", "-26.6667"};
        std::string point = POINTS[below(POINTS.size())];
        if (coin())
            return point;
        // A few digits more or less beside the point.
        return point + (point.find('.') == std::string::npos ? "." : "") + digits(1 + below(6));
    }

    // The other typed forms: exponents with D and signs, many significant digits, the
    // radix forms, blanks, and text that reads as its longest valid beginning.
    std::string unusualForm() {
        switch (below(8)) {
        case 0:
            return digits(1 + below(3)) + (coin() ? "D" : "e") + (coin() ? "+" : "-") + std::to_string(below(12));
        case 1:
            return (coin() ? "-" : "") + digits(1 + below(3)) + "." + digits(15 + below(15));
        case 2:
            return std::string("&") + "HhBOQ"[below(5)] + hexDigits(1 + below(5));
        case 3:
            return "&" + std::to_string(below(200'000));
        case 4:
            return std::string(1 + below(3), ' ') + digits(1 + below(3));
        case 5:
            return digits(1 + below(3)) + "x" + digits(2);
        case 6:
            return coin() ? "" : "abc";
        default:
            return (coin() ? "." : "5.") + std::string(coin() ? "" : "e") + (coin() ? "-" : "");
        }
    }

    std::string decimal(std::int64_t scaled, int decimals) {
        const bool negative = scaled < 0;
        std::string text = std::to_string(negative ? -scaled : scaled);
        if (decimals > 0) {
            if (text.size() <= static_cast<std::size_t>(decimals))
                text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
        }
        return (negative ? "-" : "") + text;
    }

    static std::int64_t powerOfTen(int n) {
        std::int64_t power = 1;
        for (int i = 0; i < n; ++i)
            power *= 10;
        return power;
    }

    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + below(10));
        return text;
    }
    std::string hexDigits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "0123456789ABCDEF"[below(16)];
        return text;
    }

    std::int64_t uniform(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    int below(std::size_t n) { return static_cast<int>(random_() % n); }
    bool coin() { return (random_() & 1) != 0; }

    Program program_;
    std::mt19937_64 random_;
};

} // namespace soft_screens

// The promise of the C interface: a row through pet_compute gives exactly what the table
// mode (pet_dewpoint --csv, pet_wetbulb --csv) writes for the same values, cell for cell,
// in both number forms. Thousands of rows per program: ordinary days from the screen
// comparison's generator, days with one observation drawn from a wide range of magnitudes
// and signs (which reach the faults), the wet-bulb bounds, values beyond the Single range,
// infinities and NaN. Each double is given to pet_compute and its decimal (of at most seven
// significant digits, so that the double gives what typing it gives) to the table.
#include "batch_process_support.h"
#include "observation_generator.h"
#include "penman_pet.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using penman::batch_testing::ProgramUnderTest;

using Day = std::array<double, PET_OBSERVATIONS>;

// The shortest decimal of a double, as the table reads it; an empty cell for NaN, and for an
// infinity a typed value beyond every double (10^4000, within the reader's range: from
// 10^4933 up a typed value reads as 2^127, a Single).
std::string cellText(double value) {
    if (std::isnan(value))
        return "";
    if (std::isinf(value))
        return value < 0 ? "-1E4000" : "1E4000";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A decimal of at most seven significant digits, as a double.
bool isShortDecimal(const std::string& text) {
    int digits = 0;
    bool leading = true;
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && text.find_first_of("xXpP&") == std::string::npos && digits <= 7 &&
           text.find(' ') == std::string::npos;
}

std::vector<Day> daysOf(pet_program program) {
    const bool wetBulb = program == PET_WETBULB;
    std::vector<Day> days = {
        {20, 25, 15, 150, 1000},        {5, 2, -1, 100, 1010},         {0, 0, 0, 0, 0},
        {20, -18, 15, 150, 1000},       {20, 25, 15, 150, 0},          {20, 25, 15, 150, -1000},
        {20, 20, 25, 150, 1000},        {20, 25, 70, 150, 1000},       {20, -17.8, -20, 150, 1000},
        {20, -109.35, -120, 150, 1000}, {20, 25, -26.6667, 150, 1000}, {1.17549e-38, 1e-45, -1e-45, 1e-40, 1000},
    };
    // Beyond the Single range, infinities and NaN at each of the five stores.
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k) {
        for (const double value : {1e39, -1e39, 3.5e38, 3.402823e38, 1e300, infinity, -infinity, nan}) {
            Day day = {20, 25, 15, 150, 1000};
            day[k] = value;
            days.push_back(day);
        }
    }
    // The wet-bulb bounds and their neighbours.
    for (const double bound : {-17.78, -17.77, -17.79, -17.7799, 0.0, -0.0, 65.56, 65.55, 65.57, 65.5601})
        days.push_back({20, wetBulb ? 70.0 : 25.0, bound, 150, 1000});

    // Ordinary days and the generator's extremes that are short decimals.
    soft_screens::ObservationGenerator generator(
        wetBulb ? soft_screens::Program::WetBulb : soft_screens::Program::DewPoint, 20261225);
    while (days.size() < 2500) {
        const soft_screens::ObservationSet typed = generator.next();
        Day day;
        bool usable = true;
        for (std::size_t k = 0; k < PET_OBSERVATIONS && usable; ++k) {
            usable = isShortDecimal(typed[k]);
            day[k] = std::strtod(typed[k].c_str(), nullptr);
        }
        if (usable)
            days.push_back(day);
    }
    // One observation of an ordinary day from ±10^-6 to ±10^9, for the faults of the chain.
    std::mt19937_64 random(17);
    std::uniform_int_distribution<int> mantissa(1, 9'999'999), exponent(-12, 3), column(0, PET_OBSERVATIONS - 1);
    for (int i = 0; i < 2500; ++i) {
        Day day = {20, 25, 15, 150, 1000};
        const std::string text =
            (random() % 2 ? "-" : "") + std::to_string(mantissa(random)) + "E" + std::to_string(exponent(random));
        day[static_cast<std::size_t>(column(random))] = std::strtod(text.c_str(), nullptr);
        days.push_back(day);
    }
    return days;
}

struct Computed {
    std::vector<std::vector<float>> results;
    std::vector<pet_outcome> outcomes;
};

Computed compute(pet_program program, const std::vector<Day>& days) {
    const std::size_t resultCount = static_cast<std::size_t>(pet_result_count(program));
    Computed computed{std::vector<std::vector<float>>(resultCount, std::vector<float>(days.size())),
                      std::vector<pet_outcome>(days.size())};
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&days[0][k], sizeof(Day), PET_FLOAT64};
    std::vector<pet_result_column> out;
    for (std::vector<float>& column : computed.results)
        out.push_back({column.data(), sizeof(float)});
    EXPECT_EQ(pet_compute(program, days.size(), in.data(), out.data(), computed.outcomes.data(), 0), PET_SUCCESS);
    return computed;
}

// The cells of one output line of the table (no quoted field but the error column's).
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        if (start < line.size() && line[start] == '"') {
            std::string unquoted;
            for (std::size_t i = start + 1; i < line.size(); ++i) {
                if (line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"'))
                    break;
                unquoted += line[i];
                if (line[i] == '"')
                    ++i;
            }
            cells.push_back(unquoted);
            return cells;
        }
        const std::size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos)
            return cells;
        start = comma + 1;
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string numberText(float value, pet_text_form form) {
    char text[PET_TEXT_ROOM];
    const int length = pet_number_text(value, form, text, sizeof text);
    return length >= 0 ? std::string(text, static_cast<std::size_t>(length)) : "(no text)";
}

std::string outcomeText(pet_program program, const pet_outcome& outcome) {
    char text[128];
    const int length = pet_outcome_text(program, &outcome, text, sizeof text);
    return length >= 0 ? std::string(text, static_cast<std::size_t>(length)) : "(no text)";
}

void expectTableIdentity(pet_program program, const ProgramUnderTest& table) {
    const std::vector<Day> days = daysOf(program);
    const Computed computed = compute(program, days);
    const std::size_t resultCount = computed.results.size();

    std::string input = "Qs,Ta," + table.humidity + ",vp,p\n";
    for (const Day& day : days)
        input += cellText(day[0]) + "," + cellText(day[1]) + "," + cellText(day[2]) + "," + cellText(day[3]) + "," +
                 cellText(day[4]) + "\n";
    std::map<std::string, int> outcomesSeen;
    for (const bool shortest : {false, true}) {
        const auto run = penman::batch_testing::runProgram(
            table, shortest ? std::vector<std::string>{"--csv", "--round-trip"} : std::vector<std::string>{"--csv"},
            input, std::chrono::seconds{120});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), days.size() + 1);
        for (std::size_t row = 0; row < days.size(); ++row) {
            const std::vector<std::string> cells = cellsOf(lines[row + 1]);
            // The observations, the results, the error and its reason.
            ASSERT_EQ(cells.size(), PET_OBSERVATIONS + resultCount + 2) << lines[row + 1];
            const pet_outcome& outcome = computed.outcomes[row];
            const std::string& error = cells[PET_OBSERVATIONS + resultCount];
            const std::string where = "row " + std::to_string(row + 1) + ": " + lines[row + 1];
            if (outcome.kind == PET_MISSING) {
                // The table names the empty cell; the interface names the observation.
                const std::string name = pet_observation_name(program, outcome.observation);
                EXPECT_EQ(error, name + ": the cell is empty") << where;
                for (std::size_t i = 0; i < resultCount; ++i)
                    EXPECT_TRUE(std::isnan(computed.results[i][row])) << where;
                ++outcomesSeen[name + ": missing"];
                continue;
            }
            EXPECT_EQ(outcomeText(program, outcome), error) << where;
            for (std::size_t i = 0; i < resultCount; ++i) {
                const std::string& cell = cells[PET_OBSERVATIONS + i];
                const float value = computed.results[i][row];
                if (outcome.kind == PET_OK)
                    EXPECT_EQ(numberText(value, shortest ? PET_TEXT_SHORTEST : PET_TEXT_TABLE), cell) << where;
                else
                    EXPECT_TRUE(std::isnan(value) && cell.empty()) << where;
            }
            if (!shortest)
                ++outcomesSeen[error.empty() ? "(results)" : error];
        }
    }
    std::string seen;
    for (const auto& [text, count] : outcomesSeen)
        seen += "\n  " + text + " ×" + std::to_string(count);
    std::cout << table.name << ": " << days.size() << " rows identical to the table; outcomes seen:" << seen << "\n";
}

TEST(TableIdentity, DewPointRowsEqualTheTableModeCellForCell) {
    expectTableIdentity(PET_DEWPOINT, penman::batch_testing::dewPointProgram());
}

TEST(TableIdentity, WetBulbRowsEqualTheTableModeCellForCell) {
    expectTableIdentity(PET_WETBULB, penman::batch_testing::wetBulbProgram());
}

} // namespace

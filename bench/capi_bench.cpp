// Rows per second through the C interface (pet_compute of the shared library), on the
// calling thread alone: float64 columns of plausible days, every result and outcome wanted.
#include "day_sets.h"
#include "penman_pet.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

constexpr std::size_t ROWS = 4096;

// The days: plausible values with a logger's decimals, drawn as bench/batch/make_table.py
// draws them: Qs 1..32 MJ/(m2*d), Ta -10..40 C, Td 0.5..15 below Ta (the wet bulb between
// Td and Ta: 3.6 % of its days lie below the wet bulb's range, whose message only the
// exact path gives), vp 20..400 km/d, p 960..1040 mb; or a station's days
// (fastpath/day_sets.h: the wet bulb within its range, nearly every day on the fast path).
// A fixed seed: every run computes the same days.
enum class Days { Table, Station };

struct Table {
    std::array<std::vector<double>, PET_OBSERVATIONS> columns;
    std::vector<std::vector<float>> results;
    std::vector<pet_outcome> outcomes;

    explicit Table(pet_program program, Days days) {
        results.assign(static_cast<std::size_t>(pet_result_count(program)), std::vector<float>(ROWS));
        outcomes.resize(ROWS);
        if (days == Days::Station) {
            penman::fastpath::day_sets::Draws draws(20261226);
            for (std::size_t row = 0; row < ROWS; ++row) {
                const auto day = penman::fastpath::day_sets::realisticDay(draws, program == PET_WETBULB);
                for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
                    columns[k].push_back(static_cast<double>(day[k]));
            }
            return;
        }
        std::mt19937_64 draws(20261224);
        const auto uniform = [&](double low, double high, double step) {
            const double value = std::uniform_real_distribution<double>(low, high)(draws);
            return std::round(value / step) * step;
        };
        for (std::size_t row = 0; row < ROWS; ++row) {
            const double Ta = uniform(-10, 40, 0.1);
            const double Td = uniform(Ta - 15, Ta - 0.5, 0.1);
            const double humidity = program == PET_DEWPOINT ? Td : uniform(Td, Ta, 0.1);
            const std::array<double, PET_OBSERVATIONS> day = {uniform(1, 32, 0.1), Ta, humidity, uniform(20, 400, 1),
                                                              uniform(960, 1040, 0.1)};
            for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
                columns[k].push_back(day[k]);
        }
    }
};

void BM_Compute(benchmark::State& state, pet_program program, int exactOnly, Days days = Days::Table) {
    pet_set_exact_only(exactOnly);
    Table table(program, days);
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {table.columns[k].data(), sizeof(double), PET_FLOAT64};
    std::vector<pet_result_column> out;
    for (std::vector<float>& column : table.results)
        out.push_back({column.data(), sizeof(float)});
    for (auto _ : state) {
        const int status = pet_compute(program, ROWS, in.data(), out.data(), table.outcomes.data(), 1);
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
    }
    pet_set_exact_only(0);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROWS));
    state.SetLabel("rows");
}
BENCHMARK_CAPTURE(BM_Compute, dewpoint, PET_DEWPOINT, 0);
BENCHMARK_CAPTURE(BM_Compute, wetbulb, PET_WETBULB, 0);
BENCHMARK_CAPTURE(BM_Compute, dewpoint_station, PET_DEWPOINT, 0, Days::Station);
BENCHMARK_CAPTURE(BM_Compute, wetbulb_station, PET_WETBULB, 0, Days::Station);
// The same rows with every one on the exact path (pet_set_exact_only), as before the fast path.
BENCHMARK_CAPTURE(BM_Compute, dewpoint_exact_only, PET_DEWPOINT, 1);
BENCHMARK_CAPTURE(BM_Compute, wetbulb_exact_only, PET_WETBULB, 1);

// One scalar call: the whole cost of a call for one row.
void BM_OneRow(benchmark::State& state) {
    const double day[PET_OBSERVATIONS] = {20, 25, 15, 150, 1000};
    std::array<pet_column, PET_OBSERVATIONS> in{};
    for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
        in[k] = {&day[k], 0, PET_FLOAT64};
    pet_outcome outcome;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pet_compute(PET_DEWPOINT, 1, in.data(), nullptr, &outcome, 1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneRow);

} // namespace

BENCHMARK_MAIN();

// Rows per second through the C interface (pet_compute of the shared library), on the
// calling thread alone: float64 columns of ordinary days, every result and outcome wanted.
#include "penman_pet.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t ROWS = 4096;

// Ordinary days, repeated over the rows, so that no branch of power always sees one operand.
struct Table {
    std::array<std::vector<double>, PET_OBSERVATIONS> columns;
    std::vector<std::vector<float>> results;
    std::vector<pet_outcome> outcomes;

    explicit Table(pet_program program) {
        constexpr std::array<std::array<double, PET_OBSERVATIONS>, 4> DAYS = {{
            {20, 25, 15, 150, 1000},
            {5, 2, -1, 100, 1010},
            {28.5, 31, 12, 240, 985},
            {12, 8, 7.5, 60, 1022},
        }};
        for (std::size_t row = 0; row < ROWS; ++row)
            for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
                columns[k].push_back(DAYS[row % DAYS.size()][k]);
        results.assign(static_cast<std::size_t>(pet_result_count(program)), std::vector<float>(ROWS));
        outcomes.resize(ROWS);
    }
};

void BM_Compute(benchmark::State& state, pet_program program) {
    Table table(program);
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
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROWS));
    state.SetLabel("rows");
}
BENCHMARK_CAPTURE(BM_Compute, dewpoint, PET_DEWPOINT);
BENCHMARK_CAPTURE(BM_Compute, wetbulb, PET_WETBULB);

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

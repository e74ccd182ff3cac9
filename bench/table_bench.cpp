// The table mode's work on one row, in memory on the calling thread: the whole run of a
// table (read, split, cells, days, texts, write), and its parts alone — the records split
// by the reader, the cells read to their stored Singles, and the texts of the results.
// Rows per second; no file system, so the figures hold still where the batch benchmark's
// file-to-file runs (bench/batch/run-batch-bench) wander with the machine's load.
#include "cell_numbers.h"
#include "dewpoint_program.h"
#include "fast_number_text.h"
#include "penman_core.h"
#include "table_reader.h"
#include "table_run.h"
#include "table_writer.h"
#include "wetbulb_program.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace penman;
using namespace penman::batch;

constexpr std::size_t ROWS = 65536;

// Plausible days as bench/batch/make_table.py writes them (the same ranges and decimals).
std::string makeTable(const ProgramDescription& program) {
    std::mt19937_64 draws(20261224);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(draws);
    };
    std::string table =
        &program == &dewpoint::DEW_POINT_PROGRAM ? "date,station,Qs,Ta,Td,vp,p\n" : "date,station,Qs,Ta,Tw,vp,p\n";
    char line[128];
    for (std::size_t row = 0; row < ROWS; ++row) {
        const double Ta = uniform(-10, 40);
        const double below = uniform(0.5, 15);
        const double Qs = uniform(1, 32);
        std::snprintf(line, sizeof line, "1950-01-%02zu,ST%02zu,%.1f,%.1f,%.1f,%.0f,%.1f\n", 1 + row % 28, row % 7, Qs,
                      Ta, Ta - below, uniform(20, 400), uniform(960, 1040));
        table += line;
    }
    return table;
}

class NullSink final : public ByteSink {
public:
    bool write(const char*, std::size_t count) override {
        bytes += count;
        return true;
    }
    std::size_t bytes = 0;
};

void BM_TableRun(benchmark::State& state, const ProgramDescription* program) {
    setArithmeticMode();
    const std::string table = makeTable(*program);
    for (auto _ : state) {
        ViewSource source(table);
        TableReader reader(source);
        NullSink sink;
        TableWriter writer(sink, reader.detectDelimiter());
        const TableOutcome outcome = runTable(*program, reader, writer, TableOptions{});
        benchmark::DoNotOptimize(outcome.rows);
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROWS));
}
BENCHMARK_CAPTURE(BM_TableRun, dewpoint, &dewpoint::DEW_POINT_PROGRAM)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableRun, wetbulb, &wetbulb::WET_BULB_PROGRAM)->Unit(benchmark::kMillisecond);

// The records and their fields alone.
void BM_SplitRecords(benchmark::State& state) {
    const std::string table = makeTable(dewpoint::DEW_POINT_PROGRAM);
    for (auto _ : state) {
        ViewSource source(table);
        TableReader reader(source);
        reader.detectDelimiter();
        Record record;
        std::size_t fields = 0;
        while (reader.next(record))
            fields += record.fieldCount;
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROWS));
}
BENCHMARK(BM_SplitRecords)->Unit(benchmark::kMillisecond);

// The five observation cells of each row read to their stored Singles.
void BM_StoredCells(benchmark::State& state) {
    const std::string table = makeTable(dewpoint::DEW_POINT_PROGRAM);
    std::vector<std::string> cells;
    {
        ViewSource source(table);
        TableReader reader(source);
        reader.detectDelimiter();
        Record record;
        reader.next(record); // the header
        while (reader.next(record))
            for (std::size_t field = 2; field < record.fields.size(); ++field)
                cells.emplace_back(record.fields[field]);
    }
    const CellRules rules;
    for (auto _ : state) {
        float sum = 0;
        for (const std::string& cell : cells)
            if (const std::optional<StoredCell> stored = readStoredCell(cell, rules))
                sum += stored->single;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROWS));
}
BENCHMARK(BM_StoredCells)->Unit(benchmark::kMillisecond);

// The texts of the results of the dew-point table's days, row by row as the table writes
// them (each column has its own range of values, as in a real table).
void BM_ResultTexts(benchmark::State& state) {
    setArithmeticMode();
    const ProgramDescription& program = dewpoint::DEW_POINT_PROGRAM;
    const std::string table = makeTable(program);
    std::vector<Single> results;
    {
        ViewSource source(table);
        TableReader reader(source);
        reader.detectDelimiter();
        Record record;
        reader.next(record); // the header
        while (reader.next(record)) {
            std::array<float, DAY_OBSERVATIONS> in{};
            for (std::size_t k = 0; k < DAY_OBSERVATIONS; ++k)
                in[k] = readStoredCell(record.fields[2 + k], CellRules{}).value().single;
            const Observations day{Single::fromFloat(in[0]), Single::fromFloat(in[1]), Single::fromFloat(in[2]),
                                   Single::fromFloat(in[3]), Single::fromFloat(in[4])};
            Results row{};
            if (program.computeResults(day, row))
                results.insert(results.end(), row.begin(), row.begin() + program.resultLines.size());
        }
    }
    char out[NUMBER_TEXT_ROOM];
    for (auto _ : state) {
        std::size_t length = 0;
        for (const Single result : results) {
            length += numberTextWithoutBlanks(result, out);
            benchmark::DoNotOptimize(out);
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ROWS));
}
BENCHMARK(BM_ResultTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

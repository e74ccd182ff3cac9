// Throughput of the arithmetic: the whole dew-point statement chain, and power with the
// programs' two fractional exponents.
#include "penman_core.h"

#include <benchmark/benchmark.h>

#include <array>

namespace penman {
namespace {

// Each step of the chain gets this same site, so its numbers do not tell the statements apart.
constexpr StatementSite AT{.check = 2, .powerCall = 1};

struct Observations {
    Single Qs, Ta, Td, vp, p;
};

// A few ordinary days, so that no branch of power is always taken with the same operands.
const std::array<Observations, 4> DAYS = {{
    {Single::fromFloat(20), Single::fromFloat(25), Single::fromFloat(15), Single::fromFloat(150),
     Single::fromFloat(1000)},
    {Single::fromFloat(5), Single::fromFloat(2), Single::fromFloat(-1), Single::fromFloat(100),
     Single::fromFloat(1010)},
    {Single::fromFloat(28.5f), Single::fromFloat(31), Single::fromFloat(12), Single::fromFloat(240),
     Single::fromFloat(985)},
    {Single::fromFloat(12), Single::fromFloat(8), Single::fromFloat(7.5f), Single::fromFloat(60),
     Single::fromFloat(1022)},
}};

// Each step takes the Singles of earlier ones: esTa is computed once and serves both e and Ea, and
// deltaRatio serves both gammaRatio and E. The caller sets the arithmetic mode first.
Single dewPointChain(const Observations& day) {
    const Single Qn = computeQn(day.Qs, day.Ta, AT);
    const Single deltaRatio = computeDeltaRatio(day.p, day.Ta, AT);
    const Single gammaRatio = computeGammaRatio(deltaRatio, AT.check);
    const Single esTa = satVapourPressure(day.Ta, AT);
    const Single e = computeDewPointE(esTa, day.Ta, day.Td, AT);
    const Single Ea = computeEa(day.vp, esTa, e, AT);
    const Single E = computeE(Qn, deltaRatio, Ea, gammaRatio, AT.check);
    return computePET(E, AT.check);
}

// The mode is set once, outside the timed loop. Each iteration runs one day's whole chain, the
// index going 0, 1, 2, 3 and back to 0, so the item rate is days per second.
void BM_DewPointChain(benchmark::State& state) {
    setArithmeticMode();
    std::size_t day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dewPointChain(DAYS[day]));
        day = (day + 1) % DAYS.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DewPointChain);

void BM_Power(benchmark::State& state, Single exponent) {
    setArithmeticMode();
    // The bases lie on both sides of 1, one of them barely above it, so the results do too: 0.75
    // to the power 0.88 is about 0.78. Each is rounded to a Single before it is widened, so the
    // Extended holds the float nearest 42.8, not a closer value.
    const std::array<Extended, 4> bases = {Extended(Single::fromFloat(42.8f)), Extended(Single::fromFloat(14.6f)),
                                           Extended(Single::fromFloat(0.75f)), Extended(Single::fromFloat(1.0001f))};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(power(bases[i], exponent, 1));
        i = (i + 1) % bases.size();
    }
    // One call of power per iteration, so the rate is calls per second, averaged over the four
    // bases.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Power, exponent_1_87, constants::K_1_87);
BENCHMARK_CAPTURE(BM_Power, exponent_0_88, constants::K_0_88);

} // namespace
} // namespace penman

BENCHMARK_MAIN();

// One row at a time in plain double arithmetic: the lanes of the portable build, which
// needs nothing but the compiler and its C library.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace penman::fastpath {

struct ScalarLanes {
    using V = double;
    using M = bool;
    static constexpr std::size_t LANES = 1;
    // The error bounds of the C library's log and exp, in units in the last place. Both
    // glibc's and musl's are below one unit (their documented maxima); two are assumed.
    static constexpr double LOG_ULPS = 2.0;
    static constexpr double EXP_ULPS = 2.0;

    static V set(double c) { return c; }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static V div(V a, V b) { return a / b; }
    static V abs(V a) { return std::fabs(a); }
    static V log(V a) { return std::log(a); }
    static V exp(V a) { return std::exp(a); }
    static V roundToSingle(V a) { return static_cast<double>(static_cast<float>(a)); }
    static V select(M m, V a, V b) { return m ? a : b; }
    static M eq(V a, V b) { return a == b; }
    static M lt(V a, V b) { return a < b; }
    static M le(V a, V b) { return a <= b; }
    static M andM(M a, M b) { return a && b; }
    static M orM(M a, M b) { return a || b; }
    static M andNotM(M a, M b) { return !a && b; }
    static M allTrue() { return true; }

    static V loadSingles(const float* at) { return static_cast<double>(*at); }
    static void storeSingles(V v, float* at) { *at = static_cast<float>(v); }
    static void storeProven(M m, std::uint8_t* at) { *at = m ? 1 : 0; }
    // Each store's double and bound, before its decision: seen only by the identity tool's
    // probe, which looks for days near a midpoint.
    static void observeStore(V, V) {}
};

} // namespace penman::fastpath

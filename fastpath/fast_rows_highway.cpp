// The fast path on the widest vector unit of the processor, chosen at run time among the
// targets Highway compiles this file for (AVX-512, AVX2, SSE4 on x86, NEON on 64-bit ARM,
// WebAssembly SIMD, and a scalar target everywhere). Highway's own log and exp (its
// contrib/math, with their documented bounds) take the powers.
//
// The scalable vector targets (SVE, RISC-V V) have no lane count known at compile time,
// which the blocks here need: they are left out, and NEON serves on those processors.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128 | HWY_RVV)
#endif

// Everything that is not compiled per target comes first, outside the targets' regions.
#include "fast_constants.h"
#include "fast_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "fast_rows_highway.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
#define FASTPATH_LANES_NAMESPACE HWY_NAMESPACE
#include "chains-inl.h"
namespace penman::fastpath::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

struct VectorLanes {
    using D = hn::ScalableTag<double>;
    using F = hn::Rebind<float, D>;
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    static constexpr std::size_t LANES = HWY_LANES(double);
    // Highway's documented maxima (contrib/math/math-inl.h): Log 4, Exp 1 unit in the
    // last place.
    static constexpr double LOG_ULPS = 4.0;
    static constexpr double EXP_ULPS = 1.0;

    static V set(double c) { return hn::Set(D(), c); }
    static V add(V a, V b) { return hn::Add(a, b); }
    static V sub(V a, V b) { return hn::Sub(a, b); }
    static V mul(V a, V b) { return hn::Mul(a, b); }
    static V div(V a, V b) { return hn::Div(a, b); }
    static V abs(V a) { return hn::Abs(a); }
    static V log(V a) { return hn::Log(D(), a); }
    static V exp(V a) { return hn::Exp(D(), a); }
    static V roundToSingle(V a) { return hn::PromoteTo(D(), hn::DemoteTo(F(), a)); }
    static V select(M m, V a, V b) { return hn::IfThenElse(m, a, b); }
    static M eq(V a, V b) { return hn::Eq(a, b); }
    static M lt(V a, V b) { return hn::Lt(a, b); }
    static M le(V a, V b) { return hn::Le(a, b); }
    static M andM(M a, M b) { return hn::And(a, b); }
    static M orM(M a, M b) { return hn::Or(a, b); }
    static M andNotM(M a, M b) { return hn::AndNot(a, b); }
    static M allTrue() { return hn::FirstN(D(), LANES); }

    static V loadSingles(const float* at) { return hn::PromoteTo(D(), hn::LoadU(F(), at)); }
    static void storeSingles(V v, float* at) { hn::StoreU(hn::DemoteTo(F(), v), F(), at); }
    static void observeStore(V, V) {}
    static void storeProven(M m, std::uint8_t* at) {
        alignas(64) double flags[LANES];
        hn::StoreU(hn::IfThenElseZero(m, hn::Set(D(), 1.0)), D(), flags);
        for (std::size_t lane = 0; lane < LANES; ++lane)
            at[lane] = flags[lane] != 0.0 ? 1 : 0;
    }
};

void DewPointRowsHere(const FastBlock& block, const DecisionRule& rule) { dewPointRowsWith<VectorLanes>(block, rule); }
void WetBulbRowsHere(const FastBlock& block, const DecisionRule& rule) { wetBulbRowsWith<VectorLanes>(block, rule); }
std::int64_t TargetHere() { return HWY_TARGET; }

} // namespace penman::fastpath::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace penman::fastpath {

HWY_EXPORT(DewPointRowsHere);
HWY_EXPORT(WetBulbRowsHere);
HWY_EXPORT(TargetHere);

void dewPointRows(const FastBlock& block, const DecisionRule& rule) {
    HWY_DYNAMIC_DISPATCH(DewPointRowsHere)(block, rule);
}
void wetBulbRows(const FastBlock& block, const DecisionRule& rule) {
    HWY_DYNAMIC_DISPATCH(WetBulbRowsHere)(block, rule);
}

const char* fastPathTarget() {
    static const std::string name = std::string(hwy::TargetName(HWY_DYNAMIC_DISPATCH(TargetHere)())) + " (Highway)";
    return name.c_str();
}

} // namespace penman::fastpath
#endif

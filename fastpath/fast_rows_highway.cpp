// The fast path on the widest vector unit of the processor, chosen at run time among the
// targets Highway compiles this file for (AVX-512, AVX2, SSE4 on x86, NEON on 64-bit ARM,
// WebAssembly SIMD, and a scalar target everywhere). Highway's own log and exp (its
// contrib/math, with their documented bounds) take the powers.
//
// The scalable vector targets (SVE, RISC-V V) have no lane count known at compile time,
// which the blocks here need: they are left out, and NEON serves on those processors.
// PENMAN_FASTPATH_PORTABLE leaves this file empty (fast_rows_scalar.cpp is the fast path).
#if !defined(PENMAN_FASTPATH_PORTABLE)

#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128 | HWY_RVV)
#endif

// Everything that is not compiled per target comes first, outside the targets' regions.
#include "fast_constants.h"
#include "fast_rows.h"
#include "plain_store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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

// The loops over the UNROLL vectors are unrolled whatever the optimisation level: kept as
// loops (as GCC keeps four iterations at -O2), their vectors live in memory, not in
// registers, and the chain runs at a sixth of its speed.
#define EACH_VECTOR _Pragma("GCC unroll 16") for (std::size_t u = 0; u < UNROLL; ++u)

// One operation on each of the UNROLL vectors.
#define EACH(Type, expression)                                                                                         \
    Type result;                                                                                                       \
    EACH_VECTOR                                                                                                        \
    result.part[u] = expression;                                                                                       \
    return result

// The lanes: UNROLL vectors side by side, so that the long dependency chain of one group
// of rows overlaps with that of the next in the processor (each statement waits on the one
// before it; a single vector would leave the units idle for the latency of each step).
// More vectors hide more latency until the registers run out: with AVX-512's 32 vector
// registers the dew-point chain runs fastest on four (bench/capi_bench), the longer
// wet-bulb chain on two (it spills at three); the targets of 16 registers take two.
template <std::size_t VECTORS> struct VectorLanes {
    using D = hn::ScalableTag<double>;
    using F = hn::Rebind<float, D>;
    static constexpr std::size_t UNROLL = VECTORS;
    static constexpr std::size_t PER_VECTOR = HWY_LANES(double);
    static constexpr std::size_t LANES = UNROLL * PER_VECTOR;
    struct V {
        hn::Vec<D> part[UNROLL];
    };
    struct M {
        hn::Mask<D> part[UNROLL];
    };
    // Highway's documented maxima (contrib/math/math-inl.h): Log 4, Exp 1 unit in the
    // last place.
    static constexpr double LOG_ULPS = 4.0;
    static constexpr double EXP_ULPS = 1.0;

    HWY_INLINE static V set(double c) { EACH(V, hn::Set(D(), c)); }
    HWY_INLINE static V add(const V& a, const V& b) { EACH(V, hn::Add(a.part[u], b.part[u])); }
    HWY_INLINE static V sub(const V& a, const V& b) { EACH(V, hn::Sub(a.part[u], b.part[u])); }
    HWY_INLINE static V mul(const V& a, const V& b) { EACH(V, hn::Mul(a.part[u], b.part[u])); }
    HWY_INLINE static V div(const V& a, const V& b) { EACH(V, hn::Div(a.part[u], b.part[u])); }
    HWY_INLINE static V abs(const V& a) { EACH(V, hn::Abs(a.part[u])); }
    HWY_INLINE static V log(const V& a) { EACH(V, hn::Log(D(), a.part[u])); }
    HWY_INLINE static V exp(const V& a) { EACH(V, hn::Exp(D(), a.part[u])); }
    HWY_INLINE static V roundToSingle(const V& a) { EACH(V, hn::PromoteTo(D(), hn::DemoteTo(F(), a.part[u]))); }
    HWY_INLINE static V select(const M& m, const V& a, const V& b) {
        EACH(V, hn::IfThenElse(m.part[u], a.part[u], b.part[u]));
    }
    HWY_INLINE static M eq(const V& a, const V& b) { EACH(M, hn::Eq(a.part[u], b.part[u])); }
    HWY_INLINE static M lt(const V& a, const V& b) { EACH(M, hn::Lt(a.part[u], b.part[u])); }
    HWY_INLINE static M le(const V& a, const V& b) { EACH(M, hn::Le(a.part[u], b.part[u])); }
    HWY_INLINE static M andM(const M& a, const M& b) { EACH(M, hn::And(a.part[u], b.part[u])); }
    HWY_INLINE static M orM(const M& a, const M& b) { EACH(M, hn::Or(a.part[u], b.part[u])); }
    HWY_INLINE static M andNotM(const M& a, const M& b) { EACH(M, hn::AndNot(a.part[u], b.part[u])); }
    HWY_INLINE static M allTrue() { EACH(M, hn::FirstN(D(), PER_VECTOR)); }

    HWY_INLINE static V loadSingles(const float* at) {
        EACH(V, hn::PromoteTo(D(), hn::LoadU(F(), at + u * PER_VECTOR)));
    }
    HWY_INLINE static void storeSingles(const V& v, float* at) {
        EACH_VECTOR
        hn::StoreU(hn::DemoteTo(F(), v.part[u]), F(), at + u * PER_VECTOR);
    }
    HWY_INLINE static void observeStore(const V&, const V&) {}
    HWY_INLINE static void storeProven(const M& m, std::uint8_t* at) {
        alignas(64) double flags[PER_VECTOR];
        EACH_VECTOR {
            hn::StoreU(hn::IfThenElseZero(m.part[u], hn::Set(D(), 1.0)), D(), flags);
            for (std::size_t lane = 0; lane < PER_VECTOR; ++lane)
                at[u * PER_VECTOR + lane] = flags[lane] != 0.0 ? 1 : 0;
        }
    }
};
#undef EACH
#undef EACH_VECTOR

#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
constexpr std::size_t DEW_POINT_VECTORS = 4;
#else
constexpr std::size_t DEW_POINT_VECTORS = 2;
#endif
void DewPointRowsHere(const FastBlock& block, const DecisionRule& rule) {
    dewPointRowsWith<VectorLanes<DEW_POINT_VECTORS>>(block, rule);
}
void WetBulbRowsHere(const FastBlock& block, const DecisionRule& rule) { wetBulbRowsWith<VectorLanes<2>>(block, rule); }
std::int64_t TargetHere() { return HWY_TARGET; }

// plainStore of a vector of values: their Singles (as doubles), and in `plain` the lanes
// whose store is plain. The demotion rounds as the scalar conversion does (to nearest, in
// the default mode); a value out of range is replaced by 1 before it, so that no lane
// converts an infinity or overflows.
template <class D> HWY_INLINE hn::Vec<D> PlainSingles(D d, hn::Vec<D> value, hn::Mask<D>& plain) {
    const hn::Rebind<float, D> f;
    const auto inRange = hn::Le(hn::Abs(value), hn::Set(d, LARGEST_SINGLE));
    const auto single = hn::PromoteTo(d, hn::DemoteTo(f, hn::IfThenElse(inRange, value, hn::Set(d, 1.0))));
    const auto normalOrZero =
        hn::Or(hn::Eq(value, hn::Zero(d)), hn::Le(hn::Set(d, SMALLEST_NORMAL_SINGLE), hn::Abs(single)));
    plain = hn::And(inRange, normalOrZero);
    return single;
}

// plainStore on whole vectors of values, the last few one by one.
void PlainStoresHere(const double* typed, std::size_t count, float* singles, std::uint8_t* plain) {
    using D = hn::ScalableTag<double>;
    const D d;
    const hn::Rebind<float, D> f;
    const hn::Rebind<std::int32_t, D> i32;
    const hn::Rebind<std::uint8_t, D> u8;
    const std::size_t lanes = hn::Lanes(d);
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        hn::Mask<D> plainLanes;
        const auto single = PlainSingles(d, hn::LoadU(d, typed + i), plainLanes);
        const auto flag = hn::DemoteTo(u8, hn::DemoteTo(i32, hn::IfThenElseZero(plainLanes, hn::Set(d, 1.0))));
        hn::StoreU(hn::DemoteTo(f, single), f, singles + i);
        hn::StoreU(hn::And(hn::LoadU(u8, plain + i), flag), u8, plain + i);
    }
    plainStoresOneByOne(typed + i, count - i, singles + i, plain + i);
}

bool PlainRangeHere(const void* typed, std::size_t count, float* singles, float& least, float& most) {
    using D = hn::ScalableTag<double>;
    const D d;
    const hn::Rebind<float, D> f;
    const std::size_t lanes = hn::Lanes(d);
    const auto* bytes = static_cast<const unsigned char*>(typed);
    auto low = hn::Set(d, std::numeric_limits<double>::infinity());
    auto high = hn::Neg(low);
    auto plain = hn::Eq(low, low); // all true
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        double values[hn::MaxLanes(d)];
        std::memcpy(values, bytes + i * sizeof(double), lanes * sizeof(double));
        hn::Mask<D> plainLanes;
        const auto single = PlainSingles(d, hn::LoadU(d, values), plainLanes);
        plain = hn::And(plain, plainLanes);
        hn::StoreU(hn::DemoteTo(f, single), f, singles + i);
        low = hn::Min(low, single);
        high = hn::Max(high, single);
    }
    least = static_cast<float>(hn::GetLane(hn::MinOfLanes(d, low)));
    most = static_cast<float>(hn::GetLane(hn::MaxOfLanes(d, high)));
    const bool vectorsPlain = hn::AllTrue(d, plain);
    return plainRangeOneByOne(bytes + i * sizeof(double), count - i, singles + i, least, most) && vectorsPlain;
}

std::size_t CountWithinHere(const float* singles, const std::uint8_t* selected, std::size_t count, float low,
                            bool lowOpen, float high) {
    const hn::ScalableTag<float> f;
    const hn::Rebind<std::int32_t, decltype(f)> i32;
    const hn::Rebind<std::uint8_t, decltype(f)> u8;
    const std::size_t lanes = hn::Lanes(f);
    const auto lowBound = hn::Set(f, low);
    const auto highBound = hn::Set(f, high);
    std::size_t within = 0;
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto value = hn::LoadU(f, singles + i);
        const auto isSelected =
            hn::RebindMask(f, hn::Ne(hn::PromoteTo(i32, hn::LoadU(u8, selected + i)), hn::Zero(i32)));
        const auto aboveLow = lowOpen ? hn::Lt(lowBound, value) : hn::Le(lowBound, value);
        within += hn::CountTrue(f, hn::And(isSelected, hn::And(aboveLow, hn::Lt(value, highBound))));
    }
    return within + countWithinOneByOne(singles + i, selected + i, count - i, low, lowOpen, high);
}

} // namespace penman::fastpath::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace penman::fastpath {

HWY_EXPORT(DewPointRowsHere);
HWY_EXPORT(WetBulbRowsHere);
HWY_EXPORT(TargetHere);
HWY_EXPORT(PlainStoresHere);
HWY_EXPORT(PlainRangeHere);
HWY_EXPORT(CountWithinHere);

void dewPointRows(const FastBlock& block, const DecisionRule& rule) {
    HWY_DYNAMIC_DISPATCH(DewPointRowsHere)(block, rule);
}
void wetBulbRows(const FastBlock& block, const DecisionRule& rule) {
    HWY_DYNAMIC_DISPATCH(WetBulbRowsHere)(block, rule);
}

void plainStores(const double* typed, std::size_t count, float* singles, std::uint8_t* plain) {
    HWY_DYNAMIC_DISPATCH(PlainStoresHere)(typed, count, singles, plain);
}

bool plainRange(const void* typed, std::size_t count, float* singles, float& least, float& most) {
    return HWY_DYNAMIC_DISPATCH(PlainRangeHere)(typed, count, singles, least, most);
}
std::size_t countWithin(const float* singles, const std::uint8_t* selected, std::size_t count, float low, bool lowOpen,
                        float high) {
    return HWY_DYNAMIC_DISPATCH(CountWithinHere)(singles, selected, count, low, lowOpen, high);
}

const char* fastPathTarget() {
    static const std::string name = std::string(hwy::TargetName(HWY_DYNAMIC_DISPATCH(TargetHere)())) + " (Highway)";
    return name.c_str();
}

} // namespace penman::fastpath
#endif

#endif // !PENMAN_FASTPATH_PORTABLE

// The code of the fast path that is compiled once for each kind of lanes: the bounded
// arithmetic, the store decision, the statements of both chains and their run over a
// block. Its includer names the namespace it lands in (FASTPATH_LANES_NAMESPACE) and, under
// Highway's foreach_target, includes it once per target: the guard is Highway's toggle
// there, so that every target compiles this code with its own instruction set.
#if defined(HWY_TARGET_TOGGLE)
#if defined(PENMAN_FASTPATH_CHAINS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PENMAN_FASTPATH_CHAINS_INL_H
#undef PENMAN_FASTPATH_CHAINS_INL_H
#else
#define PENMAN_FASTPATH_CHAINS_INL_H
#endif
#define PENMAN_FASTPATH_CHAINS_BODY
#endif
#elif !defined(PENMAN_FASTPATH_CHAINS_INL_H)
#define PENMAN_FASTPATH_CHAINS_INL_H
#define PENMAN_FASTPATH_CHAINS_BODY
#endif

#ifdef PENMAN_FASTPATH_CHAINS_BODY
#undef PENMAN_FASTPATH_CHAINS_BODY

#include "fast_constants.h"
#include "fast_rows.h"
#include "plain_store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// Every operation and statement is inlined into the run over a block: the whole chain of a
// group of rows is one stretch of code whose values stay in registers.
#ifndef FASTPATH_INLINE
#if defined(__GNUC__)
#define FASTPATH_INLINE inline __attribute__((always_inline))
#else
#define FASTPATH_INLINE inline
#endif
#endif

namespace penman::fastpath::FASTPATH_LANES_NAMESPACE {

// In this order: each part uses the ones before it.
// clang-format off
#include "bounded.inc"
#include "single_decision.inc"
#include "chains.inc"
#include "chain_rows.inc"
// clang-format on

} // namespace penman::fastpath::FASTPATH_LANES_NAMESPACE

#endif

// The SSE unit's control word (MXCSR) of the calling thread, where there is an SSE unit:
// read and set around a call into the library (see arithmetic_scope.h).
#pragma once

#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace penman {

// Round to nearest, every exception masked, no flush to zero, no denormals taken as zero.
inline constexpr std::uint32_t DEFAULT_SSE_CONTROL = 0x1F80;

// Sets the default control word; returns the one before.
inline std::uint32_t setDefaultSseControl() {
#if defined(__SSE__) || defined(__x86_64__)
    const std::uint32_t before = _mm_getcsr();
    _mm_setcsr(DEFAULT_SSE_CONTROL);
    return before;
#else
    return DEFAULT_SSE_CONTROL;
#endif
}

inline void restoreSseControl([[maybe_unused]] std::uint32_t control) {
#if defined(__SSE__) || defined(__x86_64__)
    _mm_setcsr(control);
#endif
}

} // namespace penman

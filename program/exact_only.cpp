/*
 * Joins two sources with an or: the environment, read at the first exactOnly call and then kept,
 * and a flag that setExactOnly changes at run time, so setExactOnly(false) cannot undo the
 * environment's setting.
 */
#include "exact_only.h"

#include "fast_rows.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace penman {

namespace {

bool exactOnlyFromEnvironment() {
    const char* value = std::getenv("PENMAN_EXACT_ONLY");
    // Just the text "1" counts; "0", "true" or an empty value leave the switch off.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::atomic<bool> exactOnlyCalled{false};

} // namespace

bool exactOnly() {
    static const bool fromEnvironment = exactOnlyFromEnvironment();
    return fromEnvironment || exactOnlyCalled.load(std::memory_order_relaxed);
}

void setExactOnly(bool on) { exactOnlyCalled.store(on, std::memory_order_relaxed); }

const char* computePaths() {
#if defined(PENMAN_SOFT_EXTENDED)
    constexpr const char* EXACT = "software Extended";
#else
    constexpr const char* EXACT = "x87";
#endif
    // Static, so that the pointer returned stays valid after the call.
    static const std::string paths = std::string("fast path: ") + fastpath::fastPathTarget() + ", exact path: " + EXACT;
    return paths.c_str();
}

} // namespace penman

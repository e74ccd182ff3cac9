// The switch that sends every row of a bulk computation to the exact path, for auditing:
// the environment variable PENMAN_EXACT_ONLY=1 (read once), or a call of setExactOnly
// (the C interface's pet_set_exact_only).
#pragma once

namespace penman {

bool exactOnly();
void setExactOnly(bool on);

// Which paths this build has, for --version and the C interface:
// "fast path: AVX2 (Highway), exact path: x87".
const char* computePaths();

} // namespace penman

// power(x, y): x raised to y with the program's own case rules, and its two steps.
#pragma once

#include "extended.h"
#include "fault.h"

namespace penman {

// The negative-base fault (a negative x with a fractional y) is raised as a RuntimeFault
// at `site`, the location of this call; every other fault leaves as an ArithmeticFault
// and belongs to the statement that called power.
Extended power(Extended x, Extended y, Location site);

// Natural logarithm: ln2 · log2(x), with log2(1 + u) for x just above 1.
Extended extLn(Extended x);
// e^z as 2^(z · log2 e).
Extended extExp(Extended z);

} // namespace penman

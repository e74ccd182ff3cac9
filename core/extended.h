// Extended: the evaluation type of every statement, the 80-bit extended format (64-bit
// significand, 15-bit exponent), each operation rounded to nearest, ties to even.
//
// One implementation is built, chosen at configure time; both offer the same operations:
//   +, -, *, / and unary -          one rounding each; events become ArithmeticFault
//   compare, <, >, <=, >=, ==       signalling: a NaN operand is fault 5
//   abs                             exact
//   roundToInteger                  nearest integer, ties to even
//   toInt64, toInt32                rounded to nearest; no fit is fault 5 (64-bit) or 6 (32-bit)
//   scaleByPowerOfTwo               exact, overflow is fault 6
//   log2Product, log2OnePlusProduct y·log2(x) and y·log2(1+u), one rounding each
//   exp2MinusOne                    2^a − 1, one rounding
//   storeSingle                     to the nearest Single; beyond the Single range is fault 6
//   setArithmeticMode, restoreArithmeticMode
//
// PENMAN_SOFT_EXTENDED selects the software implementation (integer arithmetic, any
// processor); otherwise it is the x87 unit's.
#pragma once

#if defined(PENMAN_SOFT_EXTENDED)
#include "soft/extended_soft.h"
#else
#include "x87/extended_x87.h"
#endif

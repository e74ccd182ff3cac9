#include "extended.h"

namespace penman {

namespace x87 {

void signalFault(std::uint16_t status, OperationKind kind) {
    asm volatile("fnclex");
    throw ArithmeticFault{classify(status, kind)};
}

} // namespace x87

namespace {
// Control word: all six events masked (bits 0-5), precision control 11 (64-bit
// significand), rounding control 00 (to nearest, ties to even).
constexpr std::uint16_t ARITHMETIC_MODE = 0x037F;
thread_local std::uint16_t modeBeforeStart = ARITHMETIC_MODE;
} // namespace

void setArithmeticMode() {
    std::uint16_t mode = ARITHMETIC_MODE;
    asm volatile("fnstcw %0" : "=m"(modeBeforeStart));
    asm volatile("fnclex\n\tfldcw %0" : : "m"(mode));
}

void restoreArithmeticMode() { asm volatile("fnclex\n\tfldcw %0" : : "m"(modeBeforeStart)); }

// fnstenv writes the control word, the status word with the caller's events, the tag word
// and the last instruction's pointers; fldenv loads them all back. The register stack is
// empty on both sides of a call, so the tags are the same at the end as at the start.
HostArithmetic enterArithmeticScope() {
    HostArithmetic host;
    std::uint16_t mode = ARITHMETIC_MODE;
    asm volatile("fnstenv %0" : "=m"(host.environment));
    asm volatile("fnclex\n\tfldcw %0" : : "m"(mode));
    x87::checkingEachOperation = false;
    return host;
}

void leaveArithmeticScope(const HostArithmetic& host) { asm volatile("fldenv %0" : : "m"(host.environment)); }

} // namespace penman

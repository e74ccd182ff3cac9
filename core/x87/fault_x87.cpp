#include "extended.h"

namespace penman {

namespace x87 {

void signalFault(std::uint16_t status, OperationKind kind) {
    asm volatile("fnclex");
    if (status & STATUS_INVALID) {
        if (kind == OperationKind::SmallIntegerConversion)
            throw ArithmeticFault{FAULT_OVERFLOW};
        if (kind == OperationKind::Division)
            throw ArithmeticFault{FAULT_DIVISION_BY_ZERO};
        throw ArithmeticFault{FAULT_ILLEGAL_FUNCTION_CALL};
    }
    if (status & STATUS_ZERO_DIVIDE)
        throw ArithmeticFault{FAULT_DIVISION_BY_ZERO};
    throw ArithmeticFault{FAULT_OVERFLOW};
}

} // namespace x87

void raiseFault(FaultCode code) {
    if (!x87::checkingEachOperation && signalledFault())
        throw FindFirstFault{};
    throw ArithmeticFault{code};
}

void raiseFault(FaultCode code, Location site) {
    if (!x87::checkingEachOperation && signalledFault())
        throw FindFirstFault{};
    throw RuntimeFault{code, site};
}

namespace {
// Control word: all six events masked (bits 0-5), precision control 11 (64-bit
// significand), rounding control 00 (to nearest, ties to even).
constexpr std::uint16_t ARITHMETIC_MODE = 0x037F;
std::uint16_t modeBeforeStart = ARITHMETIC_MODE;
} // namespace

void setArithmeticMode() {
    std::uint16_t mode = ARITHMETIC_MODE;
    asm volatile("fnstcw %0" : "=m"(modeBeforeStart));
    asm volatile("fnclex\n\tfldcw %0" : : "m"(mode));
}

void restoreArithmeticMode() { asm volatile("fnclex\n\tfldcw %0" : : "m"(modeBeforeStart)); }

} // namespace penman

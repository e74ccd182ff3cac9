// The event flags of the software Extended and the faults made of them.
#include "soft_internal.h"

namespace penman::soft {

namespace {
// The sticky event flags, and whether each operation throws its event at once.
unsigned pendingEvents = 0;
bool checkingEachOperation = false;

[[noreturn]] void throwFault(unsigned events, internal::OperationKind kind) {
    using internal::OperationKind;
    pendingEvents = 0;
    if (events & internal::EVENT_INVALID) {
        if (kind == OperationKind::SmallIntegerConversion)
            throw ArithmeticFault{FAULT_OVERFLOW};
        if (kind == OperationKind::Division)
            throw ArithmeticFault{FAULT_DIVISION_BY_ZERO};
        throw ArithmeticFault{FAULT_ILLEGAL_FUNCTION_CALL};
    }
    if (events & internal::EVENT_ZERO_DIVIDE)
        throw ArithmeticFault{FAULT_DIVISION_BY_ZERO};
    throw ArithmeticFault{FAULT_OVERFLOW};
}
} // namespace

void internal::signalEvent(unsigned events, OperationKind kind) {
    if (checkingEachOperation)
        throwFault(events, kind);
    pendingEvents |= events;
}

void clearEvents() { pendingEvents = 0; }

std::optional<FaultCode> signalledFault() {
    if (pendingEvents == 0) [[likely]]
        return std::nullopt;
    if (pendingEvents & internal::EVENT_INVALID)
        return FAULT_ILLEGAL_FUNCTION_CALL;
    return (pendingEvents & internal::EVENT_ZERO_DIVIDE) ? FAULT_DIVISION_BY_ZERO : FAULT_OVERFLOW;
}

CheckingEachOperation::CheckingEachOperation() {
    clearEvents();
    checkingEachOperation = true;
}

CheckingEachOperation::~CheckingEachOperation() {
    checkingEachOperation = false;
    clearEvents();
}

void raiseFault(FaultCode code) {
    if (!checkingEachOperation && signalledFault())
        throw FindFirstFault{};
    throw ArithmeticFault{code};
}

void raiseFault(FaultCode code, Location site) {
    if (!checkingEachOperation && signalledFault())
        throw FindFirstFault{};
    throw RuntimeFault{code, site};
}

void setArithmeticMode() { clearEvents(); }
void restoreArithmeticMode() { clearEvents(); }

} // namespace penman::soft

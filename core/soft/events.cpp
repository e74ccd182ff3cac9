// The event flags of the software Extended and the faults made of them.
#include "soft_internal.h"

#include "penman_tls.h"

namespace penman::soft {

namespace {
// The sticky event flags, and whether each operation throws its event at once: each
// thread's own, as an x87 unit's are (initial-exec, as penman_tls.h tells why).
thread_local PENMAN_TLS_MODEL unsigned pendingEvents = 0;
thread_local PENMAN_TLS_MODEL bool checkingEachOperation = false;

FaultCode classify(unsigned events, OperationKind kind) {
    return classifyEvents(events & internal::EVENT_INVALID, events & internal::EVENT_ZERO_DIVIDE, kind);
}
} // namespace

void internal::signalEvent(unsigned events, OperationKind kind) {
    if (checkingEachOperation) {
        pendingEvents = 0;
        throw ArithmeticFault{classify(events, kind)};
    }
    pendingEvents |= events;
}

void clearEvents() { pendingEvents = 0; }

std::optional<FaultCode> signalledFault() {
    if (pendingEvents == 0) [[likely]]
        return std::nullopt;
    return classify(pendingEvents, OperationKind::Arithmetic);
}

CheckingEachOperation::CheckingEachOperation() {
    clearEvents();
    checkingEachOperation = true;
}

CheckingEachOperation::~CheckingEachOperation() {
    checkingEachOperation = false;
    clearEvents();
}

bool eventPendingUnchecked() { return !checkingEachOperation && pendingEvents != 0; }

void setArithmeticMode() { clearEvents(); }
void restoreArithmeticMode() { clearEvents(); }

HostArithmetic enterArithmeticScope() {
    const HostArithmetic host{pendingEvents, checkingEachOperation};
    pendingEvents = 0;
    checkingEachOperation = false;
    return host;
}

void leaveArithmeticScope(const HostArithmetic& host) {
    pendingEvents = host.pendingEvents;
    checkingEachOperation = host.checkingEachOperation;
}

} // namespace penman::soft

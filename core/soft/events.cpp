// The event flags of the software Extended and the faults made of them.
#include "soft_internal.h"

namespace penman::soft {

namespace {
// The sticky event flags, and whether each operation throws its event at once: each
// thread's own, as the x87 unit's flags are (the batch mode computes rows on many threads).
thread_local unsigned pendingEvents = 0;
thread_local bool checkingEachOperation = false;

FaultCode classify(unsigned events, OperationKind kind) {
    return classifyEvents(events & internal::EVENT_INVALID, events & internal::EVENT_ZERO_DIVIDE, kind);
}

// An event already signalled in this statement came before the fault being raised: the
// statement must be evaluated again to find which operation met it.
void findFirstFaultWhenOneIsPending() {
    if (!checkingEachOperation && pendingEvents != 0)
        throw FindFirstFault{};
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

void raiseFault(FaultCode code) {
    findFirstFaultWhenOneIsPending();
    throw ArithmeticFault{code};
}

void raiseFault(FaultCode code, Location site) {
    findFirstFaultWhenOneIsPending();
    throw RuntimeFault{code, site};
}

void setArithmeticMode() { clearEvents(); }
void restoreArithmeticMode() { clearEvents(); }

} // namespace penman::soft

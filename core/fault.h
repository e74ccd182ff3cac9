// Run-time faults: the codes, the site at which a fault is detected, and the two
// exception types that carry them.
#pragma once

#include <cstdint>

namespace penman {

enum FaultCode : std::int16_t {
    FAULT_ILLEGAL_FUNCTION_CALL = 5,
    FAULT_OVERFLOW = 6,
    FAULT_DIVISION_BY_ZERO = 11,
};

// A location number: the "program counter" printed by the error line. Every detection
// site of a main program has its own, positive and growing in program order.
using Location = int;

// The detection sites of one statement: the check that ends it, and the call of `power`
// inside it (every statement calls `power` at most once). A statement without a `power`
// call leaves `powerCall` at 0.
struct StatementSite {
    Location check = 0;
    Location powerCall = 0;
};

// The signal of a run-time fault: it leaves the main program and goes to the fault report.
struct RuntimeFault {
    FaultCode code;
    Location site;
};

// A fault signalled by one Extended operation. It has a code but no site yet: the
// statement that evaluates the operation turns it into a RuntimeFault at its own check.
struct ArithmeticFault {
    FaultCode code;
};

// The kind of an operation decides the code of an invalid one.
enum class OperationKind { Arithmetic, Division, SmallIntegerConversion };

// The code of the events that one operation of `kind` signalled, by the classification
// rules tried in order: invalid (6 for a conversion to a 16- or 32-bit integer, 11 for a
// division, 5 otherwise), then division by zero (11), then overflow (6).
constexpr FaultCode classifyEvents(bool invalid, bool divisionByZero, OperationKind kind) {
    if (invalid) {
        if (kind == OperationKind::SmallIntegerConversion)
            return FAULT_OVERFLOW;
        return kind == OperationKind::Division ? FAULT_DIVISION_BY_ZERO : FAULT_ILLEGAL_FUNCTION_CALL;
    }
    return divisionByZero ? FAULT_DIVISION_BY_ZERO : FAULT_OVERFLOW;
}

// Thrown inside a statement when the first of its faults is not yet known: the statement
// is then evaluated again with every operation checked.
struct FindFirstFault {};

// raiseFault of both arithmetics: a fault that an operation detects by itself (a bad
// argument, a negative base). If an earlier operation of the statement has already
// signalled an event (and operations are not checked one by one), that event is the first
// fault: FindFirstFault is thrown so that the statement is evaluated again with every
// operation checked. Otherwise this is the first fault: an ArithmeticFault, or with a site
// a RuntimeFault at that site. Each arithmetic names its own with its test of an earlier
// event (`inline constexpr RaiseFault<eventPendingUnchecked> raiseFault{}`), so that the
// software and the x87 one live side by side in the test that compares them.
template <bool (*eventPendingUnchecked)()> struct RaiseFault {
    [[noreturn]] void operator()(FaultCode code) const {
        if (eventPendingUnchecked())
            throw FindFirstFault{};
        throw ArithmeticFault{code};
    }
    [[noreturn]] void operator()(FaultCode code, Location site) const {
        if (eventPendingUnchecked())
            throw FindFirstFault{};
        throw RuntimeFault{code, site};
    }
};

} // namespace penman

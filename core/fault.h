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

// Thrown inside a statement when the first of its faults is not yet known: the statement
// is then evaluated again with every operation checked.
struct FindFirstFault {};

} // namespace penman

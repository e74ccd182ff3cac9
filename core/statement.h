// One statement: a formula evaluated in Extended, with the check that ends it.
#pragma once

#include "extended.h"
#include "fault.h"
#include "single.h"

namespace penman {

// Runs `formula` as one statement whose check is at `check` and returns its result.
// The normal path evaluates and tests the events once. If the test finds an event, or an
// operation met a fault that may not be the first, the statement is evaluated again with
// every operation checked, and its first fault is raised at `check`. A RuntimeFault that
// `power` raised at its own call passes through unchanged.
template <class Formula> auto runStatement(Location check, Formula&& formula) -> decltype(formula()) {
    try {
        auto result = formula();
        if (!signalledFault()) [[likely]]
            return result;
    } catch (const ArithmeticFault& fault) {
        throw RuntimeFault{fault.code, check}; // detected with no earlier event: the first
    } catch (const FindFirstFault&) {
    }
    try {
        const CheckingEachOperation checking;
        // No operation of the statement signals: the events came from before it.
        return formula();
    } catch (const ArithmeticFault& fault) {
        throw RuntimeFault{fault.code, check};
    }
}

// A statement that stores its result: the store is its last operation.
template <class Formula> Single evaluateStatement(Location check, Formula&& formula) {
    return runStatement(check, [&] { return storeSingle(formula()); });
}

// The store of a typed observation: a value beyond the Single range is fault 6 here.
inline Single storeInput(Extended value, Location check) {
    return evaluateStatement(check, [&] { return value; });
}

} // namespace penman

// One statement: a formula evaluated in Extended and stored as a Single, with the check
// that ends it.
#pragma once

#include "extended.h"
#include "fault.h"
#include "single.h"

namespace penman {

// Evaluates `formula` and stores its result. The first fault of any operation in it,
// the store included, stops the statement and is raised at the statement's check; a
// RuntimeFault that `power` raised at its own call passes through unchanged.
template <class Formula> Single evaluateStatement(Location check, Formula&& formula) {
    try {
        return storeSingle(formula());
    } catch (const ArithmeticFault& fault) {
        throw RuntimeFault{fault.code, check};
    }
}

// The store of a typed observation: a value beyond the Single range is fault 6 here.
inline Single storeInput(Extended value, Location check) {
    return evaluateStatement(check, [&] { return value; });
}

} // namespace penman

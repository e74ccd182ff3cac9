// The arithmetic environment of the calling thread for the length of a scope, for a library
// whose host may leave anything in it: the scope saves the caller's environment, clears the
// events the host left behind, sets the arithmetic mode, and gives the caller's environment
// back (its mode and its events) when it ends. A main program sets the mode once at its start
// instead (setArithmeticMode).
//
// On the x87 unit the environment is the unit's control and status words (fnstenv/fldenv);
// for the software Extended it is the calling thread's event flags. Where there is an SSE
// unit its control word is set to the default too (round to nearest, no flush of
// subnormals to zero, all exceptions masked) and given back: the double arithmetic of the
// number texts must not round in a host's mode, nor a host's "denormals are zero" flag turn
// a small value into 0.
#pragma once

#include "extended.h"
#include "sse_control.h"

#include <cstdint>

namespace penman {

class ArithmeticScope {
public:
    ArithmeticScope() : saved_(enterArithmeticScope()), savedSseControl_(setDefaultSseControl()) {}
    ~ArithmeticScope() {
        restoreSseControl(savedSseControl_);
        leaveArithmeticScope(saved_);
    }
    ArithmeticScope(const ArithmeticScope&) = delete;
    ArithmeticScope& operator=(const ArithmeticScope&) = delete;

private:
    HostArithmetic saved_;
    std::uint32_t savedSseControl_;
};

} // namespace penman

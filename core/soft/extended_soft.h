// Extended in software, made penman's own: the type and its operations of
// software_extended.h under the names that the x87 implementation has.
#pragma once

#include "software_extended.h"

namespace penman {

using Extended = soft::Extended;
using Ordering = soft::Ordering;
using CheckingEachOperation = soft::CheckingEachOperation;

using soft::operator+;
using soft::operator-;
using soft::operator*;
using soft::operator/;
using soft::operator<;
using soft::operator>;
using soft::operator<=;
using soft::operator>=;
using soft::operator==;
using soft::abs;
using soft::clearEvents;
using soft::compare;
using soft::enterArithmeticScope;
using soft::eventPendingUnchecked;
using soft::exp2MinusOne;
using soft::HostArithmetic;
using soft::leaveArithmeticScope;
using soft::log2OnePlusProduct;
using soft::log2Product;
using soft::raiseFault;
using soft::restoreArithmeticMode;
using soft::roundToInteger;
using soft::scaleByPowerOfTwo;
using soft::setArithmeticMode;
using soft::signalledFault;
using soft::storeSingle;
using soft::toInt32;
using soft::toInt64;

} // namespace penman

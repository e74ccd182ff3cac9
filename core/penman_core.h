// The Penman core: the arithmetic model (Single storage, Extended evaluation), the power
// operation, the faults, and the formula statements of both programs.
#pragma once

#include "constants.h"
#include "extended.h"
#include "fault.h"
#include "power.h"
#include "single.h"
#include "statement.h"
#include "statements.h"
#include "wetbulb_statements.h"

// The observation a column's name stands for, by the rule of a table's header: the name
// without the blanks and tabs around it, compared without regard to case ("  qs\t" is
// Qs). The table mode's header, the C interface and through it every package use this one
// rule.
#pragma once

#include "program_description.h"

#include <array>
#include <string_view>

namespace penman {

// The column names of the observations in the order asked ("Qs", "Ta", "Td" or "Tw", "vp", "p").
std::array<std::string_view, DAY_OBSERVATIONS> observationNames(const ProgramDescription& program);

// Whether `label` names the column `name` by that rule.
bool namesColumn(std::string_view label, std::string_view name);

// The observation (0 Qs ... 4 p, in the order asked) that `label` names, or -1.
int observationIndex(const ProgramDescription& program, std::string_view label);

} // namespace penman

// Texts from the input shown in the error column and on standard error: every control
// byte (below 32, except the tab) and DEL becomes a visible escape such as \x1b, so that
// showing the table or the summary can never drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace penman::batch {

std::string visibleText(std::string_view text);

} // namespace penman::batch

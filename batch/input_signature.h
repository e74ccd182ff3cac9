// What the first bytes of an input tell when it is no text table at all: UTF-16 text (a
// spreadsheet's "Unicode text"), a zip archive (an .xlsx or .ods workbook), an old binary
// workbook, compressed data, a PDF, or other binary data. Said in place of the header's
// missing columns, with what to do instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace penman::batch {

// The problem, or nothing for an input that may be text. `start` is the first bytes.
std::optional<std::string> notATextTable(std::string_view start);

} // namespace penman::batch

/*
 * Compares the start of the input with one signature after another, and the first match decides
 * the message. The search for a NUL byte comes last because UTF-16 text and the binary formats can
 * hold NULs too, and would otherwise get the less helpful answer. An empty start matches nothing.
 */
#include "input_signature.h"

namespace penman::batch {

namespace {

// substr stops at the end of a shorter text, so an input of fewer bytes than the prefix simply
// compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

std::optional<std::string> notATextTable(std::string_view start) {
    // UTF-16 with its byte-order mark, or without one: ASCII text with a NUL beside each byte.
    const bool utf16 = startsWith(start, "\xFF\xFE") || startsWith(start, "\xFE\xFF") ||
                       (start.size() >= 4 && ((start[0] != '\0' && start[1] == '\0' && start[3] == '\0') ||
                                              (start[0] == '\0' && start[1] != '\0' && start[2] == '\0')));
    // Without a mark, "a,b" begins 61 00 2C 00 in little-endian order (bytes 1 and 3 are NUL) and
    // 00 61 00 2C in big-endian order (bytes 0 and 2).
    if (utf16)
        return std::string("the input is UTF-16 text (a spreadsheet's \"Unicode text\"), not UTF-8: save the "
                           "sheet as \"CSV UTF-8\", or convert the file with iconv -f UTF-16 -t UTF-8");
    if (startsWith(start, "PK\x03\x04"))
        return std::string("the input is a zip archive (an .xlsx or .ods workbook is one), not a text table: save "
                           "the sheet as CSV");
    if (startsWith(start, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return std::string("the input is a binary workbook (.xls), not a text table: save the sheet as CSV");
    if (startsWith(start, "\x1F\x8B"))
        return std::string("the input is gzip-compressed: decompress it first (zcat FILE | ... --csv)");
    if (startsWith(start, "%PDF"))
        return std::string("the input is a PDF document, not a text table");
    if (start.find('\0') != std::string_view::npos)
        return std::string("the input holds NUL bytes: it is binary data, not a text table");
    return std::nullopt;
}

} // namespace penman::batch

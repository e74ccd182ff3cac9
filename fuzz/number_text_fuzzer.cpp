// numberText over Single bit patterns: every finite Single gives 3 to 14 characters, a
// leading blank or "-", a trailing blank, and a text that reads back to the same text.
//
// Reading back: the text is read with readNumberField and stored as a Single r. A text
// stands for every Single that shows the same seven digits; r is the Single nearest to
// the decimal written. So numberText(r) must equal the text, with one honest exception:
// the text of a Single v whose seven digits were rounded up or down onto a decimal that
// lies nearer to another Single r, whose own text differs (" 1E+28 " is the text of a
// Single below 10^28, while the Single nearest to 10^28 lies above it and shows
// " 9.999999E+27 " because the seventh-digit rounding ignores digits 9 to 18). That
// exception is accepted only when v really is not the Single nearest to the decimal
// (strtof, correctly rounded, tells independently) and r is.
//
// The fast text of the table mode must be the same text without its blanks.
#include "console.h"
#include "fast_number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using penman::Single;

[[noreturn]] void fail(const char* what, Single value, const std::string& text, const std::string& other) {
    std::fprintf(stderr, "%s: bits 0x%08x (%.9g) text \"%s\" other \"%s\"\n", what, value.bits(),
                 static_cast<double>(value.toFloat()), text.c_str(), other.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    penman::setArithmeticMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    std::uint32_t bits;
    std::memcpy(&bits, data, 4);
    const Single value = Single::fromBits(bits);
    if (!std::isfinite(value.toFloat()))
        return 0;

    const std::string text = penman::numberText(value);
    if (text.size() < 3 || text.size() > 14)
        fail("length outside 3 to 14", value, text, "");
    if ((text.front() != ' ' && text.front() != '-') || text.back() != ' ')
        fail("not a leading blank or minus and a trailing blank", value, text, "");
    if ((text.front() == '-') != std::signbit(value.toFloat()) && value.toFloat() != 0.0f)
        fail("sign character against the sign", value, text, "");

    char fast[penman::NUMBER_TEXT_ROOM];
    const std::string fastText(fast, penman::numberTextWithoutBlanks(value, fast));
    if (fastText != text.substr(text.front() == ' ' ? 1 : 0, text.size() - (text.front() == ' ' ? 2 : 1)))
        fail("the fast text is another", value, text, fastText);

    std::size_t position = 0;
    const penman::Extended read = penman::readNumberField(text, position);
    if (position != text.size())
        fail("the text is not one whole field", value, text, "");
    const Single readBack = penman::storeSingle(read);
    const std::string readBackText = penman::numberText(readBack);
    if (readBackText == text)
        return 0;

    const float nearest = std::strtof(text.c_str(), nullptr);
    if (Single::fromFloat(nearest) == value || !(Single::fromFloat(nearest) == readBack))
        fail("reads back to another text", value, text, readBackText);
    return 0;
}

// Debian's emscripten (3.1.6) comes with libc++ 13, which lacks std::bit_cast of C++20 (it
// came with libc++ 14). Its compiler has the builtin that bit_cast is made of: this header,
// included first into every file of the web build only, gives it its standard name there.
#pragma once

#include <bit>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From)) [[nodiscard]] constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

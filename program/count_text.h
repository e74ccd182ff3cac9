// A count with its noun in messages: "1 row", "12 rows".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace penman {

inline std::string countText(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

inline std::string rowCount(std::uint64_t count) { return countText(count, "row", "rows"); }

} // namespace penman

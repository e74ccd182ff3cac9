// The powers of ten of the fast number text, one set for each binade of the Singles.
#include "fast_number_text.h"

#include <cstdlib>
#include <string>

namespace penman::fast_number_text {

namespace {

// The double nearest to 10^n, as strtod reads it.
double nearestPowerOfTen(int n) {
    const std::string text = "1e" + std::to_string(n);
    return std::strtod(text.c_str(), nullptr);
}

BinadeScalings makeScalings() {
    BinadeScalings table{};
    for (int biased = 1; biased <= 254; ++biased) {
        const int k = decimalExponentEstimate(biased - 127);
        table.binade[biased] = {nearestPowerOfTen(k + 1), {nearestPowerOfTen(6 - k), nearestPowerOfTen(5 - k)}, k};
    }
    return table;
}

} // namespace

const BinadeScalings SCALINGS = makeScalings();

} // namespace penman::fast_number_text

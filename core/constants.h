// The constants of the formulas, each at the width in which it enters its formula:
// a Single constant is the Single nearest to its decimal, a double constant the nearest
// binary64 value (never narrowed to Single), an integer a 16-bit integer. Every one of
// them enters an Extended operation exactly. Names spell the decimal: K_0_1706 is 0.1706.
#pragma once

#include "extended.h"
#include "single.h"

#include <bit>
#include <cstdint>

namespace penman::constants {

constexpr Single single(std::uint32_t bits) { return Single::fromBits(bits); }
constexpr Extended binary64(std::uint64_t bits) { return Extended::fromDouble(std::bit_cast<double>(bits)); }
constexpr Extended integer16(std::int16_t value) { return Extended::fromInteger(value); }

// Net radiation, computeQn.
inline constexpr Single K_0_1706 = single(0x3E2EB1C4);
inline constexpr Single K_0_0001256 = single(0x3903B37E);
inline constexpr Single K_17_8 = single(0x418E6666);
inline constexpr Single K_1_87 = single(0x3FEF5C29); // exponent
inline constexpr Single K_0_0022485 = single(0x3B135B92);
inline constexpr Single K_0_000001364 = single(0x35B712AF);
inline constexpr Single K_7_2 = single(0x40E66666);
inline constexpr Single K_1_02 = single(0x3F828F5C);

// The delta/gamma weights, computeDeltaRatio and computeGammaRatio.
inline constexpr Single K_0_00066 = single(0x3A2D03DA);
inline constexpr Extended K_7 = integer16(7); // exponent
inline constexpr Single K_0_00815 = single(0x3C058794);
inline constexpr Single K_0_8912 = single(0x3F6425AF);
inline constexpr Single K_1 = single(0x3F800000);

// Saturation vapour pressure, satVapourPressure.
inline constexpr Extended K_8 = integer16(8); // exponent, also in computeDewPointE
inline constexpr Single K_0_00738 = single(0x3BF1D3ED);
inline constexpr Single K_0_8072 = single(0x3F4EA4A9);
inline constexpr Single K_1_8 = single(0x3FE66666);
inline constexpr Extended K_48 = integer16(48);
inline constexpr Extended K_0_000019 = binary64(0x3EF3EC460ED80A18);
inline constexpr Extended K_0_001316 = binary64(0x3F558FB43D89CE4A);
inline constexpr Single K_33_8639 = single(0x420774A2);

// Vapour pressure from the dew point, computeDewPointE.
inline constexpr Single K_112 = single(0x42E00000);
inline constexpr Single K_0_1 = single(0x3DCCCCCD);
inline constexpr Single K_0_9 = single(0x3F666666);

// The aerodynamic term and PET, computeEa and computePET.
inline constexpr Single K_0_88 = single(0x3F6147AE); // exponent
inline constexpr Single K_0_42 = single(0x3ED70A3D);
inline constexpr Single K_0_0029 = single(0x3B3E0DED);
inline constexpr Single K_0_7 = single(0x3F333333);

// Wet-bulb vapour pressure (273.16, not 273.15).
inline constexpr Single K_273_16 = single(0x4388947B);
inline constexpr Single K_0_01 = single(0x3C23D70A);
inline constexpr Single K_255_38 = single(0x437F6148);
inline constexpr Single K_338_72 = single(0x43A95C29);
inline constexpr Extended K_0 = integer16(0);
inline constexpr Extended K_2839683_144 = binary64(0x4145AA41926E978D);
inline constexpr Extended K_212_56384 = binary64(0x406A920AFA2F05A7);
inline constexpr Extended K_2502535_259 = binary64(0x414317C3A126E979);
inline constexpr Extended K_2385_76424 = binary64(0x40A2A3874A771C97);
inline constexpr Extended K_1619_0073 = binary64(0x40994C0779A6B50B);
inline constexpr Single K_0_15577 = single(0x3E1F822C);
inline constexpr Extended K_1_INTEGER = integer16(1);
inline constexpr Single K_100 = single(0x42C80000);

} // namespace penman::constants

// The fast path against the exact path in the page's build (WebAssembly, the software
// Extended, the plain-double lanes), bit for bit, as the native tests hold them: the
// near-midpoint days of tests/fastpath/ (which must differ somewhere when the doubles'
// own Singles are taken with no margin and no bound: the check can fail), and a slice of
// realistic and of extreme and threshold days. Node runs it; it exits 1 on any difference.
//
//   fastpath_identity_wasm.js NEAR_MIDPOINTS_DEWPOINT NEAR_MIDPOINTS_WETBULB
#include "arithmetic_scope.h"
#include "day_sets.h"
#include "dewpoint_program.h"
#include "fast_identity.h"
#include "wetbulb_program.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {

using namespace penman;
using fastpath::day_sets::Day;
using fastpath::day_sets::Set;

constexpr std::uint64_t REALISTIC_SLICE = 200000;
constexpr std::uint64_t MIXED_SLICE = 100000;

bool failed = false;

void check(bool ok, const char* program, const char* what, const IdentityCounts& counts) {
    std::printf("%s %s: %" PRIu64 " days, %" PRIu64 " on the exact path, %" PRIu64 " differences: %s\n", program, what,
                counts.rows, counts.exactPath, counts.differences, ok ? "ok" : "FAILED");
    failed = failed || !ok;
}

std::vector<Day> generated(Set set, std::uint64_t count, bool wetBulb) {
    return fastpath::day_sets::daysOf(set, 7, count, wetBulb);
}

void checkProgram(const ProgramDescription& program, bool wetBulb, const char* nearMidpointsFile) {
    const std::vector<Day> near = fastpath::day_sets::readDaysFile(nearMidpointsFile);
    const IdentityCounts proven = compareWithExactPath(program, near, {});
    check(near.size() > 100 && proven.differences == 0, program.name, "near-midpoint days", proven);
    const IdentityCounts careless = compareWithExactPath(program, near, {.withoutMargin = true});
    check(careless.differences > 0, program.name, "near-midpoint days without margin (must differ)", careless);

    const IdentityCounts realistic =
        compareWithExactPath(program, generated(Set::Realistic, REALISTIC_SLICE, wetBulb), {});
    check(realistic.differences == 0 &&
              static_cast<double>(realistic.exactPath) < 1e-3 * static_cast<double>(realistic.rows),
          program.name, "realistic days", realistic);
    const IdentityCounts mixed = compareWithExactPath(program, generated(Set::Mixed, MIXED_SLICE, wetBulb), {});
    check(mixed.differences == 0 && mixed.exactPath < mixed.rows, program.name, "extreme and threshold days", mixed);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fastpath_identity_wasm NEAR_MIDPOINTS_DEWPOINT NEAR_MIDPOINTS_WETBULB\n");
        return 2;
    }
    const ArithmeticScope arithmetic;
    checkProgram(dewpoint::DEW_POINT_PROGRAM, false, argv[1]);
    checkProgram(wetbulb::WET_BULB_PROGRAM, true, argv[2]);
    return failed ? 1 : 0;
}

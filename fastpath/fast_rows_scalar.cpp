// The fast path of the portable build (PENMAN_FASTPATH_PORTABLE): one row at a time. A
// build of every file of this folder with -DPENMAN_FASTPATH_PORTABLE needs nothing but the
// compiler; without it this file is empty and fast_rows_highway.cpp is the fast path.
#if defined(PENMAN_FASTPATH_PORTABLE)
#include "fast_rows.h"
#include "plain_store.h"
#include "scalar_lanes.h"

#include <limits>

#define FASTPATH_LANES_NAMESPACE portable
#include "chains-inl.h"

namespace penman::fastpath {

void dewPointRows(const FastBlock& block, const DecisionRule& rule) {
    portable::dewPointRowsWith<ScalarLanes>(block, rule);
}
void wetBulbRows(const FastBlock& block, const DecisionRule& rule) {
    portable::wetBulbRowsWith<ScalarLanes>(block, rule);
}
const char* fastPathTarget() { return "scalar"; }
void plainStores(const double* typed, std::size_t count, float* singles, std::uint8_t* plain) {
    plainStoresOneByOne(typed, count, singles, plain);
}
bool plainRange(const void* typed, std::size_t count, float* singles, float& least, float& most) {
    least = std::numeric_limits<float>::infinity();
    most = -least;
    return plainRangeOneByOne(static_cast<const unsigned char*>(typed), count, singles, least, most);
}
std::size_t countWithin(const float* singles, const std::uint8_t* selected, std::size_t count, float low, bool lowOpen,
                        float high) {
    return countWithinOneByOne(singles, selected, count, low, lowOpen, high);
}

} // namespace penman::fastpath

#endif

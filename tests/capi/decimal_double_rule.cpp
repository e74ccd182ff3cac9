// When does a double give what typing its decimal gives? The C interface rounds a double
// observation to Single once; the dialogue reads a typed decimal in Extended and stores that.
// This tool reads every decimal D·10^e with D of `digits` significant digits (no trailing
// zero, so each value once) and e in [lowest, highest], both ways:
//   typed:  storeInput(readNumberField(text))
//   double: storeInput(Extended::fromDouble(strtod(text)))
// and counts the texts where the stored Single (or the fault 6 of a value beyond the Single
// range) differs. Both signs give the same (the reading and the roundings are symmetric),
// so only positive texts are read.
//
//   decimal_double_rule DIGITS LOWEST HIGHEST [THREADS]
//   prints: digits, exponents, texts read, texts that differ, the first few of them
//
// The decimals most at risk are those closest to a midpoint between two Singles, where the
// double's own rounding may decide the tie the other way. The second form reads, for every
// Single from LOW up to HIGH (positive floats), the decimal of DIGITS significant digits
// nearest to the midpoint above it, both ways:
//   decimal_double_rule --midpoints DIGITS LOW HIGH [THREADS]
// Exit status 0 when none differs, 1 when one does, 2 for a usage error.
#include "arithmetic_scope.h"
#include "numbers.h"
#include "statement.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace penman;

// The stored bits, or 1 << 32 for fault 6.
std::uint64_t stored(Extended value) {
    try {
        return storeInput(value, 1).bits();
    } catch (const RuntimeFault&) {
        return std::uint64_t{1} << 32;
    }
}

struct Tally {
    std::atomic<std::uint64_t> read{0};
    std::atomic<std::uint64_t> differ{0};
    std::mutex examplesLock;
    std::vector<std::string> examples;
};

// One thread's reading of texts both ways, added to the tally at its end.
class Counter {
public:
    explicit Counter(Tally& tally) : tally_(tally) {}
    ~Counter() {
        tally_.read += read_;
        tally_.differ += differ_;
    }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    void compare(const char* text, int length) {
        std::size_t position = 0;
        const std::uint64_t typed =
            stored(readNumberField(std::string_view(text, static_cast<std::size_t>(length)), position));
        const std::uint64_t fromDouble = stored(Extended::fromDouble(std::strtod(text, nullptr)));
        ++read_;
        if (typed == fromDouble)
            return;
        ++differ_;
        const std::lock_guard lock(tally_.examplesLock);
        if (tally_.examples.size() < 10)
            tally_.examples.push_back(text);
    }

private:
    Tally& tally_;
    std::uint64_t read_ = 0, differ_ = 0;
};

void readRange(int digits, int exponent, std::uint64_t first, std::uint64_t end, Tally& tally) {
    const ArithmeticScope arithmetic;
    char text[48];
    Counter counter(tally);
    for (std::uint64_t mantissa = first; mantissa < end; ++mantissa) {
        if (digits > 1 && mantissa % 10 == 0)
            continue;
        const int length =
            std::snprintf(text, sizeof text, "%lluE%d", static_cast<unsigned long long>(mantissa), exponent);
        counter.compare(text, length);
    }
}

void readMidpoints(int digits, std::uint32_t first, std::uint32_t end, Tally& tally) {
    const ArithmeticScope arithmetic;
    char text[64];
    Counter counter(tally);
    for (std::uint32_t bits = first; bits < end; ++bits) {
        float low, high;
        const std::uint32_t next = bits + 1;
        std::memcpy(&low, &bits, sizeof low);
        std::memcpy(&high, &next, sizeof high);
        const double midpoint = (static_cast<double>(low) + static_cast<double>(high)) / 2; // exact
        const int length = std::snprintf(text, sizeof text, "%.*e", digits - 1, midpoint);
        counter.compare(text, length);
    }
}

int midpoints(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s --midpoints DIGITS LOW HIGH [THREADS]\n", argv[0]);
        return 2;
    }
    const int digits = std::atoi(argv[2]);
    const float low = std::strtof(argv[3], nullptr);
    const float high = std::strtof(argv[4], nullptr);
    const unsigned threads = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : std::thread::hardware_concurrency();
    if (digits < 1 || digits > 30 || !(low > 0) || !(high > low) || threads == 0) {
        std::fprintf(stderr, "%s: DIGITS 1..30, 0 < LOW < HIGH, THREADS > 0\n", argv[0]);
        return 2;
    }
    std::uint32_t first, end;
    std::memcpy(&first, &low, sizeof first);
    std::memcpy(&end, &high, sizeof end);
    Tally tally;
    std::vector<std::thread> workers;
    const std::uint32_t share = (end - first + threads - 1) / threads;
    for (std::uint32_t start = first; start < end; start += std::min(share, end - start))
        workers.emplace_back(readMidpoints, digits, start, std::min(end, start + share), std::ref(tally));
    for (std::thread& worker : workers)
        worker.join();
    std::printf("%d digits, the midpoints above every Single from %g to %g: %llu texts read, %llu differ\n", digits,
                static_cast<double>(low), static_cast<double>(high), static_cast<unsigned long long>(tally.read.load()),
                static_cast<unsigned long long>(tally.differ.load()));
    for (const std::string& example : tally.examples)
        std::printf("  differs: %s\n", example.c_str());
    return tally.differ == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--midpoints")
        return midpoints(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIGITS LOWEST_EXPONENT HIGHEST_EXPONENT [THREADS]\n", argv[0]);
        return 2;
    }
    const int digits = std::atoi(argv[1]);
    const int lowest = std::atoi(argv[2]);
    const int highest = std::atoi(argv[3]);
    const unsigned threads = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : std::thread::hardware_concurrency();
    if (digits < 1 || digits > 18 || lowest > highest || threads == 0) {
        std::fprintf(stderr, "%s: DIGITS 1..18, LOWEST <= HIGHEST, THREADS > 0\n", argv[0]);
        return 2;
    }
    std::uint64_t first = 1;
    for (int i = 1; i < digits; ++i)
        first *= 10;
    const std::uint64_t end = first * 10;
    Tally tally;
    for (int exponent = lowest; exponent <= highest; ++exponent) {
        std::vector<std::thread> workers;
        const std::uint64_t share = (end - first + threads - 1) / threads;
        for (std::uint64_t start = first; start < end; start += share)
            workers.emplace_back(readRange, digits, exponent, start, std::min(end, start + share), std::ref(tally));
        for (std::thread& worker : workers)
            worker.join();
    }
    std::printf("%d digits, exponents %d..%d: %llu texts read, %llu differ\n", digits, lowest, highest,
                static_cast<unsigned long long>(tally.read.load()),
                static_cast<unsigned long long>(tally.differ.load()));
    for (const std::string& example : tally.examples)
        std::printf("  differs: %s\n", example.c_str());
    return tally.differ == 0 ? 0 : 1;
}

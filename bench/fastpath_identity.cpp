// The fast path against the exact path, bit for bit in every result and outcome, on as
// many days as asked and on all cores; and the search for days whose value before some
// store lies near a midpoint between two Singles.
//
//   fastpath_identity --program dewpoint|wetbulb [--days N] [--set realistic|extremes|
//                     thresholds|mixed] [--seed S] [--threads T] [--without-margin]
//   fastpath_identity --program P --days-file FILE [--without-margin]
//   fastpath_identity --program P --construct N FILE
//
// It prints the days compared, the rows the fast path left to the exact path and the
// differences among the rest (which must be 0; --without-margin takes the double's Single
// with no margin and no bound, which must show differences on the near-midpoint days).
// --construct scans N days (realistic and near thresholds) and writes those whose double
// before some store lies within 2^-30 of a midpoint (relative; the double is within about
// 2^-50 of the Extended value), all those within 2^-40 and 2^-50 and every exact tie.
#include "arithmetic_scope.h"
#include "day_sets.h"
#include "dewpoint_program.h"
#include "fast_identity.h"
#include "scalar_lanes.h"
#include "wetbulb_program.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace penman::fastpath {

// The scalar lanes with an eye on each store: the relative distance of its double from the
// nearest midpoint between two Singles, the closest of the row and its store.
struct ProbeLanes : ScalarLanes {
    static inline thread_local int store = 0;
    static inline thread_local int closestStore = -1;
    static inline thread_local double closest = 1.0;
    static inline thread_local bool closestExact = false;

    static void reset() {
        store = 0;
        closestStore = -1;
        closest = 1.0;
    }
    static void observeStore(V v, V e) {
        const float s = static_cast<float>(v);
        if (std::isfinite(s) && s != 0.0f && std::fabs(v) >= 0x1p-126) {
            const double up = static_cast<double>(std::nextafter(s, INFINITY));
            const double down = static_cast<double>(std::nextafter(s, -INFINITY));
            const double sd = static_cast<double>(s);
            const double distance =
                std::min(std::fabs(v - (sd + up) / 2), std::fabs(v - (sd + down) / 2)) / std::fabs(v);
            if (distance < closest) {
                closest = distance;
                closestStore = store;
                closestExact = e == 0.0;
            }
        }
        ++store;
    }
};

} // namespace penman::fastpath

#define FASTPATH_LANES_NAMESPACE probe
#include "chains-inl.h"

namespace {

using namespace penman;
using penman::fastpath::day_sets::Day;

struct Options {
    const ProgramDescription* program = nullptr;
    bool wetBulb = false;
    std::uint64_t days = 1000000;
    fastpath::day_sets::Set set = fastpath::day_sets::Set::Mixed;
    std::uint64_t seed = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    fastpath::DecisionRule rule;
    const char* daysFile = nullptr;
    const char* constructFile = nullptr;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: fastpath_identity --program dewpoint|wetbulb [--days N] [--set realistic|extremes|"
                         "thresholds|mixed] [--seed S] [--threads T] [--without-margin] [--days-file FILE] "
                         "[--construct N FILE]\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto next = [&] {
            if (i + 1 >= argc)
                usage();
            return std::string(argv[++i]);
        };
        if (a == "--program") {
            const std::string p = next();
            o.wetBulb = p == "wetbulb";
            o.program =
                p == "dewpoint" ? &dewpoint::DEW_POINT_PROGRAM : (o.wetBulb ? &wetbulb::WET_BULB_PROGRAM : nullptr);
        } else if (a == "--days") {
            o.days = std::stoull(next());
        } else if (a == "--set") {
            const std::string s = next();
            using fastpath::day_sets::Set;
            o.set = s == "realistic"    ? Set::Realistic
                    : s == "extremes"   ? Set::Extremes
                    : s == "thresholds" ? Set::Thresholds
                                        : Set::Mixed;
        } else if (a == "--seed") {
            o.seed = std::stoull(next());
        } else if (a == "--threads") {
            o.threads = static_cast<unsigned>(std::stoul(next()));
        } else if (a == "--without-margin") {
            o.rule.withoutMargin = true;
        } else if (a == "--days-file") {
            o.daysFile = argv[i + 1 < argc ? ++i : (usage(), 0)];
        } else if (a == "--construct") {
            o.days = std::stoull(next());
            o.constructFile = argv[i + 1 < argc ? ++i : (usage(), 0)];
        } else {
            usage();
        }
    }
    if (o.program == nullptr)
        usage();
    return o;
}

// Days [first, end) of the set, split over the threads in chunks; `work(days, first)` per chunk.
template <class Work> void overThreads(const Options& o, Work work) {
    constexpr std::uint64_t CHUNK = 1 << 16;
    std::atomic<std::uint64_t> nextChunk{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < o.threads; ++t)
        threads.emplace_back([&] {
            const ArithmeticScope arithmetic;
            std::vector<Day> days;
            for (;;) {
                const std::uint64_t first = nextChunk.fetch_add(CHUNK);
                if (first >= o.days)
                    return;
                const std::uint64_t end = std::min(o.days, first + CHUNK);
                days.clear();
                for (std::uint64_t i = first; i < end; ++i)
                    days.push_back(fastpath::day_sets::dayOf(o.set, o.seed, i, o.wetBulb));
                work(days, first);
            }
        });
    for (std::thread& t : threads)
        t.join();
}

void report(const Options& o, const IdentityCounts& c, const char* what) {
    std::printf("%s %s%s: %" PRIu64 " days, %" PRIu64 " on the exact path (%.3g), %" PRIu64 " differences\n",
                o.program->name, what, o.rule.withoutMargin ? " without margin" : "", c.rows, c.exactPath,
                c.rows != 0 ? static_cast<double>(c.exactPath) / static_cast<double>(c.rows) : 0.0, c.differences);
}

int construct(const Options& o) {
    struct Found {
        double distance;
        bool exact;
        Day day;
    };
    std::mutex lock;
    // Up to NEAR_EACH days of each store in each class: within 2^-30, 2^-40, 2^-50, a tie.
    std::map<std::pair<int, int>, std::vector<Found>> byStore;
    constexpr std::size_t NEAR_EACH = 40;
    overThreads(o, [&](const std::vector<Day>& days, std::uint64_t first) {
        for (std::size_t i = 0; i < days.size(); ++i) {
            // Half the days realistic, half near a threshold.
            fastpath::day_sets::Draws d(fastpath::day_sets::mix(o.seed * 7 + first + i));
            const Day day = (i % 2 == 0) ? days[i] : fastpath::day_sets::thresholdDay(d, o.wetBulb);
            std::array<float, 9> out{};
            std::uint8_t proven = 0;
            fastpath::FastBlock block;
            block.rows = 1;
            for (std::size_t k = 0; k < 5; ++k)
                block.observations[k] = &day[k];
            for (std::size_t r = 0; r < 9; ++r)
                block.results[r] = &out[r];
            block.proven = &proven;
            fastpath::ProbeLanes::reset();
            if (o.wetBulb)
                fastpath::probe::wetBulbRowsWith<fastpath::ProbeLanes>(block, {});
            else
                fastpath::probe::dewPointRowsWith<fastpath::ProbeLanes>(block, {});
            const double distance = fastpath::ProbeLanes::closest;
            if (distance >= 0x1p-30)
                continue;
            const std::lock_guard<std::mutex> guard(lock);
            const int nearness = distance == 0.0 ? 3 : distance < 0x1p-50 ? 2 : distance < 0x1p-40 ? 1 : 0;
            std::vector<Found>& found = byStore[{fastpath::ProbeLanes::closestStore, nearness}];
            if (found.size() < NEAR_EACH)
                found.push_back({distance, fastpath::ProbeLanes::closestExact, day});
        }
    });
    std::FILE* out = std::fopen(o.constructFile, "w");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "# %s: days whose double before a store lies near a Single midpoint.\n", o.program->name);
    std::fprintf(out, "# Qs Ta humidity vp p as Single bits; store number, relative distance, exact.\n");
    for (const auto& [where, found] : byStore) {
        const int store = where.first;
        std::size_t ties = 0, within40 = 0, within50 = 0;
        for (const Found& f : found) {
            std::fprintf(out, "%08x %08x %08x %08x %08x # %d %.3g%s\n", std::bit_cast<std::uint32_t>(f.day[0]),
                         std::bit_cast<std::uint32_t>(f.day[1]), std::bit_cast<std::uint32_t>(f.day[2]),
                         std::bit_cast<std::uint32_t>(f.day[3]), std::bit_cast<std::uint32_t>(f.day[4]), store,
                         f.distance, f.exact ? " exact" : "");
            ties += f.distance == 0.0;
            within40 += f.distance < 0x1p-40;
            within50 += f.distance < 0x1p-50;
        }
        std::printf("store %d: %zu days, %zu within 2^-40, %zu within 2^-50, %zu exact ties\n", store, found.size(),
                    within40, within50, ties);
    }
    std::fclose(out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    if (o.constructFile != nullptr)
        return construct(o);
    if (o.daysFile != nullptr) {
        const ArithmeticScope arithmetic;
        const std::vector<Day> days = fastpath::day_sets::readDaysFile(o.daysFile);
        report(o, compareWithExactPath(*o.program, days, o.rule), o.daysFile);
        return 0;
    }
    std::mutex lock;
    IdentityCounts total;
    overThreads(o, [&](const std::vector<Day>& days, std::uint64_t) {
        const IdentityCounts c = compareWithExactPath(*o.program, days, o.rule);
        const std::lock_guard<std::mutex> guard(lock);
        total += c;
    });
    report(o, total, "generated days");
    return total.differences == 0 ? 0 : 1;
}

// The C interface: rows of observations through the programs' statement chains, each row
// as the dialogue runs one day (the five stores, the echo's checks, the chain, the checks of
// the result prints), on as many threads as asked.
#include "penman_pet.h"

#include "arithmetic_scope.h"
#include "dewpoint_program.h"
#include "extended.h"
#include "fault_line.h"
#include "fault_reason_text.h"
#include "numbers.h"
#include "observation_lookup.h"
#include "plausibility.h"
#include "possible_faults.h"
#include "program_day.h"
#include "program_days.h"
#include "program_description.h"
#include "statement.h"
#include "wetbulb_program.h"

#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace penman;

const ProgramDescription* description(pet_program program) {
    switch (program) {
    case PET_DEWPOINT:
        return &dewpoint::DEW_POINT_PROGRAM;
    case PET_WETBULB:
        return &wetbulb::WET_BULB_PROGRAM;
    default:
        return nullptr;
    }
}

// The words of an observation of a program, or nullptr for a bad program or index.
const ObservationWords* observationWords(pet_program program, int observation) {
    const ProgramDescription* described = description(program);
    if (described == nullptr || observation < 0 || observation >= PET_OBSERVATIONS)
        return nullptr;
    return &described->observations[static_cast<std::size_t>(observation)];
}

static_assert(PET_MOST_RESULTS == MOST_RESULTS, "the header's room for results is the program layer's");
static_assert(PET_OBSERVATIONS == DAY_OBSERVATIONS, "a row holds the observations of a day");
static_assert(PET_HUMIDITY == HUMIDITY_OBSERVATION, "the header's humidity observation is the program layer's");
static_assert(PET_TEXT_ROOM >= NUMBER_TEXT_ROOM, "the header's room for a number text holds every text of numbers/");

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

pet_outcome outcomeOf(pet_outcome_kind kind) { return {kind, 0, 0, -1}; }

// The stored Single of a value, or nothing for one beyond the Single range (fault 6 at its
// store). Inside an ArithmeticScope.
std::optional<Single> storedSingle(Extended value) {
    try {
        return storeInput(value, 0);
    } catch (const RuntimeFault&) {
        return std::nullopt;
    }
}

// The missing-value codes of a call as the Singles they are stored as (a code beyond the
// Single range or NaN matches nothing).
class MissingCodes {
public:
    explicit MissingCodes(const pet_options* options) {
        if (options == nullptr)
            return;
        for (std::size_t i = 0; i < options->missing_count; ++i) {
            std::uint64_t bits;
            std::memcpy(&bits, &options->missing_values[i], sizeof bits);
            if ((bits & 0x7FFFFFFFFFFFFFFFu) > 0x7FF0000000000000u)
                continue;
            if (const std::optional<Single> stored = storedSingle(Extended::fromDoubleBits(bits)))
                codes_.push_back(stored->toFloat());
        }
    }
    bool empty() const { return codes_.empty(); }
    // Whether the value stores as a code (a float compares -0 and +0 alike).
    bool matches(Extended value) const {
        const std::optional<Single> stored = storedSingle(value);
        return stored && matchesStored(stored->toFloat());
    }
    bool matchesStored(float stored) const { return std::find(codes_.begin(), codes_.end(), stored) != codes_.end(); }

private:
    std::vector<float> codes_;
};

// The observations of one row, read from the caller's columns. A float is the stored
// Single exactly; a double enters Extended exactly, so the store rounds it to Single once,
// and a value beyond the Single range (or infinite) is fault 6 there, as when typed. A NaN
// or a missing-value code stops the day: the observation is missing.
class RowOfColumns {
public:
    RowOfColumns(const pet_column* columns, std::size_t row, const MissingCodes& missing)
        : columns_(columns), row_(row), missing_(missing) {}

    // By the bits, so that no SSE conversion (with a host's flags) comes between.
    std::optional<Extended> read(int observation) const {
        const pet_column& column = columns_[observation];
        const char* at = static_cast<const char*>(column.data) + static_cast<std::ptrdiff_t>(row_) * column.stride;
        Extended value;
        if (column.type == PET_FLOAT32) {
            std::uint32_t bits;
            std::memcpy(&bits, at, sizeof bits);
            if ((bits & 0x7FFFFFFFu) > 0x7F800000u)
                return std::nullopt;
            value = Extended(Single::fromBits(bits));
        } else {
            std::uint64_t bits;
            std::memcpy(&bits, at, sizeof bits);
            if ((bits & 0x7FFFFFFFFFFFFFFFu) > 0x7FF0000000000000u)
                return std::nullopt;
            value = Extended::fromDoubleBits(bits);
        }
        if (!missing_.empty() && missing_.matches(value))
            return std::nullopt;
        return value;
    }

private:
    const pet_column* columns_;
    std::size_t row_;
    const MissingCodes& missing_;
};

pet_outcome outcomeOf(const DayOutcome& day) {
    switch (day.end) {
    case DayEnd::Computed:
        break;
    case DayEnd::Fault:
        return {PET_FAULT, day.fault.code, day.fault.site, -1};
    case DayEnd::OutOfRange:
        return outcomeOf(PET_OUT_OF_RANGE);
    case DayEnd::SourceStopped:
        return {PET_MISSING, 0, 0, day.index};
    }
    return outcomeOf(PET_OK);
}

// The caller's columns as the rows of runDays: each value as a double (NaN where it is
// missing: NaN itself or a missing-value code), and the row's Source.
class ColumnRows {
public:
    ColumnRows(const pet_column* columns, const MissingCodes& missing) : columns_(columns), missing_(missing) {}

    double value(std::size_t row, int observation) const {
        if (!missing_.empty() && !source(row).read(observation))
            return std::numeric_limits<double>::quiet_NaN();
        const pet_column& column = columns_[observation];
        const char* at = static_cast<const char*>(column.data) + static_cast<std::ptrdiff_t>(row) * column.stride;
        if (column.type == PET_FLOAT32) {
            float value;
            std::memcpy(&value, at, sizeof value);
            return static_cast<double>(value);
        }
        double value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    // value(row, k) for rows [first, first + count) of one column: the column's type and
    // stride are looked at once, and a contiguous float64 column is copied whole.
    void values(int observation, std::size_t first, std::size_t count, double* out) const {
        const pet_column& column = columns_[observation];
        const char* at = static_cast<const char*>(column.data) + static_cast<std::ptrdiff_t>(first) * column.stride;
        if (column.type == PET_FLOAT64 && column.stride == sizeof(double)) {
            std::memcpy(out, at, count * sizeof(double));
        } else if (column.type == PET_FLOAT64) {
            for (std::size_t i = 0; i < count; ++i, at += column.stride)
                std::memcpy(&out[i], at, sizeof(double));
        } else {
            for (std::size_t i = 0; i < count; ++i, at += column.stride) {
                float value;
                std::memcpy(&value, at, sizeof value);
                out[i] = static_cast<double>(value);
            }
        }
        if (missing_.empty())
            return;
        for (std::size_t i = 0; i < count; ++i) {
            // A plain store's Single is the conversion's; any other value is read as runDay reads it.
            float single;
            const bool isMissing = fastpath::plainStore(out[i], single) ? missing_.matchesStored(single)
                                                                        : !source(first + i).read(observation);
            if (isMissing)
                out[i] = std::numeric_limits<double>::quiet_NaN();
        }
    }
    RowOfColumns source(std::size_t row) const { return RowOfColumns(columns_, row, missing_); }

private:
    const pet_column* columns_;
    const MissingCodes& missing_;
};

void computeRows(const ProgramDescription& program, std::size_t first, std::size_t end, const pet_column* observations,
                 const pet_result_column* results, pet_outcome* outcomes, const MissingCodes& missing) noexcept {
    const ArithmeticScope arithmetic;
    // The result columns asked for, found once: their result, first byte and stride.
    struct Wanted {
        std::size_t result;
        char* data;
        std::ptrdiff_t stride;
    };
    std::array<Wanted, MOST_RESULTS> wanted{};
    std::size_t wantedCount = 0;
    for (std::size_t i = 0; results != nullptr && i < program.resultLines.size(); ++i)
        if (results[i].data != nullptr)
            wanted[wantedCount++] = {i, reinterpret_cast<char*>(results[i].data), results[i].stride};
    const auto writeRow = [&](std::size_t row, const DayOutcome& day) {
        const pet_outcome outcome = outcomeOf(day);
        // Local copies: the stores below, through char*, would otherwise make the compiler
        // read the columns again after each one.
        const std::array<Wanted, MOST_RESULTS> columns = wanted;
        const std::size_t count = wantedCount;
        for (std::size_t w = 0; w < count; ++w) {
            const float value = outcome.kind == PET_OK ? day.results[columns[w].result].toFloat() : NOT_A_NUMBER;
            std::memcpy(columns[w].data + static_cast<std::ptrdiff_t>(row) * columns[w].stride, &value, sizeof value);
        }
        if (outcomes != nullptr)
            outcomes[row] = outcome;
    };
    const ColumnRows rows(observations, missing);
    // A result column of stride 0 holds the last row's values: the rows one by one, in order.
    for (std::size_t w = 0; w < wantedCount; ++w)
        if (wanted[w].stride == 0) {
            runDays(program, rows, first, end, writeRow);
            return;
        }
    // Block by block: the proven rows' results column by column, then each other row by the
    // exact path.
    const bool fast = usesFastChain(program);
    FastRowsBlock block;
    for (std::size_t blockFirst = first; blockFirst < end; blockFirst += FAST_BLOCK_ROWS) {
        const std::size_t count = std::min(FAST_BLOCK_ROWS, end - blockFirst);
        runFastBlock(program, fast, rows, blockFirst, count, block);
        for (std::size_t w = 0; w < wantedCount; ++w) {
            const float* values = block.out[wanted[w].result].data();
            char* at = wanted[w].data + static_cast<std::ptrdiff_t>(blockFirst) * wanted[w].stride;
            if (wanted[w].stride == sizeof(float))
                std::memcpy(at, values, count * sizeof(float));
            else
                for (std::size_t i = 0; i < count; ++i, at += wanted[w].stride)
                    std::memcpy(at, &values[i], sizeof(float));
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t row = blockFirst + i;
            if (block.proven[i] != 0) {
                if (outcomes != nullptr)
                    outcomes[row] = outcomeOf(PET_OK);
            } else {
                auto source = rows.source(row);
                writeRow(row, runDay(program, source));
            }
        }
    }
}

// Fewer rows than this for a thread are not worth its start.
constexpr std::size_t LEAST_ROWS_A_THREAD = 16384;

// The processors the process may run on: its CPU affinity where the system keeps one
// (taskset, a container's cpuset), else every processor.
std::size_t processorCount() {
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
#elif defined(_WIN32)
    DWORD_PTR allowed = 0, present = 0; // the processors of the process's group
    if (GetProcessAffinityMask(GetCurrentProcess(), &allowed, &present) != 0 && allowed != 0)
        return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(allowed)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// The processor count is asked only when it can matter: it is a system call of several
// microseconds, more than the arithmetic of a small call.
std::size_t threadCount(int asked, std::size_t rows) {
    const std::size_t most = std::max<std::size_t>(1, rows / LEAST_ROWS_A_THREAD);
    if (most == 1)
        return 1;
    const std::size_t count = asked > 0 ? static_cast<std::size_t>(asked) : processorCount();
    return std::min(count, most);
}

// Runs work(share, first, end) over `count` shares of the rows: shares 0 ... count - 2 on
// threads of their own, the last share on the calling thread, which also takes the rows of
// any worker that cannot be started (as part of its own share): a call never fails for want
// of threads, and every started worker is joined before the call returns.
template <class Work> void onThreads(std::size_t count, std::size_t rows, const Work& work) noexcept {
    const std::size_t share = rows / count;
    std::vector<std::thread> workers;
    std::size_t first = 0;
    try {
        workers.reserve(count - 1);
        for (; workers.size() + 1 < count; first += share)
            // A lambda, whose type has no linkage: no instance of std::thread's templates leaves
            // the shared library as a symbol.
            workers.emplace_back([&work, part = workers.size(), first, share] { work(part, first, first + share); });
    } catch (...) {
        // No more threads: the rest on this one.
    }
    work(count - 1, first, rows);
    for (std::thread& worker : workers)
        worker.join();
}

int copyText(std::string_view text, char* out, std::size_t size) {
    if (out == nullptr || size == 0)
        return PET_ERROR_ARGUMENT;
    const std::size_t copied = std::min(text.size(), size - 1);
    std::copy_n(text.data(), copied, out); // an empty view may have no data at all
    out[copied] = '\0';
    return copied == text.size() ? static_cast<int>(text.size()) : PET_ERROR_BUFFER;
}

const char* staticText(std::string_view text) { return text.data(); }

// The columns and options of a call: PET_SUCCESS, or the error of the first that is wrong.
int checkedColumns(std::size_t rows, const pet_column* observations, const pet_options* options) {
    if (observations == nullptr)
        return PET_ERROR_ARGUMENT;
    if (options != nullptr && options->threads < 0)
        return PET_ERROR_ARGUMENT;
    for (int k = 0; k < PET_OBSERVATIONS; ++k) {
        if (observations[k].data == nullptr && rows > 0)
            return PET_ERROR_ARGUMENT;
        if (observations[k].type != PET_FLOAT32 && observations[k].type != PET_FLOAT64)
            return PET_ERROR_TYPE;
    }
    if (options != nullptr && options->missing_count > 0 && options->missing_values == nullptr)
        return PET_ERROR_ARGUMENT;
    return PET_SUCCESS;
}

// The smallest magnitude of a double that the store rounds beyond the Single range.
constexpr double BEYOND_SINGLES = 0x1.ffffffp+127;

// The values rows [first, first + count) of a column are stored as, and whether each is
// stored: not for a NaN, a value the store would fault on, or a missing-value code. A
// double is rounded by the processor's float conversion, in the arithmetic scope's default
// mode: to the nearest Single, ties to even, which is what the store of the exact path
// gives (the hints count values; no result is made from these). A value not stored is 0.
// The column's type is looked at once; a column of stride 0 repeats its one value.
void storedValues(const pet_column& column, std::size_t first, std::size_t count, const MissingCodes& missing,
                  float* values, bool* stored) {
    const char* at = static_cast<const char*>(column.data) + static_cast<std::ptrdiff_t>(first) * column.stride;
    // Without a branch (the loops vectorise where the stride is the element's size): a value
    // not stored is replaced by 0 before its conversion. Elements need no alignment.
    const auto each = [&]<class Element>(std::ptrdiff_t stride, auto store) {
        for (std::size_t i = 0; i < count; ++i) {
            Element element;
            std::memcpy(&element, at + static_cast<std::ptrdiff_t>(i) * stride, sizeof element);
            stored[i] = store(element, values[i]);
        }
    };
    const auto fromSingle = [](float value, float& into) {
        const bool finite = std::fabs(value) <= std::numeric_limits<float>::max();
        into = finite ? value : 0.0f;
        return finite;
    };
    const auto fromDouble = [](double wide, float& into) {
        const bool inRange = std::fabs(wide) < BEYOND_SINGLES;
        into = static_cast<float>(inRange ? wide : 0.0);
        return inRange;
    };
    if (column.type == PET_FLOAT32 && column.stride == sizeof(float))
        each.template operator()<float>(sizeof(float), fromSingle);
    else if (column.type == PET_FLOAT32)
        each.template operator()<float>(column.stride, fromSingle);
    else if (column.stride == sizeof(double))
        each.template operator()<double>(sizeof(double), fromDouble);
    else
        each.template operator()<double>(column.stride, fromDouble);
    if (!missing.empty())
        for (std::size_t i = 0; i < count; ++i)
            if (stored[i] && missing.matchesStored(values[i])) {
                stored[i] = false;
                values[i] = 0.0f;
            }
}

// The suspect values of rows `first` to `end` into `suspects`: each value stored (not
// missing) for the usual codes, the five of each row with results for the slips of unit.
void countSuspects(SuspectValues& suspects, std::size_t first, std::size_t end, const pet_column* observations,
                   const pet_outcome* outcomes, const MissingCodes& missing) noexcept {
    const ArithmeticScope arithmetic;
    const ColumnRows rows(observations, missing);
    std::array<std::array<float, FAST_BLOCK_ROWS>, PET_OBSERVATIONS> values;
    std::array<std::array<bool, FAST_BLOCK_ROWS>, PET_OBSERVATIONS> stored;
    std::array<double, FAST_BLOCK_ROWS> typed;
    std::array<std::uint8_t, FAST_BLOCK_ROWS> withResults;
    for (std::size_t blockFirst = first; blockFirst < end; blockFirst += FAST_BLOCK_ROWS) {
        const std::size_t count = std::min(FAST_BLOCK_ROWS, end - blockFirst);
        // A block whose values all store plainly and hold no usual code is counted column by
        // column on the vector unit (SuspectValues::plainBlock); any other row by row. A
        // value named missing is never counted (nor its row, whose outcome says so): it
        // only widens its range. A contiguous float64 column is read where it lies.
        std::array<float, PET_OBSERVATIONS> least;
        std::array<float, PET_OBSERVATIONS> most;
        bool plain = true;
        for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k) {
            const pet_column& column = observations[k];
            const void* at = typed.data();
            if (column.type == PET_FLOAT64 && column.stride == sizeof(double))
                at = static_cast<const char*>(column.data) + blockFirst * sizeof(double);
            else
                rows.values(static_cast<int>(k), blockFirst, count, typed.data());
            plain = fastpath::plainRange(at, count, values[k].data(), least[k], most[k]) && plain;
        }
        if (plain) {
            for (std::size_t i = 0; i < count; ++i)
                withResults[i] = outcomes[blockFirst + i].kind == PET_OK ? 1 : 0;
            const std::array<const float*, PET_OBSERVATIONS> singles = {
                values[0].data(), values[1].data(), values[2].data(), values[3].data(), values[4].data()};
            if (suspects.plainBlock(singles, least, most, withResults.data(), count))
                continue;
        }
        for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
            storedValues(observations[k], blockFirst, count, missing, values[k].data(), stored[k].data());
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t k = 0; k < PET_OBSERVATIONS; ++k)
                if (stored[k][i])
                    suspects.storedValue(static_cast<int>(k), Single::fromFloat(values[k][i]));
            if (outcomes[blockFirst + i].kind == PET_OK)
                suspects.resultRow({Single::fromFloat(values[0][i]), Single::fromFloat(values[1][i]),
                                    Single::fromFloat(values[2][i]), Single::fromFloat(values[3][i]),
                                    Single::fromFloat(values[4][i])});
        }
    }
}

// The hint lines of the rows, counted on as many threads as pet_compute would take.
std::string hintLines(const ProgramDescription& program, std::size_t rows, const pet_column* observations,
                      const pet_outcome* outcomes, const pet_options* options, std::string_view naAdvice) {
    std::optional<MissingCodes> missingCodes;
    {
        const ArithmeticScope arithmetic; // the codes are stored as typed values are
        missingCodes.emplace(options);
    }
    const MissingCodes& missing = *missingCodes;
    const std::size_t count = threadCount(options != nullptr ? options->threads : 0, rows);
    std::vector<SuspectValues> parts(count, SuspectValues(program, false, naAdvice));
    onThreads(count, rows, [&](std::size_t part, std::size_t first, std::size_t end) {
        countSuspects(parts[part], first, end, observations, outcomes, missing);
    });
    for (std::size_t i = 1; i < parts.size(); ++i)
        parts[0].add(parts[i]);
    return parts[0].hints();
}

// Whether the program gives `outcome`: a fault only at a site of its location table with
// that site's code, the range message only where the program has one, a missing value
// only of one of the five observations.
bool givesOutcome(const ProgramDescription& program, const pet_outcome& outcome) {
    switch (outcome.kind) {
    case PET_OK:
        return true;
    case PET_FAULT: {
        // The code is checked as an int before it is taken as a FaultCode.
        const bool knownCode = outcome.code == FAULT_ILLEGAL_FUNCTION_CALL || outcome.code == FAULT_OVERFLOW ||
                               outcome.code == FAULT_DIVISION_BY_ZERO;
        return knownCode && canFault(program, RuntimeFault{static_cast<FaultCode>(outcome.code), outcome.location});
    }
    case PET_OUT_OF_RANGE:
        return !program.rangeMessage.empty();
    case PET_MISSING:
        return outcome.observation >= 0 && outcome.observation < PET_OBSERVATIONS;
    default:
        return false;
    }
}

RuntimeFault faultOf(const pet_outcome& outcome) { return {static_cast<FaultCode>(outcome.code), outcome.location}; }

// The checks the texts of an outcome share: the program, an outcome it gives, and no
// exception out; `words` writes the text.
template <class Words> int outcomeWords(pet_program program, const pet_outcome* outcome, Words words) {
    const ProgramDescription* described = description(program);
    if (described == nullptr)
        return PET_ERROR_PROGRAM;
    if (outcome == nullptr || !givesOutcome(*described, *outcome))
        return PET_ERROR_ARGUMENT;
    try {
        return words(*described, *outcome);
    } catch (...) {
        return PET_ERROR_RESOURCES;
    }
}
} // namespace

extern "C" {

int pet_compute(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
                const pet_result_column* results, pet_outcome* outcomes, int threads) {
    const pet_options options = {threads, nullptr, 0};
    return pet_compute_with(program, rows, observations, results, outcomes, &options);
}

int pet_compute_with(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
                     const pet_result_column* results, pet_outcome* outcomes, const pet_options* options) {
    const ProgramDescription* described = description(program);
    if (described == nullptr)
        return PET_ERROR_PROGRAM;
    if (const int error = checkedColumns(rows, observations, options); error != PET_SUCCESS)
        return error;
    int threads = options != nullptr ? options->threads : 0;
    std::optional<MissingCodes> missingCodes;
    try {
        const ArithmeticScope arithmetic; // the codes are stored as typed values are
        missingCodes.emplace(options);
    } catch (...) {
        return PET_ERROR_RESOURCES;
    }
    const MissingCodes& missing = *missingCodes;
    // A result column of stride 0 holds the last row's values: its rows are written in
    // order, on the calling thread alone.
    if (results != nullptr)
        for (std::size_t i = 0; i < described->resultLines.size(); ++i)
            if (results[i].data != nullptr && results[i].stride == 0)
                threads = 1;
    onThreads(threadCount(threads, rows), rows, [&](std::size_t, std::size_t first, std::size_t end) {
        computeRows(*described, first, end, observations, results, outcomes, missing);
    });
    return PET_SUCCESS;
}

const char* pet_program_name(pet_program program) {
    const ProgramDescription* described = description(program);
    return described != nullptr ? described->name : nullptr;
}

int pet_result_count(pet_program program) {
    const ProgramDescription* described = description(program);
    return described != nullptr ? static_cast<int>(described->resultLines.size()) : PET_ERROR_PROGRAM;
}

namespace {
const ResultLine* resultLine(pet_program program, int result) {
    const ProgramDescription* described = description(program);
    if (described == nullptr || result < 0 || static_cast<std::size_t>(result) >= described->resultLines.size())
        return nullptr;
    return &described->resultLines[static_cast<std::size_t>(result)];
}

// One of the words of a result line; the texts of the descriptions are string literals, so
// their views end in a NUL.
const char* resultWord(pet_program program, int result, std::string_view ResultLine::*word) {
    const ResultLine* line = resultLine(program, result);
    return line != nullptr ? staticText(line->*word) : nullptr;
}

// One of the words of an observation (string literals, so their views end in a NUL).
const char* observationWord(pet_program program, int observation, std::string_view ObservationWords::*word) {
    const ObservationWords* words = observationWords(program, observation);
    return words != nullptr ? staticText(words->*word) : nullptr;
}

} // namespace

const char* pet_result_name(pet_program program, int result) {
    return resultWord(program, result, &ResultLine::column);
}
const char* pet_result_label(pet_program program, int result) {
    return resultWord(program, result, &ResultLine::label);
}
const char* pet_result_unit(pet_program program, int result) { return resultWord(program, result, &ResultLine::unit); }
const char* pet_result_long_name(pet_program program, int result) {
    return resultWord(program, result, &ResultLine::longName);
}

const char* pet_observation_name(pet_program program, int observation) {
    return observationWord(program, observation, &ObservationWords::column);
}
const char* pet_observation_unit(pet_program program, int observation) {
    return observationWord(program, observation, &ObservationWords::unit);
}
const char* pet_observation_long_name(pet_program program, int observation) {
    return observationWord(program, observation, &ObservationWords::longName);
}

int pet_outcome_text(pet_program program, const pet_outcome* outcome, char* text, size_t size) {
    return outcomeWords(program, outcome, [&](const ProgramDescription& described, const pet_outcome& given) {
        switch (given.kind) {
        case PET_FAULT:
            return copyText(faultLineText(faultOf(given)), text, size);
        case PET_OUT_OF_RANGE:
            return copyText(described.rangeMessage, text, size);
        case PET_MISSING:
            return copyText(std::string(pet_observation_name(program, given.observation)) + ": missing", text, size);
        default: // PET_OK
            return copyText({}, text, size);
        }
    });
}

int pet_outcome_reason(pet_program program, const pet_outcome* outcome, char* text, size_t size) {
    return outcomeWords(program, outcome, [&](const ProgramDescription& described, const pet_outcome& given) {
        if (given.kind == PET_FAULT)
            return copyText(faultReasonText(described, faultOf(given)), text, size);
        return copyText({}, text, size); // results, the range message and a missing value have none
    });
}

int pet_hints(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
              const pet_outcome* outcomes, const pet_options* options, const char* na_advice, char* text, size_t size) {
    const ProgramDescription* described = description(program);
    if (described == nullptr)
        return PET_ERROR_PROGRAM;
    if (const int error = checkedColumns(rows, observations, options); error != PET_SUCCESS)
        return error;
    if ((outcomes == nullptr && rows > 0) || (text == nullptr && size > 0))
        return PET_ERROR_ARGUMENT;
    try {
        const std::string lines =
            hintLines(*described, rows, observations, outcomes, options, na_advice != nullptr ? na_advice : "--na ");
        if (text == nullptr)
            return static_cast<int>(lines.size());
        return copyText(lines, text, size);
    } catch (...) {
        return PET_ERROR_RESOURCES;
    }
}

int pet_observation_index(pet_program program, const char* name) {
    const ProgramDescription* described = description(program);
    if (described == nullptr)
        return PET_ERROR_PROGRAM;
    if (name == nullptr)
        return PET_ERROR_ARGUMENT;
    const int index = observationIndex(*described, name);
    return index >= 0 ? index : PET_ERROR_NOT_FOUND;
}

int pet_number_text(float value, pet_text_form form, char* text, size_t size) {
    if (form != PET_TEXT_DIALOGUE && form != PET_TEXT_TABLE && form != PET_TEXT_SHORTEST)
        return PET_ERROR_ARGUMENT;
    try {
        // numberText computes in Extended, the table form's fast path in double.
        const ArithmeticScope arithmetic;
        if (!std::isfinite(value))
            return copyText(std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf", text, size);
        const Single single = Single::fromFloat(value);
        switch (form) {
        case PET_TEXT_DIALOGUE:
            return copyText(numberText(single), text, size);
        case PET_TEXT_TABLE:
        case PET_TEXT_SHORTEST: {
            char room[NUMBER_TEXT_ROOM];
            const NumberForm numberForm = form == PET_TEXT_TABLE ? NumberForm::Dialogue : NumberForm::Shortest;
            return copyText(std::string_view(room, resultText(single, numberForm, room)), text, size);
        }
        default:
            return PET_ERROR_ARGUMENT;
        }
    } catch (...) {
        return PET_ERROR_RESOURCES;
    }
}

const char* pet_version(void) { return PET_VERSION_STRING; }

int pet_interface_version(void) { return PET_INTERFACE_VERSION; }

const char* pet_paths(void) { return computePaths(); }

void pet_set_exact_only(int on) { setExactOnly(on != 0); }

const char* pet_error_text(int error) {
    switch (error) {
    case PET_SUCCESS:
        return "success";
    case PET_ERROR_PROGRAM:
        return "not a program of this library";
    case PET_ERROR_ARGUMENT:
        return "a missing pointer or an index out of range";
    case PET_ERROR_TYPE:
        return "an observation column of an unknown type";
    case PET_ERROR_RESOURCES:
        return "memory was short";
    case PET_ERROR_BUFFER:
        return "the text buffer is too small";
    case PET_ERROR_NOT_FOUND:
        return "the name names no observation of the program";
    default:
        return "unknown error";
    }
}

} // extern "C"

// The C interface: rows of observations through the programs' statement chains, each row
// as the dialogue runs one day (the five stores, the echo's checks, the chain, the checks of
// the result prints), on as many threads as asked.
#include "penman_pet.h"

#include "arithmetic_scope.h"
#include "dewpoint_program.h"
#include "extended.h"
#include "fault_line.h"
#include "numbers.h"
#include "program_day.h"
#include "program_description.h"
#include "wetbulb_program.h"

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

// The observations of one row, read from the caller's columns. A float is the stored
// Single exactly; a double enters Extended exactly, so the store rounds it to Single once,
// and a value beyond the Single range (or infinite) is fault 6 there, as when typed. A NaN
// stops the day: the observation is missing.
class RowOfColumns {
public:
    RowOfColumns(const pet_column* columns, std::size_t row) : columns_(columns), row_(row) {}

    // By the bits, so that no SSE conversion (with a host's flags) comes between.
    std::optional<Extended> read(int observation) const {
        const pet_column& column = columns_[observation];
        const char* at = static_cast<const char*>(column.data) + static_cast<std::ptrdiff_t>(row_) * column.stride;
        if (column.type == PET_FLOAT32) {
            std::uint32_t bits;
            std::memcpy(&bits, at, sizeof bits);
            if ((bits & 0x7FFFFFFFu) > 0x7F800000u)
                return std::nullopt;
            return Extended(Single::fromBits(bits));
        }
        std::uint64_t bits;
        std::memcpy(&bits, at, sizeof bits);
        if ((bits & 0x7FFFFFFFFFFFFFFFu) > 0x7FF0000000000000u)
            return std::nullopt;
        return Extended::fromDoubleBits(bits);
    }

private:
    const pet_column* columns_;
    std::size_t row_;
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

void computeRows(const ProgramDescription& program, std::size_t first, std::size_t end,
                 const pet_column* observations, const pet_result_column* results, pet_outcome* outcomes) noexcept {
    const ArithmeticScope arithmetic;
    const std::size_t resultCount = program.resultLines.size();
    for (std::size_t row = first; row < end; ++row) {
        const RowOfColumns source(observations, row);
        const DayOutcome day = runDay(program, source);
        const pet_outcome outcome = outcomeOf(day);
        if (results != nullptr) {
            for (std::size_t i = 0; i < resultCount; ++i) {
                if (results[i].data == nullptr)
                    continue;
                const float value = outcome.kind == PET_OK ? day.results[i].toFloat() : NOT_A_NUMBER;
                char* at = reinterpret_cast<char*>(results[i].data) + static_cast<std::ptrdiff_t>(row) * results[i].stride;
                std::memcpy(at, &value, sizeof value);
            }
        }
        if (outcomes != nullptr)
            outcomes[row] = outcome;
    }
}

// Fewer rows than this for a thread are not worth its start.
constexpr std::size_t LEAST_ROWS_A_THREAD = 16384;

// The processor count is asked only when it can matter: it is a system call of several
// microseconds, more than the arithmetic of a small call.
std::size_t threadCount(int asked, std::size_t rows) {
    const std::size_t most = std::max<std::size_t>(1, rows / LEAST_ROWS_A_THREAD);
    if (most == 1)
        return 1;
    const std::size_t count =
        asked > 0 ? static_cast<std::size_t>(asked) : std::max(1u, std::thread::hardware_concurrency());
    return std::min(count, most);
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

} // namespace

extern "C" {

int pet_compute(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
                const pet_result_column* results, pet_outcome* outcomes, int threads) {
    const ProgramDescription* described = description(program);
    if (described == nullptr)
        return PET_ERROR_PROGRAM;
    if (observations == nullptr)
        return PET_ERROR_ARGUMENT;
    for (int k = 0; k < PET_OBSERVATIONS; ++k) {
        if (observations[k].data == nullptr && rows > 0)
            return PET_ERROR_ARGUMENT;
        if (observations[k].type != PET_FLOAT32 && observations[k].type != PET_FLOAT64)
            return PET_ERROR_TYPE;
    }
    // The calling thread takes the last share itself, and the share of any worker that
    // cannot be started: a call never fails for want of threads, and every started worker
    // is joined before the call returns.
    const std::size_t count = threadCount(threads, rows);
    const std::size_t share = rows / count;
    std::vector<std::thread> workers;
    std::size_t first = 0;
    try {
        workers.reserve(count - 1);
        for (; workers.size() + 1 < count; first += share)
            // A lambda, whose type has no linkage: no instance of std::thread's templates leaves
            // the shared library as a symbol.
            workers.emplace_back([described, first, share, observations, results, outcomes] {
                computeRows(*described, first, first + share, observations, results, outcomes);
            });
    } catch (...) {
        // No more threads: the rest on this one.
    }
    computeRows(*described, first, rows, observations, results, outcomes);
    for (std::thread& worker : workers)
        worker.join();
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

const char* pet_result_name(pet_program program, int result) { return resultWord(program, result, &ResultLine::column); }
const char* pet_result_label(pet_program program, int result) { return resultWord(program, result, &ResultLine::label); }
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
    const ProgramDescription* described = description(program);
    if (described == nullptr)
        return PET_ERROR_PROGRAM;
    if (outcome == nullptr)
        return PET_ERROR_ARGUMENT;
    try {
        switch (outcome->kind) {
        case PET_OK:
            return copyText({}, text, size);
        case PET_FAULT:
            return copyText(faultLineText(RuntimeFault{static_cast<FaultCode>(outcome->code), outcome->location}), text,
                            size);
        case PET_OUT_OF_RANGE:
            return copyText(described->rangeMessage, text, size);
        case PET_MISSING: {
            const char* name = pet_observation_name(program, outcome->observation);
            if (name == nullptr)
                return PET_ERROR_ARGUMENT;
            return copyText(std::string(name) + ": missing", text, size);
        }
        default:
            return PET_ERROR_ARGUMENT;
        }
    } catch (...) {
        return PET_ERROR_RESOURCES;
    }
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

const char* pet_version(void) { return PENMAN_VERSION; }

int pet_interface_version(void) { return PET_INTERFACE_VERSION; }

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
    default:
        return "unknown error";
    }
}

} // extern "C"

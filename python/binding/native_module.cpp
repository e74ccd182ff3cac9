// penmanpet._native: the C interface (penman_pet.h) as seen from Python, and nothing more.
// It takes five one-dimensional observation arrays of one length (float32 or float64, any
// stride, a stride of 0 included) and hands them to pet_compute with the GIL released; the
// package's Python code does the broadcasting, the names and the pandas and xarray forms.
#include "penman_pet.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

pet_program programOf(int program) {
    if (program != PET_DEWPOINT && program != PET_WETBULB)
        throw py::value_error("not a program of penman_pet: " + std::to_string(program));
    return static_cast<pet_program>(program);
}

// One observation array as a pet_column; the array must stay alive for the call.
pet_column columnOf(const py::array& array, pet_program program, int observation, py::ssize_t rows) {
    const char* name = pet_observation_name(program, observation);
    if (array.ndim() != 1)
        throw py::value_error(std::string(name) + ": a one-dimensional array is needed");
    if (array.shape(0) != rows)
        throw py::value_error(std::string(name) + ": " + std::to_string(array.shape(0)) + " rows, not " +
                              std::to_string(rows));
    const py::dtype type = array.dtype();
    if (type.kind() != 'f' || (type.itemsize() != 4 && type.itemsize() != 8) || type.byteorder() != '=')
        throw py::type_error(std::string(name) +
                             ": the array must hold float32 or float64 in the byte order of this machine");
    return {array.data(), array.strides(0), type.itemsize() == 4 ? PET_FLOAT32 : PET_FLOAT64};
}

// The rows of a call are computed in blocks of this many, with a look for a pending signal
// (Ctrl+C) between them: a long call can be interrupted, and the blocks are long enough
// that the threads of each are worth their start.
constexpr py::ssize_t BLOCK_ROWS = py::ssize_t{1} << 20;

// The five observation arrays of a call as pet_columns, all of `rows` rows.
std::array<pet_column, PET_OBSERVATIONS> columnsOf(pet_program program, const py::array& qs, const py::array& ta,
                                                   const py::array& humidity, const py::array& vp, const py::array& p,
                                                   py::ssize_t rows) {
    return {columnOf(qs, program, PET_QS, rows), columnOf(ta, program, PET_TA, rows),
            columnOf(humidity, program, PET_HUMIDITY, rows), columnOf(vp, program, PET_VP, rows),
            columnOf(p, program, PET_P, rows)};
}

// The columns from row `first` on.
std::array<pet_column, PET_OBSERVATIONS> fromRow(std::array<pet_column, PET_OBSERVATIONS> columns, py::ssize_t first) {
    for (pet_column& column : columns)
        column.data = static_cast<const char*>(column.data) + first * column.stride;
    return columns;
}

void check(int status) {
    if (status == PET_ERROR_RESOURCES)
        throw std::runtime_error(pet_error_text(status));
    if (status < 0)
        throw py::value_error(pet_error_text(status));
}

// compute(program, Qs, Ta, humidity, vp, p, threads, missing) -> (results, outcomes):
// results a float32 array of (result count, rows), outcomes an int32 array of (rows, 4)
// holding each row's pet_outcome {kind, code, location, observation}; `missing` the
// missing-value codes.
py::tuple compute(int program, const py::array& qs, const py::array& ta, const py::array& humidity, const py::array& vp,
                  const py::array& p, int threads, const std::vector<double>& missing) {
    const pet_program chosen = programOf(program);
    if (threads < 0)
        throw py::value_error("threads must be 0 (one per processor) or more, not " + std::to_string(threads));
    const py::ssize_t rows = qs.ndim() == 1 ? qs.shape(0) : 0;
    const std::array<pet_column, PET_OBSERVATIONS> columns = columnsOf(chosen, qs, ta, humidity, vp, p, rows);

    const int count = pet_result_count(chosen);
    py::array_t<float> results({static_cast<py::ssize_t>(count), rows});
    py::array_t<std::int32_t> outcomes({rows, static_cast<py::ssize_t>(4)});
    static_assert(sizeof(pet_outcome) == 4 * sizeof(std::int32_t), "pet_outcome is four int32");
    float* firstResult = results.mutable_data();
    auto* outcomeRows = reinterpret_cast<pet_outcome*>(outcomes.mutable_data());
    const pet_options options = {threads, missing.data(), missing.size()};

    std::vector<pet_result_column> resultColumns(static_cast<std::size_t>(count));
    for (py::ssize_t first = 0; first < rows || first == 0; first += BLOCK_ROWS) {
        const py::ssize_t blockRows = std::min(BLOCK_ROWS, rows - first);
        for (int i = 0; i < count; ++i)
            resultColumns[static_cast<std::size_t>(i)] = {firstResult + static_cast<std::ptrdiff_t>(i) * rows + first,
                                                          static_cast<std::ptrdiff_t>(sizeof(float))};
        const std::array<pet_column, PET_OBSERVATIONS> block = fromRow(columns, first);
        int status;
        {
            const py::gil_scoped_release released;
            status = pet_compute_with(chosen, static_cast<std::size_t>(blockRows), block.data(), resultColumns.data(),
                                      outcomeRows + first, &options);
        }
        check(status);
        if (PyErr_CheckSignals() != 0)
            throw py::error_already_set();
        if (rows == 0)
            break;
    }
    return py::make_tuple(results, outcomes);
}

// hints(program, Qs, Ta, humidity, vp, p, outcomes, missing, advice, threads) -> str: the
// hints of the table mode's summary for these columns and the outcomes compute gave them.
std::string hints(int program, const py::array& qs, const py::array& ta, const py::array& humidity, const py::array& vp,
                  const py::array& p, const py::array_t<std::int32_t, py::array::c_style>& outcomes,
                  const std::vector<double>& missing, const std::string& advice, int threads) {
    const pet_program chosen = programOf(program);
    const py::ssize_t rows = qs.ndim() == 1 ? qs.shape(0) : 0;
    const std::array<pet_column, PET_OBSERVATIONS> columns = columnsOf(chosen, qs, ta, humidity, vp, p, rows);
    if (outcomes.ndim() != 2 || outcomes.shape(0) != rows || outcomes.shape(1) != 4)
        throw py::value_error("outcomes must be an int32 array of (rows, 4)");
    const auto* outcomeRows = reinterpret_cast<const pet_outcome*>(outcomes.data());
    if (threads < 0)
        throw py::value_error("threads must be 0 (one per processor) or more, not " + std::to_string(threads));
    const pet_options options = {threads, missing.data(), missing.size()};
    int length;
    std::string text;
    {
        const py::gil_scoped_release released;
        length = pet_hints(chosen, static_cast<std::size_t>(rows), columns.data(), outcomeRows, &options,
                           advice.c_str(), nullptr, 0);
        if (length > 0) {
            text.resize(static_cast<std::size_t>(length) + 1);
            length = pet_hints(chosen, static_cast<std::size_t>(rows), columns.data(), outcomeRows, &options,
                               advice.c_str(), text.data(), text.size());
        }
    }
    check(length);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The texts of outcomes given as an int32 array of (n, 4): the table mode's error column
// (pet_outcome_text) or its reason column (pet_outcome_reason).
std::vector<std::string> outcomeWords(int (*word)(pet_program, const pet_outcome*, char*, size_t), int program,
                                      const py::array_t<std::int32_t, py::array::c_style>& outcomes) {
    const pet_program chosen = programOf(program);
    if (outcomes.ndim() != 2 || outcomes.shape(1) != 4)
        throw py::value_error("outcomes must be an int32 array of (n, 4)");
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(outcomes.shape(0)));
    const std::int32_t* at = outcomes.data();
    for (py::ssize_t row = 0; row < outcomes.shape(0); ++row, at += 4) {
        const pet_outcome outcome{at[0], at[1], at[2], at[3]};
        char text[256];
        const int length = word(chosen, &outcome, text, sizeof text);
        if (length < 0)
            throw py::value_error("not an outcome of " + std::string(pet_program_name(chosen)) + ": (" +
                                  std::to_string(at[0]) + ", " + std::to_string(at[1]) + ", " + std::to_string(at[2]) +
                                  ", " + std::to_string(at[3]) + ")");
        texts.emplace_back(text, static_cast<std::size_t>(length));
    }
    return texts;
}

// The observation a name stands for by the header's rule, or -1.
int observationIndex(int program, const std::string& name) {
    const int index = pet_observation_index(programOf(program), name.c_str());
    return index >= 0 && name.find('\0') == std::string::npos ? index : -1;
}

std::string numberText(float value, int form) {
    if (form < PET_TEXT_DIALOGUE || form > PET_TEXT_SHORTEST)
        throw py::value_error("not a number text form: " + std::to_string(form));
    char text[PET_TEXT_ROOM];
    const int length = pet_number_text(value, static_cast<pet_text_form>(form), text, sizeof text);
    if (length < 0)
        throw std::runtime_error(pet_error_text(length));
    return {text, static_cast<std::size_t>(length)};
}

std::vector<std::string> numberTexts(const py::array_t<float, py::array::c_style | py::array::forcecast>& values,
                                     int form) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(values.size()));
    const float* at = values.data();
    for (py::ssize_t i = 0; i < values.size(); ++i)
        texts.push_back(numberText(at[i], form));
    return texts;
}

// The facts of a program: its name and, per result and per observation, the column name,
// unit and long name (and each result's dialogue label).
py::dict programFacts(int program) {
    const pet_program chosen = programOf(program);
    py::dict facts;
    facts["name"] = pet_program_name(chosen);
    py::list results;
    for (int i = 0; i < pet_result_count(chosen); ++i)
        results.append(py::dict(
            py::arg("name") = pet_result_name(chosen, i), py::arg("label") = pet_result_label(chosen, i),
            py::arg("unit") = pet_result_unit(chosen, i), py::arg("long_name") = pet_result_long_name(chosen, i)));
    facts["results"] = results;
    py::list observations;
    for (int k = 0; k < PET_OBSERVATIONS; ++k)
        observations.append(py::dict(py::arg("name") = pet_observation_name(chosen, k),
                                     py::arg("unit") = pet_observation_unit(chosen, k),
                                     py::arg("long_name") = pet_observation_long_name(chosen, k)));
    facts["observations"] = observations;
    return facts;
}

} // namespace

PYBIND11_MODULE(_native, module) {
    module.doc() = "The C interface of penman_pet (penman_pet.h); use the package penmanpet.";
    module.attr("DEWPOINT") = static_cast<int>(PET_DEWPOINT);
    module.attr("WETBULB") = static_cast<int>(PET_WETBULB);
    module.attr("OK") = static_cast<int>(PET_OK);
    module.attr("FAULT") = static_cast<int>(PET_FAULT);
    module.attr("OUT_OF_RANGE") = static_cast<int>(PET_OUT_OF_RANGE);
    module.attr("MISSING") = static_cast<int>(PET_MISSING);
    module.attr("TEXT_DIALOGUE") = static_cast<int>(PET_TEXT_DIALOGUE);
    module.attr("TEXT_TABLE") = static_cast<int>(PET_TEXT_TABLE);
    module.attr("TEXT_SHORTEST") = static_cast<int>(PET_TEXT_SHORTEST);
    module.def("compute", &compute, py::arg("program"), py::arg("Qs"), py::arg("Ta"), py::arg("humidity"),
               py::arg("vp"), py::arg("p"), py::arg("threads"), py::arg("missing"));
    module.def("hints", &hints, py::arg("program"), py::arg("Qs"), py::arg("Ta"), py::arg("humidity"), py::arg("vp"),
               py::arg("p"), py::arg("outcomes"), py::arg("missing"), py::arg("advice"), py::arg("threads"));
    module.def(
        "outcome_texts",
        [](int program, const py::array_t<std::int32_t, py::array::c_style>& outcomes) {
            return outcomeWords(pet_outcome_text, program, outcomes);
        },
        py::arg("program"), py::arg("outcomes"));
    module.def(
        "outcome_reasons",
        [](int program, const py::array_t<std::int32_t, py::array::c_style>& outcomes) {
            return outcomeWords(pet_outcome_reason, program, outcomes);
        },
        py::arg("program"), py::arg("outcomes"));
    module.def("observation_index", &observationIndex, py::arg("program"), py::arg("name"));
    module.def("number_text", &numberText, py::arg("value"), py::arg("form"));
    module.def("number_texts", &numberTexts, py::arg("values"), py::arg("form"));
    module.def("program_facts", &programFacts, py::arg("program"));
    module.def("version", [] { return std::string(pet_version()); });
    module.def("interface_version", &pet_interface_version);
}

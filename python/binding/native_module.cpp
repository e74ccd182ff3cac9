// penmanpet._native: the C interface (penman_pet.h) as seen from Python, and nothing more.
// It takes five one-dimensional observation arrays of one length (float32 or float64, any
// stride, a stride of 0 included) and hands them to pet_compute with the GIL released; the
// package's Python code does the broadcasting, the names and the pandas and xarray forms.
#include "penman_pet.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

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
        throw py::type_error(std::string(name) + ": the array must hold float32 or float64 in the byte order of this machine");
    return {array.data(), array.strides(0), type.itemsize() == 4 ? PET_FLOAT32 : PET_FLOAT64};
}

// compute(program, Qs, Ta, humidity, vp, p, threads) -> (results, outcomes): results a
// float32 array of (result count, rows), outcomes an int32 array of (rows, 4) holding each
// row's pet_outcome {kind, code, location, observation}.
py::tuple compute(int program, const py::array& qs, const py::array& ta, const py::array& humidity,
                  const py::array& vp, const py::array& p, int threads) {
    const pet_program chosen = programOf(program);
    if (threads < 0)
        throw py::value_error("threads must be 0 (one per processor) or more, not " + std::to_string(threads));
    const py::ssize_t rows = qs.ndim() == 1 ? qs.shape(0) : 0;
    const std::array<pet_column, PET_OBSERVATIONS> columns = {
        columnOf(qs, chosen, PET_QS, rows), columnOf(ta, chosen, PET_TA, rows),
        columnOf(humidity, chosen, PET_HUMIDITY, rows), columnOf(vp, chosen, PET_VP, rows),
        columnOf(p, chosen, PET_P, rows)};

    const int count = pet_result_count(chosen);
    py::array_t<float> results({static_cast<py::ssize_t>(count), rows});
    py::array_t<std::int32_t> outcomes({rows, static_cast<py::ssize_t>(4)});
    static_assert(sizeof(pet_outcome) == 4 * sizeof(std::int32_t), "pet_outcome is four int32");

    std::vector<pet_result_column> resultColumns(static_cast<std::size_t>(count));
    float* first = results.mutable_data();
    for (int i = 0; i < count; ++i)
        resultColumns[static_cast<std::size_t>(i)] = {first + static_cast<std::ptrdiff_t>(i) * rows,
                                                      static_cast<std::ptrdiff_t>(sizeof(float))};
    auto* outcomeRows = reinterpret_cast<pet_outcome*>(outcomes.mutable_data());

    int status;
    {
        const py::gil_scoped_release released;
        status = pet_compute(chosen, static_cast<std::size_t>(rows), columns.data(), resultColumns.data(), outcomeRows,
                             threads);
    }
    if (status == PET_ERROR_RESOURCES)
        throw std::runtime_error(pet_error_text(status));
    if (status != PET_SUCCESS)
        throw py::value_error(pet_error_text(status));
    return py::make_tuple(results, outcomes);
}

// The texts of outcomes given as an int32 array of (n, 4), as the table mode's error column.
std::vector<std::string> outcomeTexts(int program, const py::array_t<std::int32_t, py::array::c_style>& outcomes) {
    const pet_program chosen = programOf(program);
    if (outcomes.ndim() != 2 || outcomes.shape(1) != 4)
        throw py::value_error("outcomes must be an int32 array of (n, 4)");
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(outcomes.shape(0)));
    const std::int32_t* at = outcomes.data();
    for (py::ssize_t row = 0; row < outcomes.shape(0); ++row, at += 4) {
        const pet_outcome outcome{at[0], at[1], at[2], at[3]};
        char text[128];
        const int length = pet_outcome_text(chosen, &outcome, text, sizeof text);
        if (length < 0)
            throw py::value_error("not an outcome of " + std::string(pet_program_name(chosen)) + ": (" +
                                  std::to_string(at[0]) + ", " + std::to_string(at[1]) + ", " + std::to_string(at[2]) +
                                  ", " + std::to_string(at[3]) + ")");
        texts.emplace_back(text, static_cast<std::size_t>(length));
    }
    return texts;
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
        results.append(py::dict(py::arg("name") = pet_result_name(chosen, i),
                                py::arg("label") = pet_result_label(chosen, i),
                                py::arg("unit") = pet_result_unit(chosen, i),
                                py::arg("long_name") = pet_result_long_name(chosen, i)));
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
               py::arg("vp"), py::arg("p"), py::arg("threads"));
    module.def("outcome_texts", &outcomeTexts, py::arg("program"), py::arg("outcomes"));
    module.def("number_text", &numberText, py::arg("value"), py::arg("form"));
    module.def("number_texts", &numberTexts, py::arg("values"), py::arg("form"));
    module.def("program_facts", &programFacts, py::arg("program"));
    module.def("version", [] { return std::string(pet_version()); });
    module.def("interface_version", &pet_interface_version);
}

/* penmanpet.c: the R entry points of the package, a thin layer over the C interface
 * (penman_pet.h). R's numbers are doubles, so every observation column goes in as PET_FLOAT64
 * (each value rounded once to the nearest Single, as a typed value is stored); the results
 * come back as floats and are widened, exactly, to doubles. Checking and recycling the
 * arguments is the R code's job (R/pet.R); here they arrive as double vectors of one common
 * length or of length 1.
 */
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include <math.h>
#include <string.h>

#include "penman_pet.h"

static pet_program program_of(SEXP program) {
    return asInteger(program) == 1 ? PET_WETBULB : PET_DEWPOINT;
}

/* The results of a row stand as floats at the start of each 8-byte element of a double
 * vector (stride 8); this widens them in place, element by element, from the front: each
 * float is read before its own double is written, and no later float is touched. A row
 * without results gets R's NA. */
static void widen_floats_in_place(double* column, const pet_outcome* outcomes, R_xlen_t rows) {
    char* bytes = (char*)column;
    for (R_xlen_t i = 0; i < rows; ++i) {
        float single;
        memcpy(&single, bytes + i * (R_xlen_t)sizeof(double), sizeof single);
        column[i] = outcomes[i].kind == PET_OK ? (double)single : NA_REAL;
    }
}

static SEXP outcome_kinds(const pet_outcome* outcomes, R_xlen_t rows) {
    SEXP kinds = PROTECT(allocVector(INTSXP, rows));
    int* kind = INTEGER(kinds);
    for (R_xlen_t i = 0; i < rows; ++i)
        kind[i] = outcomes[i].kind + 1; /* the codes of the factor levels ok, fault, out_of_range, missing */
    UNPROTECT(1);
    return kinds;
}

/* The error column: "" for a row with results, else the text the table mode writes. The
 * texts repeat (a handful of codes and locations), and R keeps one copy of each string. */
static SEXP outcome_texts(pet_program program, const pet_outcome* outcomes, R_xlen_t rows) {
    SEXP texts = PROTECT(allocVector(STRSXP, rows));
    for (R_xlen_t i = 0; i < rows; ++i) {
        if (outcomes[i].kind == PET_OK) {
            SET_STRING_ELT(texts, i, R_BlankString);
            continue;
        }
        char text[128];
        const int length = pet_outcome_text(program, &outcomes[i], text, sizeof text);
        if (length < 0)
            error("penmanpet: the text of an outcome failed: %s", pet_error_text(length));
        SET_STRING_ELT(texts, i, mkCharLenCE(text, length, CE_UTF8));
    }
    UNPROTECT(1);
    return texts;
}

/* code or location of each fault, NA for every other row */
static SEXP fault_numbers(const pet_outcome* outcomes, R_xlen_t rows, int want_location) {
    SEXP numbers = PROTECT(allocVector(INTSXP, rows));
    int* number = INTEGER(numbers);
    for (R_xlen_t i = 0; i < rows; ++i) {
        if (outcomes[i].kind != PET_FAULT)
            number[i] = NA_INTEGER;
        else
            number[i] = want_location ? outcomes[i].location : outcomes[i].code;
    }
    UNPROTECT(1);
    return numbers;
}

/* .Call("penmanpet_compute", program, list of five double vectors, rows, threads): a list of
 * the result columns (doubles), then kind (integer codes 1..4), error (text), code and location
 * (integers, NA but for faults). */
SEXP penmanpet_compute(SEXP program_arg, SEXP observations, SEXP rows_arg, SEXP threads_arg) {
    const pet_program program = program_of(program_arg);
    const R_xlen_t rows = (R_xlen_t)asReal(rows_arg);
    const int threads = asInteger(threads_arg);

    pet_column columns[PET_OBSERVATIONS];
    for (int k = 0; k < PET_OBSERVATIONS; ++k) {
        SEXP column = VECTOR_ELT(observations, k);
        columns[k].data = REAL(column);
        columns[k].stride = XLENGTH(column) == 1 ? 0 : (ptrdiff_t)sizeof(double);
        columns[k].type = PET_FLOAT64;
    }

    const int result_count = pet_result_count(program);
    SEXP answer = PROTECT(allocVector(VECSXP, result_count + 4));
    pet_result_column results[PET_MOST_RESULTS];
    for (int r = 0; r < result_count; ++r) {
        SEXP column = allocVector(REALSXP, rows);
        SET_VECTOR_ELT(answer, r, column);
        results[r].data = (float*)REAL(column);
        results[r].stride = (ptrdiff_t)sizeof(double);
    }
    pet_outcome* outcomes = (pet_outcome*)R_alloc(rows > 0 ? (size_t)rows : 1, sizeof(pet_outcome));

    const int status = pet_compute(program, (size_t)rows, columns, results, outcomes, threads);
    if (status != PET_SUCCESS)
        error("penmanpet: the computation failed: %s", pet_error_text(status));

    for (int r = 0; r < result_count; ++r)
        widen_floats_in_place(REAL(VECTOR_ELT(answer, r)), outcomes, rows);
    SET_VECTOR_ELT(answer, result_count, outcome_kinds(outcomes, rows));
    SET_VECTOR_ELT(answer, result_count + 1, outcome_texts(program, outcomes, rows));
    SET_VECTOR_ELT(answer, result_count + 2, fault_numbers(outcomes, rows, 0));
    SET_VECTOR_ELT(answer, result_count + 3, fault_numbers(outcomes, rows, 1));
    UNPROTECT(1);
    return answer;
}

/* The Single nearest to a double, an infinity beyond the Single range (C leaves the plain
 * conversion of such a value undefined): from halfway between the largest Single and 2^128
 * on, the nearest is the infinity. */
static float nearest_single(double value) {
    if (value >= 0x1.ffffffp+127)
        return INFINITY;
    if (value <= -0x1.ffffffp+127)
        return -INFINITY;
    return (float)value;
}

/* .Call("penmanpet_number_text", x, form): the number text of each value, rounded to the nearest
 * Single first; NA for NA and NaN. */
SEXP penmanpet_number_text(SEXP values, SEXP form_arg) {
    const pet_text_form form = (pet_text_form)asInteger(form_arg);
    const R_xlen_t count = XLENGTH(values);
    const double* value = REAL(values);
    SEXP texts = PROTECT(allocVector(STRSXP, count));
    for (R_xlen_t i = 0; i < count; ++i) {
        if (ISNAN(value[i])) {
            SET_STRING_ELT(texts, i, NA_STRING);
            continue;
        }
        char text[PET_TEXT_ROOM];
        const int length = pet_number_text(nearest_single(value[i]), form, text, sizeof text);
        if (length < 0)
            error("penmanpet: a number text failed: %s", pet_error_text(length));
        SET_STRING_ELT(texts, i, mkCharLenCE(text, length, CE_UTF8));
    }
    UNPROTECT(1);
    return texts;
}

/* .Call("penmanpet_facts", program): the program's name, its result columns' names, units and
 * long names, and its observations' names, units and long names. */
static SEXP text_vector(pet_program program, int count, const char* (*fact)(pet_program, int)) {
    SEXP texts = PROTECT(allocVector(STRSXP, count));
    for (int i = 0; i < count; ++i)
        SET_STRING_ELT(texts, i, mkCharCE(fact(program, i), CE_UTF8));
    UNPROTECT(1);
    return texts;
}

SEXP penmanpet_facts(SEXP program_arg) {
    const pet_program program = program_of(program_arg);
    const int result_count = pet_result_count(program);
    SEXP facts = PROTECT(allocVector(VECSXP, 8));
    SET_VECTOR_ELT(facts, 0, mkString(pet_program_name(program)));
    SET_VECTOR_ELT(facts, 1, text_vector(program, result_count, pet_result_name));
    SET_VECTOR_ELT(facts, 2, text_vector(program, result_count, pet_result_unit));
    SET_VECTOR_ELT(facts, 3, text_vector(program, result_count, pet_result_long_name));
    SET_VECTOR_ELT(facts, 4, text_vector(program, PET_OBSERVATIONS, pet_observation_name));
    SET_VECTOR_ELT(facts, 5, text_vector(program, PET_OBSERVATIONS, pet_observation_unit));
    SET_VECTOR_ELT(facts, 6, text_vector(program, PET_OBSERVATIONS, pet_observation_long_name));
    SET_VECTOR_ELT(facts, 7, mkString(pet_version()));
    UNPROTECT(1);
    return facts;
}

static const R_CallMethodDef CALL_METHODS[] = {
    {"penmanpet_compute", (DL_FUNC)&penmanpet_compute, 4},
    {"penmanpet_number_text", (DL_FUNC)&penmanpet_number_text, 2},
    {"penmanpet_facts", (DL_FUNC)&penmanpet_facts, 1},
    {NULL, NULL, 0},
};

void R_init_penmanpet(DllInfo* info) {
    R_registerRoutines(info, NULL, CALL_METHODS, NULL, NULL);
    R_useDynamicSymbols(info, FALSE);
    R_forceSymbols(info, TRUE);
}

/* penmanpet.c: the R entry points of the package, a thin layer over the C interface
 * (penman_pet.h). R's numbers are doubles, so every observation column goes in as PET_FLOAT64
 * (each value rounded once to the nearest Single, as a typed value is stored); the results
 * come back as floats and are widened, exactly, to doubles. Checking and recycling the
 * arguments is the R code's job (R/pet.R); here they arrive as double vectors of one common
 * length or of length 1.
 */
#include <R.h>
#include <R_ext/Rdynload.h>
#include <Rinternals.h>

#include <math.h>
#include <string.h>

#include "penman_pet.h"

static pet_program program_of(SEXP program) { return asInteger(program) == 1 ? PET_WETBULB : PET_DEWPOINT; }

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

/* The error column (pet_outcome_text) or the reason column (pet_outcome_reason): "" for a row
 * with results, else the text the table mode writes. The texts repeat (a handful of codes and
 * locations), and R keeps one copy of each string. */
static SEXP outcome_words(int (*word)(pet_program, const pet_outcome*, char*, size_t), pet_program program,
                          const pet_outcome* outcomes, R_xlen_t rows) {
    SEXP texts = PROTECT(allocVector(STRSXP, rows));
    for (R_xlen_t i = 0; i < rows; ++i) {
        if (outcomes[i].kind == PET_OK) {
            SET_STRING_ELT(texts, i, R_BlankString);
            continue;
        }
        char text[256];
        const int length = word(program, &outcomes[i], text, sizeof text);
        if (length < 0)
            error("penmanpet: the text of an outcome failed: %s", pet_error_text(length));
        SET_STRING_ELT(texts, i, mkCharLenCE(text, length, CE_UTF8));
    }
    UNPROTECT(1);
    return texts;
}

/* The hints of the table mode's summary for the columns and their outcomes, "" for none. */
static SEXP hint_text(pet_program program, const pet_column* columns, const pet_outcome* outcomes, R_xlen_t rows,
                      const pet_options* options) {
    const char* advice = "na = ";
    const int length = pet_hints(program, (size_t)rows, columns, outcomes, options, advice, NULL, 0);
    if (length < 0)
        error("penmanpet: the hints failed: %s", pet_error_text(length));
    char* text = R_alloc((size_t)length + 1, 1);
    const int written = pet_hints(program, (size_t)rows, columns, outcomes, options, advice, text, (size_t)length + 1);
    if (written < 0)
        error("penmanpet: the hints failed: %s", pet_error_text(written));
    return mkCharLenCE(text, written, CE_UTF8);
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

/* The rows of a call are computed in blocks of this many, with a look for an interrupt
 * (Ctrl+C, Esc in the GUI) between them; long enough that the threads of each are worth it. */
#define BLOCK_ROWS ((R_xlen_t)1 << 20)

/* .Call("penmanpet_compute", program, list of five double vectors, rows, threads, missing): a
 * list of the result columns (doubles), then kind (integer codes 1..4), error and reason
 * (texts), code and location (integers, NA but for faults), and the hints (one string);
 * `missing` the missing-value codes (a double vector). */
SEXP penmanpet_compute(SEXP program_arg, SEXP observations, SEXP rows_arg, SEXP threads_arg, SEXP missing) {
    const pet_program program = program_of(program_arg);
    const R_xlen_t rows = (R_xlen_t)asReal(rows_arg);
    const int threads = asInteger(threads_arg);
    const pet_options options = {threads, REAL(missing), (size_t)XLENGTH(missing)};

    pet_column columns[PET_OBSERVATIONS];
    for (int k = 0; k < PET_OBSERVATIONS; ++k) {
        SEXP column = VECTOR_ELT(observations, k);
        columns[k].data = REAL(column);
        columns[k].stride = XLENGTH(column) == 1 ? 0 : (ptrdiff_t)sizeof(double);
        columns[k].type = PET_FLOAT64;
    }

    const int result_count = pet_result_count(program);
    SEXP answer = PROTECT(allocVector(VECSXP, result_count + 6));
    pet_result_column results[PET_MOST_RESULTS];
    for (int r = 0; r < result_count; ++r) {
        SEXP column = allocVector(REALSXP, rows);
        SET_VECTOR_ELT(answer, r, column);
        results[r].data = (float*)REAL(column);
        results[r].stride = (ptrdiff_t)sizeof(double);
    }
    pet_outcome* outcomes = (pet_outcome*)R_alloc(rows > 0 ? (size_t)rows : 1, sizeof(pet_outcome));

    for (R_xlen_t first = 0; first < rows; first += BLOCK_ROWS) {
        const R_xlen_t block_rows = rows - first < BLOCK_ROWS ? rows - first : BLOCK_ROWS;
        pet_column block[PET_OBSERVATIONS];
        pet_result_column block_results[PET_MOST_RESULTS];
        for (int k = 0; k < PET_OBSERVATIONS; ++k) {
            block[k] = columns[k];
            block[k].data = (const char*)columns[k].data + first * columns[k].stride;
        }
        for (int r = 0; r < result_count; ++r) {
            block_results[r].data = (float*)((char*)results[r].data + first * results[r].stride);
            block_results[r].stride = results[r].stride;
        }
        const int status =
            pet_compute_with(program, (size_t)block_rows, block, block_results, outcomes + first, &options);
        if (status != PET_SUCCESS)
            error("penmanpet: the computation failed: %s", pet_error_text(status));
        R_CheckUserInterrupt();
    }
    SEXP hints = PROTECT(ScalarString(hint_text(program, columns, outcomes, rows, &options)));

    for (int r = 0; r < result_count; ++r)
        widen_floats_in_place(REAL(VECTOR_ELT(answer, r)), outcomes, rows);
    SET_VECTOR_ELT(answer, result_count, outcome_kinds(outcomes, rows));
    SET_VECTOR_ELT(answer, result_count + 1, outcome_words(pet_outcome_text, program, outcomes, rows));
    SET_VECTOR_ELT(answer, result_count + 2, outcome_words(pet_outcome_reason, program, outcomes, rows));
    SET_VECTOR_ELT(answer, result_count + 3, fault_numbers(outcomes, rows, 0));
    SET_VECTOR_ELT(answer, result_count + 4, fault_numbers(outcomes, rows, 1));
    SET_VECTOR_ELT(answer, result_count + 5, hints);
    UNPROTECT(2);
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

/* .Call("penmanpet_observation_index", program, names): the observation (1 Qs ... 5 p) each
 * name stands for by the table mode's rule for its header, NA for none. */
SEXP penmanpet_observation_index(SEXP program_arg, SEXP names) {
    const pet_program program = program_of(program_arg);
    const R_xlen_t count = XLENGTH(names);
    SEXP indexes = PROTECT(allocVector(INTSXP, count));
    for (R_xlen_t i = 0; i < count; ++i) {
        const SEXP name = STRING_ELT(names, i);
        const int index =
            name == NA_STRING ? PET_ERROR_NOT_FOUND : pet_observation_index(program, translateCharUTF8(name));
        INTEGER(indexes)[i] = index >= 0 ? index + 1 : NA_INTEGER;
    }
    UNPROTECT(1);
    return indexes;
}

/* .Call("penmanpet_paths"): which ways of computing the library has. */
SEXP penmanpet_paths(void) { return mkString(pet_paths()); }

/* .Call("penmanpet_set_exact_only", on): every row by the exact path while `on` is TRUE. */
SEXP penmanpet_set_exact_only(SEXP on) {
    pet_set_exact_only(asLogical(on) == TRUE);
    return R_NilValue;
}

static const R_CallMethodDef CALL_METHODS[] = {
    {"penmanpet_compute", (DL_FUNC)&penmanpet_compute, 5},
    {"penmanpet_observation_index", (DL_FUNC)&penmanpet_observation_index, 2},
    {"penmanpet_number_text", (DL_FUNC)&penmanpet_number_text, 2},
    {"penmanpet_facts", (DL_FUNC)&penmanpet_facts, 1},
    {"penmanpet_paths", (DL_FUNC)&penmanpet_paths, 0},
    {"penmanpet_set_exact_only", (DL_FUNC)&penmanpet_set_exact_only, 1},
    {NULL, NULL, 0},
};

void R_init_penmanpet(DllInfo* info) {
    R_registerRoutines(info, NULL, CALL_METHODS, NULL, NULL);
    R_useDynamicSymbols(info, FALSE);
    R_forceSymbols(info, TRUE);
}

/* penman_pet.h: the Penman potential evapotranspiration of one day, for many days at once,
 * with the digits of the console programs pet_dewpoint and pet_wetbulb.
 *
 * The one way into the programs' arithmetic for every other language. Each row is one day:
 * its five observations are stored as the dialogue stores five typed values, the program's
 * statement chain runs on them, and the results are the single-precision values the dialogue
 * prints from; a row that the dialogue would end with an error line or the wet-bulb range
 * message gets that outcome instead of results.
 *
 * No global state: every function may be called from any number of threads at once. Each
 * call sets the x87 control word it needs (where there is an x87 unit), clears the events a
 * host left behind, and gives the caller's floating-point environment back before it
 * returns. No C++ exception leaves any of these functions.
 */
#ifndef PENMAN_PET_H
#define PENMAN_PET_H

#include <stddef.h>
#include <stdint.h>

#include "penman_pet_version.h" /* PET_VERSION_MAJOR, _MINOR, _PATCH and _STRING */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#if defined(PENMAN_PET_BUILDING)
#define PET_API __declspec(dllexport)
#elif defined(PENMAN_PET_STATIC)
#define PET_API
#else
#define PET_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define PET_API __attribute__((visibility("default")))
#else
#define PET_API
#endif

/* The version of this interface; grows by one with every addition. */
#define PET_INTERFACE_VERSION 3

/* The two programs. PET_PROGRAM_MIN_ENUM and PET_PROGRAM_MAX_ENUM are none: they give the
 * type the range of an int, so that any value a caller passes is one the library may check
 * (C++ gives an enumeration only the range of its enumerators). */
typedef enum pet_program {
    PET_DEWPOINT = 0, /* humidity observed as the dew point Td */
    PET_WETBULB = 1,  /* humidity observed as the wet-bulb temperature Tw */
    PET_PROGRAM_MIN_ENUM = -0x7FFFFFFF - 1,
    PET_PROGRAM_MAX_ENUM = 0x7FFFFFFF
} pet_program;

/* The five observations of a row, in the order the dialogue asks them. */
enum {
    PET_QS = 0,       /* insolation, MJ/(m2*d) */
    PET_TA = 1,       /* air temperature, C */
    PET_HUMIDITY = 2, /* dew point Td or wet-bulb temperature Tw, C */
    PET_VP = 3,       /* wind run at 150 cm, km/d */
    PET_P = 4,        /* barometric pressure, mb */
    PET_OBSERVATIONS = 5
};

/* The most results a program has (pet_wetbulb's nine; pet_dewpoint has eight). */
#define PET_MOST_RESULTS 9

/* The element types of an observation column. */
typedef enum pet_type {
    PET_FLOAT32 = 0, /* taken as the stored Single exactly */
    PET_FLOAT64 = 1  /* rounded to the nearest Single once, as a typed value is stored */
} pet_type;

/* One observation column: element i stands at (const char*)data + i * stride. A stride of 0
 * gives every row the same value. Elements are read byte for byte: they need no alignment,
 * and observation columns may overlap one another. */
typedef struct pet_column {
    const void* data;
    ptrdiff_t stride; /* in bytes */
    int32_t type;     /* a pet_type */
} pet_column;

/* One result column: element i is written at (char*)data + i * stride (a float). data NULL:
 * the column is not wanted. Elements are written byte for byte and need no alignment. A
 * stride of 0 leaves the last row's value (the rows are then computed on the calling
 * thread alone). The elements written must not overlap one another (stride 0 aside), the
 * other result columns, the outcomes or the observation columns. */
typedef struct pet_result_column {
    float* data;
    ptrdiff_t stride; /* in bytes */
} pet_result_column;

/* What happened to a row. */
typedef enum pet_outcome_kind {
    PET_OK = 0,           /* the results are set */
    PET_FAULT = 1,        /* the dialogue's error line "Error <code> at pgm-ctr: <location>" */
    PET_OUT_OF_RANGE = 2, /* pet_wetbulb's "wet bulb temp. out of range" */
    PET_MISSING = 3       /* an observation is NaN or a missing-value code; `observation` says which (the first) */
} pet_outcome_kind;

/* The outcome of one row. Every result of a row that is not PET_OK is NaN. */
typedef struct pet_outcome {
    int32_t kind;        /* a pet_outcome_kind */
    int32_t code;        /* PET_FAULT: 5, 6 or 11; otherwise 0 */
    int32_t location;    /* PET_FAULT: the location number of the error line; otherwise 0 */
    int32_t observation; /* PET_MISSING: PET_QS ... PET_P; otherwise -1 */
} pet_outcome;

/* Errors of a call (the rows themselves never fail: each has its outcome). */
enum {
    PET_SUCCESS = 0,
    PET_ERROR_PROGRAM = -1,   /* not a pet_program */
    PET_ERROR_ARGUMENT = -2,  /* a NULL pointer where data is needed, or a bad index */
    PET_ERROR_TYPE = -3,      /* an observation column's type is not a pet_type */
    PET_ERROR_RESOURCES = -4, /* memory was short (a call never fails for want of threads) */
    PET_ERROR_BUFFER = -5,    /* a text buffer too small for the text (it holds a prefix) */
    PET_ERROR_NOT_FOUND = -6  /* a name that names no observation of the program */
};

/* Computes `rows` days of `program`.
 *   observations: the five columns PET_QS ... PET_P.
 *   results: pet_result_count(program) columns in the order of pet_result_name; may be NULL
 *            (only the outcomes are wanted).
 *   outcomes: `rows` outcomes, or NULL.
 *   threads: how many threads share the rows (0: one per processor the process may run on,
 *            its CPU affinity where the system has one; 1: only the calling thread;
 *            negative: PET_ERROR_ARGUMENT). Small tables use fewer.
 * A value beyond the Single range, infinite ones included, is fault 6 at the store of its
 * column, as typing it is. Returns PET_SUCCESS or a PET_ERROR_ code (then nothing is
 * written).
 *
 * A double and a typed decimal. A double observation is rounded to the nearest Single once;
 * the dialogue and the table read a typed decimal in Extended (64-bit significand) and round
 * that to a Single. When the double is the one nearest to the decimal (what strtod, Python's
 * float() and NumPy's parsers give), the two give the same Single, and so the same row, for
 * every decimal of up to 10 significant digits from 1E-4 to 1E5 in magnitude (every
 * plausible observation), and for every decimal of up to 6 significant digits over the whole
 * Single range (subnormals included). Beyond that, a decimal lying within about 2^-53 of its
 * size of a midpoint between two Singles may round to the other one: with 11 digits from
 * 1E-4 to 1E5, 89 decimals (all below 1E-3; 7.9717519111E-4 for one); over the whole range,
 * with 10 digits 463 (all outside 1E-4 to 1E5; 6.143998732E-8 for one), with 9 digits 51
 * (2.72314533E-17 and 5.85052973E+21 among them), with 8 digits 9 (4.1358803E+34 for one),
 * with 7 digits 1 (7.038531E-26); with 15 digits many, even from 1 to 2. Only a decimal that
 * close to a midpoint can differ, and (up to 15 digits) it is then the decimal of its number
 * of digits nearest to that midpoint; a shorter decimal is one of more digits with zeros
 * behind. So reading, for every Single of a range, the decimal of N digits nearest to the
 * midpoint above it both ways decides the rule for every decimal of up to N digits in that
 * range: tests/capi/decimal_double_rule does that (--midpoints), and it read every decimal of
 * 7, 8 and 9 significant digits from 1E-4 to 1E6 both ways as well (9.0E9, none differs). */
PET_API int pet_compute(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
                        const pet_result_column* results, pet_outcome* outcomes, int threads);

/* What pet_compute_with is asked besides the columns. */
typedef struct pet_options {
    int threads; /* as pet_compute's `threads` */
    /* Missing-value codes (-9999, ...): an observation whose stored Single is the Single
     * nearest to one of them is missing, as a NaN is (PET_MISSING, the column named). The
     * comparison is by value after the store, so a float32 -999.9 and a float64 -999.9 are
     * both the code -999.9, and -9999.0 is -9999; a code beyond the Single range or NaN
     * matches nothing. NULL when `missing_count` is 0. */
    const double* missing_values;
    size_t missing_count;
} pet_options;

/* pet_compute with options; options NULL is pet_compute with `threads` 0. */
PET_API int pet_compute_with(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
                             const pet_result_column* results, pet_outcome* outcomes, const pet_options* options);

/* The hints that the table mode's summary gives for the values of a table, over columns: a
 * usual missing-value code (-9999, -999.9, -99.9, -999, -8888, -7999, -6999) computed as a
 * value, and on the rows with results observations that look like a slip of unit (p below
 * 300 mb: kPa?; vp below 10 km/d on most rows: m/s?; Qs above 45: W/m2?; Ta or the
 * humidity 150 C or more: K?; a negative Qs, vp or p). One line each, ending with LF,
 * "pet_dewpoint: p below 300 mb on 3 rows with results: kPa? ...".
 *   observations, rows, options: as given to pet_compute_with (the options' missing-value
 *            codes are not hinted); outcomes: the outcomes it gave.
 *   na_advice: how the caller names its missing-value codes, written before a code in
 *            "try --na -9999" ("na=" gives "try na=-9999"); NULL for "--na ".
 * Writes the lines (possibly none: "") into `text` as pet_outcome_text does; text NULL with
 * size 0 only measures. Returns the text's length, or a PET_ERROR_. */
PET_API int pet_hints(pet_program program, size_t rows, const pet_column observations[PET_OBSERVATIONS],
                      const pet_outcome* outcomes, const pet_options* options, const char* na_advice, char* text,
                      size_t size);

/* The observation that a column's name stands for, by the table mode's rule for its header:
 * the name without the blanks and tabs around it, without regard to case (" qs " is PET_QS;
 * "Td" is PET_HUMIDITY of pet_dewpoint and names nothing of pet_wetbulb). Returns PET_QS ...
 * PET_P, PET_ERROR_NOT_FOUND, or PET_ERROR_PROGRAM or PET_ERROR_ARGUMENT (name NULL). */
PET_API int pet_observation_index(pet_program program, const char* name);

/* The program's facts: its name ("pet_dewpoint"), its number of results (8 or 9), each
 * result's column name as the table mode writes it ("Qn", "delta_ratio", ...), the label of
 * its dialogue line (" Qn (mm/d) ="), its unit ("mm/d", "mb", "1") and a long name; each
 * observation's column name ("Qs", "Ta", "Td" or "Tw", "vp", "p"), unit and long name.
 * NULL (or -1) for a bad program or index. The texts are static. */
PET_API const char* pet_program_name(pet_program program);
PET_API int pet_result_count(pet_program program);
PET_API const char* pet_result_name(pet_program program, int result);
PET_API const char* pet_result_label(pet_program program, int result);
PET_API const char* pet_result_unit(pet_program program, int result);
PET_API const char* pet_result_long_name(pet_program program, int result);
PET_API const char* pet_observation_name(pet_program program, int observation);
PET_API const char* pet_observation_unit(pet_program program, int observation);
PET_API const char* pet_observation_long_name(pet_program program, int observation);

/* The text of an outcome as the table mode writes it in its error column: "" for PET_OK,
 * "Error 5 at pgm-ctr: 11", "wet bulb temp. out of range", "Ta: missing". Writes at most
 * `size` bytes including the terminating NUL; returns the text's length, or a PET_ERROR_:
 * PET_ERROR_ARGUMENT for an outcome that `program` never gives (a fault not in its location
 * table, PET_OUT_OF_RANGE of pet_dewpoint, no such observation). */
PET_API int pet_outcome_text(pet_program program, const pet_outcome* outcome, char* text, size_t size);

/* The reason of an outcome as the table mode writes it in its reason column: for a fault,
 * what in the observations caused it ("Ta below -17.8 C", "p beyond the single range (3.4E+38
 * in size)"); "" for every other outcome. As pet_outcome_text otherwise (the same outcomes
 * are errors). */
PET_API int pet_outcome_reason(pet_program program, const pet_outcome* outcome, char* text, size_t size);

/* Number texts of a Single. PET_TEXT_DIALOGUE: the dialogue's seven-digit text with its
 * blanks (" 5.942238 ", "-1.02 "); PET_TEXT_TABLE: the same without the blanks, as the table
 * mode writes it ("5.942238"); PET_TEXT_SHORTEST: the shortest decimal that reads back to the
 * same Single ("0.74086636"). A value that is not finite gives "inf", "-inf" or "nan" in every
 * form. Returns the length, or a PET_ERROR_. The longest text fits PET_TEXT_ROOM bytes. */
typedef enum pet_text_form {
    PET_TEXT_DIALOGUE = 0,
    PET_TEXT_TABLE = 1,
    PET_TEXT_SHORTEST = 2,
    PET_TEXT_MIN_ENUM = -0x7FFFFFFF - 1, /* none: the range of an int, as for pet_program */
    PET_TEXT_MAX_ENUM = 0x7FFFFFFF
} pet_text_form;
#define PET_TEXT_ROOM 32
PET_API int pet_number_text(float value, pet_text_form form, char* text, size_t size);

/* The library's version (its PET_VERSION_STRING, which may be newer than the header a
 * program was compiled with) and the interface version it implements. */
PET_API const char* pet_version(void);
PET_API int pet_interface_version(void);

/* Which ways of computing this library has (since interface version 3), for instance
 * "fast path: AVX2 (Highway), exact path: x87". pet_compute takes each row's results from
 * the fast path (double arithmetic with a proven error bound) only where they are certainly
 * the exact path's, and computes every other row by the exact path; the results are the
 * same either way, bit for bit. */
PET_API const char* pet_paths(void);
/* With a non-zero `on`, pet_compute computes every row by the exact path (for auditing); 0
 * restores the default. The environment variable PENMAN_EXACT_ONLY=1 does the same for the
 * whole process. Applies to every thread; since interface version 3. */
PET_API void pet_set_exact_only(int on);

/* A short text for a PET_ERROR_ code. */
PET_API const char* pet_error_text(int error);

#ifdef __cplusplus
}
#endif

#endif /* PENMAN_PET_H */

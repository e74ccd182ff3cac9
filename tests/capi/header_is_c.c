/* The header of the C interface compiled as C99: one day of each program through
 * pet_compute, its outcome text and a number text, as a C caller writes them. */
#include "penman_pet.h"

#include <stdio.h>
#include <string.h>

/* Returns 1 for a failed condition and 0 otherwise, so main can add the results up and go on to
   the later checks after a failure. */
static int check(int condition, const char* what) {
    if (!condition)
        fprintf(stderr, "failed: %s\n", what);
    return condition ? 0 : 1;
}

int main(void) {
    const double day[PET_OBSERVATIONS] = {20.0, 25.0, 15.0, 150.0, 1000.0};
    pet_column in[PET_OBSERVATIONS];
    float results[PET_MOST_RESULTS];
    pet_result_column out[PET_MOST_RESULTS];
    pet_outcome outcome;
    char text[PET_TEXT_ROOM];
    int failures = 0;
    int k;
    for (k = 0; k < PET_OBSERVATIONS; ++k) {
        in[k].data = &day[k];
        /* A single row has no next value to step to, so a stride of 0 will do here and for the
           results below. */
        in[k].stride = 0;
        in[k].type = PET_FLOAT64;
    }
    for (k = 0; k < PET_MOST_RESULTS; ++k) {
        out[k].data = &results[k];
        out[k].stride = 0;
    }

    failures += check(pet_compute(PET_DEWPOINT, 1, in, out, &outcome, 1) == PET_SUCCESS, "pet_compute succeeds");
    failures += check(outcome.kind == PET_OK, "an ordinary day is PET_OK");
    failures += check(pet_result_count(PET_DEWPOINT) == 8, "pet_dewpoint has eight results");
    failures += check(strcmp(pet_result_name(PET_DEWPOINT, 7), "PET") == 0, "the eighth result is PET");
    /* The length must be above 0, which also rules out the negative error codes. Index 7 is the
       result whose name was just checked. */
    failures += check(pet_number_text(results[7], PET_TEXT_DIALOGUE, text, sizeof text) > 0, "a number text");
    /* The blanks on both sides belong to the dialogue form. */
    failures += check(strcmp(text, " 4.722873 ") == 0, "PET of the example day is 4.722873");

    {
        const double cold = -18.0;
        /* Only Ta changes; the other four columns still point into day. The pointer is good only
           inside this block, where cold lives. */
        in[PET_TA].data = &cold;
        /* The call succeeds even though its row faults: -18 is below the -17.8 limit, and only the
           outcome tells of it. */
        failures += check(pet_compute(PET_DEWPOINT, 1, in, out, &outcome, 1) == PET_SUCCESS, "pet_compute succeeds");
        failures += check(outcome.kind == PET_FAULT && outcome.code == 5 && outcome.location == 11, "Error 5 at 11");
        failures += check(pet_outcome_text(PET_DEWPOINT, &outcome, text, sizeof text) > 0, "an outcome text");
        failures += check(strcmp(text, "Error 5 at pgm-ctr: 11") == 0, "the error line's text");
    }
    failures += check(strcmp(pet_version(), "") != 0 && pet_interface_version() >= 1, "a version");
    printf("%s\n", failures == 0 ? "the C program computed its days" : "the C program failed");
    return failures == 0 ? 0 : 1;
}

// pet_dewpoint: the dialogue, or with --csv the batch table mode.
#include "dewpoint_program.h"
#include "run_program.h"

int main(int argc, char** argv) { return penman::runProgram(penman::dewpoint::DEW_POINT_PROGRAM, argc, argv); }

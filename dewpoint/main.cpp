// pet_dewpoint: the dialogue, or with --csv the batch table mode.
#include "batch_run.h"
#include "program_steps.h"
#include "dewpoint_program.h"

int main(int argc, char** argv) { return penman::runProgram(penman::dewpoint::DEW_POINT_PROGRAM, penman::batch::runBatch, argc, argv); }

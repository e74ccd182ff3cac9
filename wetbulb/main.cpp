// pet_wetbulb: the dialogue, or with --csv the batch table mode.
#include "batch_run.h"
#include "program_steps.h"
#include "wetbulb_program.h"

int main(int argc, char** argv) { return penman::runProgram(penman::wetbulb::WET_BULB_PROGRAM, penman::batch::runBatch, argc, argv); }

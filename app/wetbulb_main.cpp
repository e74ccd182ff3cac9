// pet_wetbulb: the dialogue, or with --csv the batch table mode.
#include "run_program.h"
#include "wetbulb_program.h"

int main(int argc, char** argv) { return penman::runProgram(penman::wetbulb::WET_BULB_PROGRAM, argc, argv); }

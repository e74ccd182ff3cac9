// pet_wetbulb end to end: the whole transcript of a run, through pipes and on a
// pseudo-terminal, for both example runs, the range message and the faults.
#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace penman::testing {
namespace {

const std::string PROGRAM = PET_WETBULB_PATH;

// In the order asked: dialogue joins the line typed at index i to the prompt at index i. The blank
// after the colon belongs to the compared text.
const std::vector<std::string> PROMPTS = {
    "Enter insolation, Qs (MJ/(m2*d): ", "Enter air temperature, Ta (C): ", "Enter wet bulb temp., Tw (C): ",
    "Enter wind at 150 cm, vp (km/d): ", "Enter barometric pressure, p (mb): "};

// In the two example runs the ratios add up to 1 and weigh Qn and Ea: .7408664 * 5.942238 +
// .2591336 * 9.56291 = 6.880476, the E shown, and PET is 0.7 of it. Rows with two bad values pin
// down which one is reported first: Ta = -18 wins over Tw = 70, but Tw = 70 wins over p = 0. The
// error texts end without a new line, and these runs too must exit with status 0. The 1E39 row
// types one line, so its expected dialogue holds one prompt and no echo line.
const std::vector<RunCase> RUNS = {
    {"the first example run (Water)",
     {"20", "25", "18", "150", "1000"},
     " 20            25            18            150           1000 \n"
     " Qn (mm/d) =   5.942238 \n"
     " delta/(gamma+delta) =       .7408664 \n"
     " gamma/(gamma+delta) =       .2591336 \n"
     " H2O saturation pressure (mb) =            31.66431 \n"
     " H2O sat press (mb) at wet bulb temp =     20.64225 \n"
     " H2O vapor pressure (mb) =   16.11833 \n"
     " Ea (mm/d) =   9.56291 \n"
     " E (mm/d) =    6.880476 \n"
     " PET (mm/d) =                4.816333 \n"},
    {"the second example run (Ice)",
     {"5", "2", "-1", "100", "1010"},
     " 5             2            -1             100           1010 \n"
     " Qn (mm/d) =   5.529315E-2 \n"
     " delta/(gamma+delta) =       .431958 \n"
     " gamma/(gamma+delta) =       .568042 \n"
     " H2O saturation pressure (mb) =            7.067103 \n"
     " H2O sat press (mb) at wet bulb temp =     5.686041 \n"
     " H2O vapor pressure (mb) =   3.96504 \n"
     " Ea (mm/d) =   1.922697 \n"
     " E (mm/d) =    1.116057 \n"
     " PET (mm/d) =                .78124 \n"},
    {"a wet-bulb temperature of 70 is out of range",
     {"20", "25", "70", "150", "1000"},
     " 20            25            70            150           1000 \n"
     "wet bulb temp. out of range\n"},
    {"out of range comes before the zero pressure",
     {"20", "25", "70", "150", "0"},
     " 20            25            70            150           0 \n"
     "wet bulb temp. out of range\n"},
    {"a wet-bulb temperature of 6000000: error 6 before the range test",
     {"20", "25", "6000000", "150", "1000"},
     " 20            25            6000000       150           1000 \n\nError 6 at pgm-ctr: 19"},
    {"five empty lines: 0/0 in the scaled vapour pressure",
     {"", "", "", "", ""},
     " 0             0             0             0             0 \n\nError 11 at pgm-ctr: 29"},
    {"an air temperature of -18 comes before the range test",
     {"20", "-18", "70", "150", "1000"},
     " 20           -18            70            150           1000 \n\nError 5 at pgm-ctr: 11"},
    {"a wet bulb above the air temperature: error 5 at the power call of Ea",
     {"20", "10", "20", "150", "1000"},
     " 20            10            20            150           1000 \n\nError 5 at pgm-ctr: 31"},
    {"18,25 at the wet-bulb prompt gives Tw = 18",
     {"20", "25", "18,25", "150", "1000"},
     " 20            25            18            150           1000 \n"
     " Qn (mm/d) =   5.942238 \n",
     true},
    {"1E39 at the first prompt ends the dialogue", {"1E39"}, "\nError 6 at pgm-ctr: 1"},
};

// The parameter is expectTranscripts' onTerminal flag; the fixture itself holds no state.
class WetBulbRun : public ::testing::TestWithParam<bool> {};

// The whole table is one test. A mismatch does not stop the loop, so one run can report several
// rows, told apart by their names.
TEST_P(WetBulbRun, WholeTranscripts) { expectTranscripts(PROGRAM, PROMPTS, RUNS, GetParam()); }

// pipeOrTerminal turns false into "Pipe" and true into "Terminal". A Windows command in the
// environment affects only the Pipe run.
INSTANTIATE_TEST_SUITE_P(PipeAndTerminal, WetBulbRun, ::testing::Values(false, true), pipeOrTerminal);

} // namespace
} // namespace penman::testing

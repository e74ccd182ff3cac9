/*
 * Describes the two tested programs once each, and turns a piped run of either into its two output
 * texts and one exit number.
 */
#include "batch_process_support.h"

#include <fstream>
#include <sys/wait.h>

namespace penman::batch_testing {

const ProgramUnderTest& dewPointProgram() {
    // A static local keeps one address for the whole run, which the tests hold as their parameter,
    // and is built on first use, even during static initialization.
    static const ProgramUnderTest program{
        "pet_dewpoint",
        PET_DEWPOINT_PATH,
        "Td",
        {" Qn (mm/d) =", " delta/(gamma+delta) =", " gamma/(gamma+delta) =", " H2O saturation pressure (mb) =",
         " H2O vapor pressure (mb) =", " Ea (mm/d) =", " E (mm/d) =", " PET (mm/d) ="}};
    return program;
}

const ProgramUnderTest& wetBulbProgram() {
    static const ProgramUnderTest program{
        "pet_wetbulb",
        PET_WETBULB_PATH,
        "Tw",
        {" Qn (mm/d) =", " delta/(gamma+delta) =", " gamma/(gamma+delta) =", " H2O saturation pressure (mb) =",
         " H2O sat press (mb) at wet bulb temp =", " H2O vapor pressure (mb) =", " Ea (mm/d) =", " E (mm/d) =",
         " PET (mm/d) ="}};
    return program;
}

// WEXITSTATUS means something only after WIFEXITED; -1 cannot collide with a real status, 0 to
// 255.
int exitStatusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

BatchRun runProgram(const ProgramUnderTest& program, const std::vector<std::string>& arguments,
                    const std::string& input, std::chrono::milliseconds timeout) {
    std::vector<std::string> argv{program.path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const testing::PipedResult result = testing::runPiped(argv, input, timeout, testing::StandardError::Apart);
    // After a time-out the wait status is not consulted, so callers see -1 as for a signal.
    return {result.output, result.error, result.timedOut ? -1 : exitStatusOf(result.status)};
}

std::string writeFile(const ScratchFolder& folder, const std::string& name, const std::string& content) {
    const std::filesystem::path file = folder.path() / name;
    // Binary mode keeps line ends as given; the temporary stream closes with this statement, so
    // the content is flushed before a program opens the file.
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
}

} // namespace penman::batch_testing

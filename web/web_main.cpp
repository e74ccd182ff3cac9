// The entry of the web page's module, which holds both main programs: the page starts each
// run with the program's short name as the one argument, and the run is that program's,
// without arguments, as on a terminal.
#include <string_view>

int pet_dewpoint_main(int argc, char** argv);
int pet_wetbulb_main(int argc, char** argv);

int main(int argc, char** argv) {
    const std::string_view program = argc > 1 ? argv[1] : "";
    char* withoutArguments[] = {argv[0], nullptr};
    if (program == "dewpoint")
        return pet_dewpoint_main(1, withoutArguments);
    if (program == "wetbulb")
        return pet_wetbulb_main(1, withoutArguments);
    return 2;
}

// A Windows helper of the Wine console test: starts a program in its own console (the one it
// was started in), sends the console's Ctrl+C control event to it once a trigger file
// appears (if it appears before the program ends), and checks afterwards that the program
// left the console as it found it.
//   console_event_helper PROGRAM TRIGGER-FILE [pipe]
// With `pipe`, the program's standard input is a pipe that stays open and empty, so that the
// event comes while the program waits in a read of it.
// Exits with the program's status when that is not 0; otherwise 105 when the console's input
// mode, 106 when its output mode, 107 when its cursor differs from before; 0 when all is as
// it was. 100-104: the helper itself could not do its part.
// (Wine sends no Ctrl+Break event with GenerateConsoleCtrlEvent; the programs take Ctrl+C
// as a control event as they take Ctrl+Break.)
#include <windows.h>

#include <string>

namespace {

BOOL WINAPI ignoreControlEvents(DWORD) { return TRUE; }

bool sameCursor(const CONSOLE_CURSOR_INFO& a, const CONSOLE_CURSOR_INFO& b) {
    return a.bVisible == b.bVisible && a.dwSize == b.dwSize;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && !(argc == 4 && std::wstring(argv[3]) == L"pipe"))
        return 100;
    SetConsoleCtrlHandler(ignoreControlEvents, TRUE); // the event goes to every process of the console
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    CONSOLE_CURSOR_INFO cursor{};
    if (!GetConsoleMode(input, &inputMode) || !GetConsoleMode(output, &outputMode) ||
        !GetConsoleCursorInfo(output, &cursor))
        return 101;

    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE pipeRead = nullptr;
    HANDLE pipeWrite = nullptr; // kept open until the end: the read never ends by itself
    if (argc == 4) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        if (!CreatePipe(&pipeRead, &pipeWrite, &inherited, 0) ||
            !SetHandleInformation(pipeWrite, HANDLE_FLAG_INHERIT, 0))
            return 102;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = pipeRead;
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child))
        return 102;
    while (WaitForSingleObject(child.hProcess, 20) == WAIT_TIMEOUT) {
        if (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES) {
            if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
                return 103;
            if (WaitForSingleObject(child.hProcess, 10000) != WAIT_OBJECT_0)
                return 104;
            break;
        }
    }
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    if (status != 0)
        return static_cast<int>(status);

    DWORD inputModeAfter = 0;
    DWORD outputModeAfter = 0;
    CONSOLE_CURSOR_INFO cursorAfter{};
    GetConsoleMode(input, &inputModeAfter);
    GetConsoleMode(output, &outputModeAfter);
    GetConsoleCursorInfo(output, &cursorAfter);
    if (inputModeAfter != inputMode)
        return 105;
    if (outputModeAfter != outputMode)
        return 106;
    if (!sameCursor(cursorAfter, cursor))
        return 107;
    return 0;
}

// Prints the version information of a program as Windows reads it (Explorer's properties,
// the download warning): one line "FileDescription|ProductVersion|OriginalFilename", or
// "none" when the program has none. Run under Wine by the Windows program test.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring stringValue(const std::vector<char>& info, const wchar_t* name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return L"";
    return std::wstring(static_cast<const wchar_t*>(value));
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, info.data())) {
        std::printf("none\n");
        return 0;
    }
    std::wstring line = stringValue(info, L"FileDescription") + L"|" + stringValue(info, L"ProductVersion") + L"|" +
                        stringValue(info, L"OriginalFilename");
    std::printf("%ls\n", line.c_str());
    return 0;
}

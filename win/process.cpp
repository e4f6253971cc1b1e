#include "win/process.h"

#include <windows.h>

#include <string>

#include "win/wtext.h"

namespace lc {

Text RunningProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return Text();
        if (n < path.size()) return FromW(path.c_str(), n);
        path.resize(path.size() * 2);
    }
}

bool StartProgram(const Text& programPath, const Text& commandLine) {
    std::wstring line(W(commandLine));  // the platform may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(W(programPath), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace lc

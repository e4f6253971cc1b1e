#include "win/process.h"

#include <windows.h>

#include <string>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {

bool StartProgram(const Text& programPath, const Text& commandLine) {
    std::wstring line(W(commandLine));  // the platform may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(W(programPath), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Nothing here waits for it: both handles go at once.
    KernelHandle thread(process.hThread), started(process.hProcess);
    return true;
}

}  // namespace lc

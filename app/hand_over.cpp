/*
 * Carries the command line of a second start to the organizer already running, and checks it on
 * arrival. The sending side splits its arguments, encodes them and waits for the window's answer.
 * The receiving side tests the tag, the sending window, its user and its desktop before it decodes
 * anything, and settles the sender's name last. The helpers report failure as an empty text, null
 * or false, so whatever cannot be found out counts as a mismatch.
 */
#include "app/hand_over.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <memory>

#include "exchange/outside_link.h"
#include "win/handles.h"
#include "win/shell.h"
#include "win/wtext.h"

namespace lc {
namespace {

// Milliseconds: the second start waits ten seconds at most for an answer.
constexpr UINT kHandOverTimeout = 10000;

Text FileNameOf(const Text& path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == Text::npos ? path : path.substr(slash + 1);
}

Text ProgramPathOf(DWORD processId) {
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return Text();
    wchar_t path[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    // `size` goes in as the room in the buffer and comes back as the length of the path without
    // its terminator.
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &size)) return Text();
    return FromW(path, size);
}

// The user a process runs as, as its token names it.
std::unique_ptr<BYTE[]> UserOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return nullptr;
    const KernelHandle owned(token);
    DWORD size = 0;
    // This first call has no buffer and only reports the size needed. The whole buffer is
    // returned, not just the SID, because User.Sid points into it.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0 || size > 4096) return nullptr;
    auto user = std::make_unique<BYTE[]>(size);
    if (!GetTokenInformation(token, TokenUser, user.get(), size, &size)) return nullptr;
    return user;
}

bool SameUser(DWORD processId) {
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return false;
    const auto theirs = UserOf(process.get());
    const auto ours = UserOf(GetCurrentProcess());
    return theirs && ours &&
           EqualSid(reinterpret_cast<TOKEN_USER*>(theirs.get())->User.Sid,
                    reinterpret_cast<TOKEN_USER*>(ours.get())->User.Sid);
}

Text DesktopName(HDESK desktop) {
    wchar_t name[256] = {};
    DWORD needed = 0;
    // The last character is held back from the call and stays zero, so the name is terminated. A
    // name that does not fit makes the call fail and gives an empty text.
    if (!desktop || !GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name - sizeof(wchar_t), &needed))
        return Text();
    return FromW(name);
}

// Compares names because desktop handles of two threads need not be equal for the same desktop.
// The test for an empty name keeps two failed queries from passing as a match.
bool SameDesktop(DWORD threadId) {
    const Text theirs = DesktopName(GetThreadDesktop(threadId));
    return !theirs.empty() && theirs == DesktopName(GetThreadDesktop(GetCurrentThreadId()));
}

}  // namespace

std::vector<Text> CommandLineArguments() {
    std::vector<Text> arguments;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return arguments;
    // Starts at 1 to skip the program itself. The strings lie in the block freed below, so they
    // are copied first.
    for (int i = 1; i < count; ++i) arguments.push_back(FromW(argv[i]));
    LocalFree(argv);
    return arguments;
}

Text ProgramNameOf(DWORD processId) {
    return FileNameOf(ProgramPathOf(processId));
}

Text ParentProgramName() {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return Text();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    const DWORD self = GetCurrentProcessId();
    DWORD parent = 0;
    // The parent's entry may come before this process's own, so the snapshot is walked twice: once
    // for the parent's id, once for its name. A parent that has already ended is not found and
    // gives an empty name.
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
    if (parent == 0) return Text();
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        if (entry.th32ProcessID == parent) return FromW(entry.szExeFile);
    return Text();
}

bool HandOver(HWND running, HWND from, TextView sender, const std::vector<Text>& arguments) {
    DWORD processId = 0;
    if (!IsWindow(running) || !GetWindowThreadProcessId(running, &processId)) return false;
    // The running organizer may bring itself to the front: the user asked for it by starting this.
    AllowSetForegroundWindow(processId);
    const std::string bytes = EncodeHandOver(sender, arguments);
    COPYDATASTRUCT data{kHandOverTag, DWORD(bytes.size()), const_cast<char*>(bytes.data())};
    DWORD_PTR answer = 0;
    // The call blocks, which keeps `bytes` alive while the system copies it to the other process.
    // Success needs both an answer in time and TRUE from the window, so its handler must return
    // TRUE for what it took.
    return SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kHandOverTimeout, &answer) &&
           answer == TRUE;
}

bool ReadHandOver(WPARAM wp, LPARAM lp, Text& sender, std::vector<Text>& arguments) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    const HWND from = reinterpret_cast<HWND>(wp);
    if (!data || data->dwData != kHandOverTag || !data->lpData || !IsWindow(from)) return false;
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(from, &processId);
    if (!threadId || !SameUser(processId) || !SameDesktop(threadId)) return false;
    if (!DecodeHandOver(std::string_view(static_cast<const char*>(data->lpData), data->cbData), sender, arguments))
        return false;
    // Another program than this one speaks for itself.
    const Text program = ProgramPathOf(processId);
    // A program whose path cannot be read is treated as another program, and the sender becomes
    // empty rather than staying what the data claimed.
    if (program.empty() || !EqualsNoCaseAZ(program, ProgramFilePath())) sender = FileNameOf(program);
    return true;
}

}  // namespace lc

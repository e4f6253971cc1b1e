// The Windows file layer.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "util/file.h"

namespace lc {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text is passed to Win32 as wchar_t");

// The pointer leads into the string itself, so it is good only while that string lives unchanged.
const wchar_t* W(const Text& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// Owns one file handle and closes it on every way out of a scope, such as the early returns of
// ReadHead. The invalid value is INVALID_HANDLE_VALUE, not null, because that is what CreateFileW
// returns on failure.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        const bool ok = CloseHandle(h_) != 0;
        // Marks the handle as gone so that the destructor does not close it a second time.
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

}  // namespace

namespace {

bool ReadHead(const Text& path, uint64_t limit, std::string& bytes) {
    Handle f(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f.get(), &size)) return false;
    const uint64_t want = std::min<uint64_t>(uint64_t(size.QuadPart), limit);
    if (want > 0x7FFFFFFF) return false;
    // A 32-bit process may not find room for a large file: that is a file it cannot read.
    if (!AssignNoThrow(bytes, size_t(want))) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        // ReadFile counts in a DWORD, and a request is at most 1 MiB: a file of 2.5 MiB is asked
        // for in pieces of 1, 1 and 0.5 MiB. This want hides the outer one, which is the total.
        const DWORD want = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!ReadFile(f.get(), bytes.data() + done, want, &got, nullptr)) return false;
        // The file ended before its measured size; the resize below cuts off the unfilled rest.
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return true;
}

}  // namespace

bool ReadWholeFile(const Text& path, std::string& bytes) { return ReadHead(path, UINT64_MAX, bytes); }

bool ReadFileHead(const Text& path, size_t limit, std::string& bytes) { return ReadHead(path, limit, bytes); }

bool WriteTemporaryFile(const Text& path, std::string_view bytes) {
    // Windows refuses to replace a read-only file and Wine does not: refused alike on both.
    if (IsReadOnlyFile(path)) return false;
    const Text temp = TemporaryPathOf(path);
    bool ok;
    {
        // Opened without sharing, so nobody else can open the file while it is half written.
        // CREATE_ALWAYS empties one left from before.
        Handle f(CreateFileW(W(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f.valid()) return false;
        ok = true;
        size_t done = 0;
        while (ok && done < bytes.size()) {
            DWORD wrote = 0;
            const DWORD want = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
            // A short write counts as failure, so each turn either adds a full piece or ends the
            // loop.
            ok = WriteFile(f.get(), bytes.data() + done, want, &wrote, nullptr) && wrote == want;
            done += wrote;
        }
        ok = ok && FlushFileBuffers(f.get());
        // Close stands first so that it runs even after a failed write. The handle must be closed
        // before DeleteFileW below, which would fail on a file still open without delete sharing.
        ok = f.Close() && ok;
    }
    if (!ok) DeleteFileW(W(temp));
    return ok;
}

bool ReplaceWithTemporary(const Text& path) {
    const Text temp = TemporaryPathOf(path);
    // Both names lie in one folder, so the move is a rename within the volume; write-through makes
    // the call wait until it has reached the disk.
    const bool ok = !IsReadOnlyFile(path) &&
                    MoveFileExW(W(temp), W(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) DeleteFileW(W(temp));
    return ok;
}

bool IsReadOnlyFile(const Text& path) {
    const DWORD a = GetFileAttributesW(W(path));
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY);
}

bool FileExists(const Text& path) {
    // Opening is the test: it fails for a folder, as no backup semantics are asked for, and for a
    // file that another program holds without sharing reads.
    Handle f(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    return f.valid();
}

bool FolderExists(const Text& path) {
    const DWORD a = GetFileAttributesW(W(path));
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const Text& path) {
    return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
}

bool CreateOneFolder(const Text& path) { return CreateDirectoryW(W(path), nullptr) != 0; }
bool DeleteOneFile(const Text& path) { return DeleteFileW(W(path)) != 0; }
bool RemoveEmptyFolder(const Text& path) { return RemoveDirectoryW(W(path)) != 0; }

bool ListFolder(const Text& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    // Without this test the pattern would be "*", which lists the current directory.
    if (folder.empty()) return false;
    Text pattern = folder;
    EnsureTrailingSeparator(pattern);
    pattern += u"*";
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(W(pattern), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    entries.clear();
    do {
        const Text name(reinterpret_cast<const char16_t*>(fd.cFileName));
        if (name == u"." || name == u"..") continue;
        FolderEntry e;
        e.name = name;
        e.isFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Any reparse point sets the flag, so kinds other than symbolic links and junctions are
        // marked as links too.
        e.isLink = (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(std::move(e));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return true;
}

}  // namespace lc

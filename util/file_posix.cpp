// The native file layer: the program's backslash paths on the Linux file system.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "util/file.h"

namespace lc {
namespace {

std::string Native(const Text& path) {
    std::string s = Utf16ToUtf8(path);
    // Replacing single bytes after the conversion works because in UTF-8 the byte of a backslash
    // is never part of a longer character.
    for (auto& c : s)
        if (c == '\\') c = '/';
    return s;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write may take fewer bytes than asked, so the loop goes on from done. A result of 0
        // counts as failure, or the loop might never end.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

namespace {

bool ReadHead(const Text& path, uint64_t limit, std::string& bytes) {
    const int fd = ::open(Native(path).c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    // Linux lets a folder be opened for reading, so folders are turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // As on Windows: a file too large to hold is a file that cannot be read.
    const uint64_t want = std::min<uint64_t>(uint64_t(st.st_size), limit);
    // For a file of 5000 bytes a limit of 1024 gives a want of 1024, and UINT64_MAX gives 5000.
    // Above 2147483647 the read is refused before memory is asked for.
    if (want > 0x7FFFFFFF || !AssignNoThrow(bytes, size_t(want))) {
        ::close(fd);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        // The file may have shrunk since fstat; the resize below then drops the unfilled zero
        // bytes.
        if (n == 0) break;
        done += size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

}  // namespace

bool ReadWholeFile(const Text& path, std::string& bytes) { return ReadHead(path, UINT64_MAX, bytes); }

bool ReadFileHead(const Text& path, size_t limit, std::string& bytes) { return ReadHead(path, limit, bytes); }

bool WriteTemporaryFile(const Text& path, std::string_view bytes) {
    if (IsReadOnlyFile(path)) return false;
    const std::string temp = Native(TemporaryPathOf(path));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // The bytes are flushed before the rename, or a crash could leave the target's name on
    // incomplete contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when ok is
    // already false.
    ok = (::close(fd) == 0) && ok;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool ReplaceWithTemporary(const Text& path) {
    const std::string temp = Native(TemporaryPathOf(path));
    // rename needs write permission on the folder, not on the target, so without this test a
    // read-only file would be replaced. On failure the temporary file goes too, and a retry has to
    // begin with WriteTemporaryFile.
    if (IsReadOnlyFile(path) || ::rename(temp.c_str(), Native(path).c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool IsReadOnlyFile(const Text& path) {
    // The owner's write bit stands for the attribute: tests run as root, for whom access() allows all.
    struct stat st {};
    // A missing path answers false, which lets WriteTemporaryFile create new files.
    return ::stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

bool FileExists(const Text& path) {
    const int fd = ::open(Native(path).c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok;
}

bool PathExists(const Text& path) {
    struct stat st {};
    // lstat does not follow a final link, so a link whose target is gone still counts as present.
    return ::lstat(Native(path).c_str(), &st) == 0;
}

bool FolderExists(const Text& path) {
    struct stat st {};
    return ::stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateOneFolder(const Text& path) { return ::mkdir(Native(path).c_str(), 0755) == 0; }
bool DeleteOneFile(const Text& path) { return ::unlink(Native(path).c_str()) == 0; }
bool RemoveEmptyFolder(const Text& path) { return ::rmdir(Native(path).c_str()) == 0; }

bool ListFolder(const Text& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    if (folder.empty()) return false;
    std::string dir = Native(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    entries.clear();
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry;
        entry.name = Utf8ToUtf16(name);
        struct stat st {};
        if (::lstat((dir + name).c_str(), &st) == 0) {
            entry.isLink = S_ISLNK(st.st_mode);
            entry.isFolder = S_ISDIR(st.st_mode);
            if (entry.isLink) {
                struct stat target {};
                // lstat described the link itself; this second look goes through it, so a link to
                // a folder has both flags set and a broken link is no folder.
                entry.isFolder = ::stat((dir + name).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
            }
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    return true;
}

}  // namespace lc

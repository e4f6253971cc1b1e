#include "exchange/firefox_backup.h"

#include <algorithm>
#include <new>

#include "exchange/json_bookmarks.h"
#include "exchange/lz4_block.h"
#include "util/file.h"
#include "util/read_limits.h"

namespace lc {
namespace {

// The length is given because a view made from the literal alone would stop before the NUL.
constexpr std::string_view kMark("mozLz40\0", 8);
constexpr size_t kHeaderSize = 12;

// Compares with the arguments swapped, which makes the sort descending; dated names thus come
// newest first.
bool NameGreaterNoCase(const Text& a, const Text& b) {
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                        [](char16_t x, char16_t y) { return LowerAZ(x) < LowerAZ(y); });
}

}  // namespace

bool DecodeFirefoxBackup(std::string_view bytes, std::string& json) {
    CXReadBudget budget;
    return DecodeFirefoxBackup(bytes, json, budget);
}

bool DecodeFirefoxBackup(std::string_view bytes, std::string& json, CXReadBudget& budget) {
    json.clear();
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMark.size()) != kMark) return false;
    size_t size = 0;
    for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(bytes[8 + size_t(i)]);
    return DecodeLz4Block(bytes.substr(kHeaderSize), size, json, budget);
}

bool ReadFirefoxBackupFile(const Text& path, CXImportFolder& root, size_t& unreadable) {
    if (!root.budget) root.SetBudget(std::make_shared<CXReadBudget>());
    CXReadBudget& budget = *root.budget;
    const CXReadBudget before = budget;
    bool read = false;
    // A damaged size can ask for more than a 32-bit process holds: that backup is unreadable.
    try {
        std::string bytes, json;
        read = ReadFileCapped(path, bytes, budget) && DecodeFirefoxBackup(bytes, json, budget);
        if (read) {
            bytes = std::string();
            read = ReadFirefoxJson(json, root, unreadable);
        }
    } catch (const std::bad_alloc&) {
        read = false;
    }
    // A damaged backup counts for nothing; a cap it passed stays noted.
    if (!read && !budget.Passed()) budget = before;
    return read;
}

std::vector<Text> FirefoxBackupFiles(const Text& profileFolder) {
    const Text folder = profileFolder + u"bookmarkbackups\\";
    std::vector<FolderEntry> entries;
    std::vector<Text> names;
    if (!ListFolder(folder, entries)) return names;
    for (auto& e : entries) {
        const TextView name = e.name;
        if (!e.isFolder && name.size() > 8 && EqualsNoCaseAZ(name.substr(name.size() - 8), u".jsonlz4"))
            names.push_back(std::move(e.name));
    }
    std::sort(names.begin(), names.end(), NameGreaterNoCase);
    for (Text& name : names) name = folder + name;
    return names;
}

}  // namespace lc

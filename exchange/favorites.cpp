#include "exchange/favorites.h"

#include <algorithm>

#include "exchange/outside_link.h"
#include "model/item.h"
#include "util/file.h"

namespace lc {
namespace {

constexpr size_t kUrlFileReadLimit = 10240;

bool NameLessNoCase(const Text& a, const Text& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = LowerAZ(a[i]), y = LowerAZ(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

bool IsUrlFileName(const Text& name) {
    return name.size() > 4 && EqualsNoCaseAZ(TextView(name).substr(name.size() - 4), u".url");
}

// Folder links and junctions are not followed (they can loop), nor folders hidden by a dot.
bool IsFavoritesFolder(const FolderEntry& e) {
    return e.isFolder && !e.isLink && !e.name.empty() && e.name[0] != u'.';
}

// The value of the first URL line after the section heading, up to its carriage return. With
// `ownSection`, the line must come before the next section heading.
std::optional<std::string_view> UrlLine(std::string_view head, std::string_view heading, bool ownSection) {
    const size_t section = head.find(heading);
    if (section == std::string_view::npos) return std::nullopt;
    const size_t line = head.find("\nURL=", section);
    if (line == std::string_view::npos) return std::nullopt;
    if (ownSection && head.substr(section + heading.size(), line - section - heading.size()).find("\n[") !=
                          std::string_view::npos)
        return std::nullopt;
    const size_t start = line + 5;
    const size_t end = head.find('\r', start);
    if (end == std::string_view::npos) return std::nullopt;
    return head.substr(start, end - start);
}

bool IsPlainAddress(TextView address) { return FirstTextFault(address) == TextFault::kNone; }

}  // namespace

std::optional<Text> ParseUrlFile(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, kUrlFileReadLimit);
    const std::optional<std::string_view> ansi = UrlLine(head, "[InternetShortcut]", false);
    if (!ansi) return std::nullopt;
    // An address the ANSI code page cannot hold is written there with "?" in its place; the full
    // address stands in UTF-7 in a section of its own. Each is taken only when it is plain.
    const std::optional<std::string_view> unicode = UrlLine(head, "[InternetShortcut.W]", true);
    if (unicode && !unicode->empty()) {
        Text decoded = Utf7ToUtf16(*unicode);
        if (IsPlainAddress(decoded)) return decoded;
    }
    Text address = Widen(*ansi);
    if (!IsPlainAddress(address)) return std::nullopt;
    return address;
}

std::optional<Text> ReadUrlFile(const Text& path) {
    std::string bytes;
    if (!ReadFileHead(path, kUrlFileReadLimit, bytes)) return std::nullopt;
    return ParseUrlFile(bytes);
}

bool ImportFavorites(CXImportFolder& root, const Text& folder, const ExistingLinks* existing,
                     size_t* unreadable) {
    // Folders still to read, each with the import folder it fills; no recursion, however deep.
    struct Pending {
        CXImportFolder* into;
        Text path;
    };
    std::vector<Pending> pending{{&root, folder}};
    std::vector<FolderEntry> entries;
    while (!pending.empty() && !root.OverBudget()) {
        Pending job = std::move(pending.back());
        pending.pop_back();
        if (!ListFolder(job.path, entries)) continue;
        std::vector<Text> files, folders;
        for (auto& e : entries) {
            if (e.isFolder) {
                if (IsFavoritesFolder(e)) folders.push_back(std::move(e.name));
            } else if (IsUrlFileName(e.name)) {
                files.push_back(std::move(e.name));
            }
        }
        std::stable_sort(files.begin(), files.end(), NameLessNoCase);
        std::stable_sort(folders.begin(), folders.end(), NameLessNoCase);
        for (const Text& name : files) {
            std::optional<Text> target = ReadUrlFile(job.path + name);
            if (!target) {
                if (unreadable) ++*unreadable;
                continue;
            }
            if (!IsImportableAddress(*target)) continue;  // the schemes the bookmarks import keeps
            if (existing && existing->count(LowerAZ(*target))) continue;
            job.into->AddLink(CleanName(TextView(name).substr(0, name.size() - 4)), std::move(*target));
        }
        for (const Text& name : folders)
            pending.push_back({job.into->AddSubfolder(CleanName(name)), job.path + name + u"\\"});
    }
    if (root.links.empty() && root.subfolders.empty()) return false;
    if (existing) PruneImportFolder(root);
    return true;
}

bool HoldsFavorites(const Text& folder) {
    std::vector<Text> pending{folder};
    std::vector<FolderEntry> entries;
    while (!pending.empty()) {
        const Text path = std::move(pending.back());
        pending.pop_back();
        if (!ListFolder(path, entries)) continue;
        for (const FolderEntry& e : entries) {
            if (!e.isFolder && IsUrlFileName(e.name)) return true;
            if (IsFavoritesFolder(e)) pending.push_back(path + e.name + u"\\");
        }
    }
    return false;
}

Text FavoritesFolder(const KnownFolders& known) {
    Text folder = known.Favorites();
    EnsureTrailingSeparator(folder);
    return folder;
}

Text FirefoxProfileFolder(const KnownFolders& known) {
    Text appData = known.RoamingAppData();
    if (appData.empty()) return Text();
    EnsureTrailingSeparator(appData);
    const Text profiles = appData + u"Mozilla\\Firefox\\Profiles\\";
    std::vector<FolderEntry> entries;
    if (!ListFolder(profiles, entries)) return Text();
    for (const auto& e : entries)
        if (e.isFolder && !e.name.empty() && e.name[0] != u'.') return profiles + e.name + u"\\";
    return Text();
}

}  // namespace lc

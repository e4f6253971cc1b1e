/*
 * Parses browser bookmark JSON into trees of CXImportFolder. ReadChromiumBookmarks and
 * ReadFirefoxJson first check the outer shape, then fill a local tree and a local error count,
 * sort the tree and move it to the end of the caller's root, so a false return leaves both of the
 * caller's values as they were. They share ReadChildren, which walks the nodes and asks a Dialect
 * how to classify each one and which keys hold its title, address and keyword.
 * ChromiumProfileNames uses the same tolerant lookups to list profile folders with their names.
 */
#include "exchange/json_bookmarks.h"

#include <nlohmann/json.hpp>

#include "model/item.h"

namespace lc {
namespace {

using Json = nlohmann::json;

// Parsed without exceptions: a damaged or cut-off file gives a discarded value.
Json Parse(std::string_view bytes) {
    return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// Calling find on a value that is not an object gives end(), so this helper and ArrayAt take any
// node. The pointer they return leads into the parsed document and lasts only as long as that
// does.
const std::string* StringAt(const Json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// The parser only lets valid UTF-8 through, so the strict decoding loses nothing.
Text TextAt(const Json& node, const char* key) {
    const std::string* s = StringAt(node, key);
    return s ? Utf8ToUtf16(*s) : Text();
}

bool StringIs(const Json& node, const char* key, std::string_view value) {
    const std::string* s = StringAt(node, key);
    return s && *s == value;
}

const Json* ArrayAt(const Json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_array() ? &*it : nullptr;
}

enum class NodeKind { kFolder, kLink, kSkip, kUnreadable };

// How one browser writes its nodes.
struct Dialect {
    NodeKind (*kind)(const Json& node);
    const char* titleKey;
    const char* urlKey;
    const char* keywordKey;  // nullptr when the browser keeps keywords elsewhere
};

// A known "type" text wins. Without one the shape decides: a "children" array makes a folder,
// otherwise a "url" string makes a link. A node typed "folder" stays a folder even when it has no
// children.
NodeKind ChromiumKind(const Json& node) {
    if (!node.is_object()) return NodeKind::kUnreadable;
    if (StringIs(node, "type", "folder")) return NodeKind::kFolder;
    if (StringIs(node, "type", "url")) return NodeKind::kLink;
    if (ArrayAt(node, "children")) return NodeKind::kFolder;
    if (StringAt(node, "url")) return NodeKind::kLink;
    return NodeKind::kUnreadable;
}

bool IsLivemark(const Json& node) {
    const Json* annos = ArrayAt(node, "annos");
    if (!annos) return false;
    for (const Json& anno : *annos)
        if (anno.is_object() && StringIs(anno, "name", "livemark/feedURI")) return true;
    return false;
}

NodeKind FirefoxKind(const Json& node) {
    if (!node.is_object()) return NodeKind::kUnreadable;
    // The text in "type" is tried first and the number in "typeCode" is only the fallback, so a
    // node with "text/x-moz-place" and code 2 is a link. Code 0 stands for neither found and ends
    // as unreadable.
    int code = 0;
    if (StringIs(node, "type", "text/x-moz-place-container"))
        code = 2;
    else if (StringIs(node, "type", "text/x-moz-place"))
        code = 1;
    else if (StringIs(node, "type", "text/x-moz-place-separator"))
        code = 3;
    else if (const auto it = node.find("typeCode"); it != node.end() && it->is_number_integer())
        code = it->get<int>();
    switch (code) {
        case 1: return NodeKind::kLink;
        case 2:
            // Skipping a container also skips everything below it, because ReadChildren goes down
            // only into nodes classified as folders.
            return IsLivemark(node) || StringIs(node, "root", "tagsFolder") ? NodeKind::kSkip
                                                                            : NodeKind::kFolder;
        case 3: return NodeKind::kSkip;
    }
    return NodeKind::kUnreadable;
}

const Dialect kChromium{ChromiumKind, "name", "url", nullptr};
const Dialect kFirefox{FirefoxKind, "title", "uri", "keyword"};

// Reads a list of nodes into the folder, depth first without recursion: browsers nest as deep as
// their users do. Nodes of the list itself (not those below) for which `skipTop` holds are passed by.
void ReadChildren(const Json& children, CXImportFolder& into, const Dialect& dialect, size_t& unreadable,
                  bool (*skipTop)(const Json& node) = nullptr) {
    struct Frame {
        const Json* items;
        size_t next;
        CXImportFolder* into;
    };
    std::vector<Frame> stack{{&children, 0, &into}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.items->size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before a child list is pushed, so when that list is done the parent
        // continues with the next node instead of entering the same folder again.
        const Json& node = (*frame.items)[frame.next++];
        CXImportFolder* folder = frame.into;  // the frame may move when the stack grows
        if (skipTop && stack.size() == 1 && skipTop(node)) continue;
        switch (dialect.kind(node)) {
            case NodeKind::kFolder: {
                CXImportFolder* sub = folder->AddSubfolder(CleanName(TextAt(node, dialect.titleKey)));
                // A folder without a "children" array is kept as an empty folder and not counted
                // as unreadable.
                if (const Json* items = ArrayAt(node, "children")) stack.push_back({items, 0, sub});
                break;
            }
            case NodeKind::kLink: {
                Text url = TextAt(node, dialect.urlKey);
                // Only a missing or empty address counts as unreadable; one that
                // IsImportableAddress turns down is left out without being counted.
                if (url.empty()) {
                    ++unreadable;
                    break;
                }
                if (!IsImportableAddress(url)) break;
                Text name = CleanName(TextAt(node, dialect.titleKey));
                if (name.empty()) name = CleanName(url);
                // ApplyKeyword takes the name and address as they will be stored, so it has to
                // come after the fallback that names an untitled link by its address.
                if (dialect.keywordKey) ApplyKeyword(name, url, CleanName(TextAt(node, dialect.keywordKey)));
                folder->AddLink(std::move(name), std::move(url));
                break;
            }
            case NodeKind::kSkip: break;
            case NodeKind::kUnreadable: ++unreadable; break;
        }
    }
}

// A fixed folder of the browser becomes a folder of the root when it holds anything.
void ReadFixedFolder(const Json& node, Text title, CXImportFolder& root, const Dialect& dialect,
                     size_t& unreadable) {
    const Json* items = ArrayAt(node, "children");
    if (!items || items->empty()) return;
    CXImportFolder* folder = root.AddSubfolder(std::move(title));
    ReadChildren(*items, *folder, dialect, unreadable);
    // Every child may have been skipped or unreadable, which leaves the new folder empty. Taking
    // off the last subfolder removes the right one because ReadChildren was given only the folder
    // itself and added nothing beside it.
    if (folder->links.empty() && folder->subfolders.empty()) root.subfolders.pop_back();
}

// What was read in `from` goes to the end of `to`.
void MoveInto(CXImportFolder& from, CXImportFolder& to) {
    for (auto& sub : from.subfolders) to.subfolders.push_back(std::move(sub));
    for (auto& link : from.links) to.links.push_back(std::move(link));
    from.subfolders.clear();
    from.links.clear();
}

// ReadFirefoxJson gives each of these a folder of its own, and IsFirefoxFixedFolder uses the same
// table to keep them out of the last pass. The menu folder is tested separately, as its content
// goes to the top level without a folder around it.
const struct {
    const char* root;
    const char16_t* title;
} kFirefoxFixed[] = {{"toolbarFolder", u"Bookmarks Toolbar"},
                     {"unfiledBookmarksFolder", u"Other Bookmarks"},
                     {"mobileFolder", u"Mobile Bookmarks"}};

bool IsFirefoxFixedFolder(const Json& node) {
    if (StringIs(node, "root", "bookmarksMenuFolder")) return true;
    for (const auto& fixed : kFirefoxFixed)
        if (StringIs(node, "root", fixed.root)) return true;
    return false;
}

}  // namespace

bool ReadChromiumBookmarks(std::string_view bytes, CXImportFolder& root, size_t& unreadable) {
    const Json doc = Parse(bytes);
    if (!doc.is_object()) return false;
    const auto roots = doc.find("roots");
    if (roots == doc.end() || !roots->is_object()) return false;
    static const struct {
        const char* key;
        const char16_t* title;  // when the file names none
    } kFixed[] = {
        {"bookmark_bar", u"Bookmarks bar"}, {"other", u"Other bookmarks"}, {"synced", u"Mobile bookmarks"}};
    CXImportFolder read;
    size_t bad = 0;
    for (const auto& fixed : kFixed) {
        const auto node = roots->find(fixed.key);
        // A fixed folder that is absent is no error: a file with an empty "roots" object still
        // succeeds and adds nothing.
        if (node == roots->end() || !node->is_object()) continue;
        Text title = CleanName(TextAt(*node, "name"));
        ReadFixedFolder(*node, title.empty() ? Text(fixed.title) : std::move(title), read, kChromium, bad);
    }
    // Sorting before the move confines it to what was just read; entries the caller already had in
    // root keep their order and stay in front.
    SortImportFolder(read);
    MoveInto(read, root);
    unreadable += bad;
    return true;
}

std::vector<std::pair<Text, Text>> ChromiumProfileNames(std::string_view bytes) {
    std::vector<std::pair<Text, Text>> names;
    const Json doc = Parse(bytes);
    // Damaged input needs no test of its own here: find on a discarded value gives end(), and the
    // list comes back empty.
    const auto profile = doc.find("profile");
    if (profile == doc.end() || !profile->is_object()) return names;
    const auto cache = profile->find("info_cache");
    if (cache == profile->end() || !cache->is_object()) return names;
    for (const auto& [folder, info] : cache->items()) {
        Text name = CleanName(TextAt(info, "name"));
        if (!name.empty()) names.emplace_back(Utf8ToUtf16(folder), std::move(name));
    }
    return names;
}

bool ReadFirefoxJson(std::string_view bytes, CXImportFolder& root, size_t& unreadable) {
    const Json doc = Parse(bytes);
    if (!doc.is_object()) return false;
    const Json* children = ArrayAt(doc, "children");
    if (!children) return false;
    CXImportFolder read;
    size_t bad = 0;
    if (StringIs(doc, "root", "placesRoot")) {
        // The places root holds the browser's fixed folders; the menu's content is the top level,
        // as in the browser's own HTML export.
        for (const Json& node : *children) {
            if (!StringIs(node, "root", "bookmarksMenuFolder")) continue;
            if (const Json* items = ArrayAt(node, "children")) ReadChildren(*items, read, kFirefox, bad);
        }
        for (const auto& fixed : kFirefoxFixed)
            for (const Json& node : *children)
                if (StringIs(node, "root", fixed.root))
                    ReadFixedFolder(node, fixed.title, read, kFirefox, bad);
        // This pass picks up the remaining children of the places root. Without the filter the
        // fixed folders would be read a second time.
        ReadChildren(*children, read, kFirefox, bad, IsFirefoxFixedFolder);
    } else {
        ReadChildren(*children, read, kFirefox, bad);
    }
    SortImportFolder(read);
    MoveInto(read, root);
    unreadable += bad;
    return true;
}

}  // namespace lc

#include "exchange/json_bookmarks.h"

#include <nlohmann/json.hpp>

#include "model/item.h"

namespace lc {
namespace {

using Json = nlohmann::json;

// The few strings a bookmark is known by, the folder its "children" fill, and what could not be read
// there, kept for one JSON object while it is read.
struct Fields {
    std::string type, title, url, keyword, root;
    bool hasType = false, hasTitle = false, hasUrl = false, hasKeyword = false, hasRoot = false;
    bool hasTypeCode = false;
    int typeCode = 0;
    bool livemark = false;     // an "annos" entry named livemark/feedURI
    bool hasChildren = false;  // a "children" array
    std::unique_ptr<CXImportFolder> children;
    size_t unreadable = 0;  // among the children

    bool TypeIs(std::string_view value) const { return hasType && type == value; }
    bool RootIs(std::string_view value) const { return hasRoot && root == value; }
};

enum class NodeKind { kFolder, kLink, kSkip, kUnreadable };

// How one browser writes its nodes.
struct Dialect {
    NodeKind (*kind)(const Fields& node);
    const char* titleKey;
    const char* urlKey;
    const char* keywordKey;  // nullptr when the browser keeps keywords elsewhere
};

NodeKind ChromiumKind(const Fields& node) {
    if (node.TypeIs("folder")) return NodeKind::kFolder;
    if (node.TypeIs("url")) return NodeKind::kLink;
    if (node.hasChildren) return NodeKind::kFolder;
    if (node.hasUrl) return NodeKind::kLink;
    return NodeKind::kUnreadable;
}

NodeKind FirefoxKind(const Fields& node) {
    int code = 0;
    if (node.TypeIs("text/x-moz-place-container"))
        code = 2;
    else if (node.TypeIs("text/x-moz-place"))
        code = 1;
    else if (node.TypeIs("text/x-moz-place-separator"))
        code = 3;
    else if (node.hasTypeCode)
        code = node.typeCode;
    switch (code) {
        case 1: return NodeKind::kLink;
        case 2: return node.livemark || node.RootIs("tagsFolder") ? NodeKind::kSkip : NodeKind::kFolder;
        case 3: return NodeKind::kSkip;
    }
    return NodeKind::kUnreadable;
}

const Dialect kChromium{ChromiumKind, "name", "url", nullptr};
const Dialect kFirefox{FirefoxKind, "title", "uri", "keyword"};

const struct {
    const char* root;
    const char16_t* title;
} kFirefoxFixed[] = {{"toolbarFolder", u"Bookmarks Toolbar"},
                     {"unfiledBookmarksFolder", u"Other Bookmarks"},
                     {"mobileFolder", u"Mobile Bookmarks"}};
constexpr const char* kFirefoxMenu = "bookmarksMenuFolder";

const struct {
    const char* key;
    const char16_t* title;  // when the file names none
} kChromiumFixed[] = {
    {"bookmark_bar", u"Bookmarks bar"}, {"other", u"Other bookmarks"}, {"synced", u"Mobile bookmarks"}};
constexpr size_t kChromiumFixedCount = std::size(kChromiumFixed);

bool IsFirefoxFixed(const Fields& node) {
    if (node.RootIs(kFirefoxMenu)) return true;
    for (const auto& fixed : kFirefoxFixed)
        if (node.RootIs(fixed.root)) return true;
    return false;
}

// The parser's events become the import tree as they come: no document is built, only one Fields
// per level of nesting, so the cost follows the tree that is kept. The budget bounds the nesting and
// the entries; past it the parse stops.
class BookmarkReader : public nlohmann::json_sax<Json> {
public:
    BookmarkReader(const Dialect& dialect, std::shared_ptr<CXReadBudget> budget)
        : dialect_(dialect), budget_(std::move(budget)) {}

    // The tree read: false when the bytes are no bookmarks file of the dialect.
    bool Read(std::string_view bytes, CXImportFolder& read, size_t& unreadable);

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t v) override { return Number(true, int(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Number(true, int(v)); }
    bool number_float(number_float_t, const string_t&) override { return Number(false, 0); }
    bool string(string_t& value) override;
    bool binary(binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        frames_.back().key = std::move(name);
        return true;
    }
    bool end_object() override;
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // What a value is to the reader, by where it stands.
    enum class Role {
        kDocument,  // the top-level object
        kNode,      // an entry of a "children" array
        kChildren,  // a "children" array: its objects are nodes of the object that holds it
        kAnnos,     // Firefox's annotations of a node
        kAnno,      // one annotation
        kRoots,     // Chromium's "roots"
        kFixed,     // one of Chromium's fixed folders
        kOther,     // anything else: read past
    };
    struct Frame {
        Role role;
        bool array;
        std::string key;  // in an object: the key of the value that comes next
        Fields fields;
        size_t fixed = 0;  // kFixed: which one
    };

    Role RoleOfNext(bool isArray, size_t* fixed) const;
    bool Open(bool array);
    bool Scalar();
    bool Number(bool integer, int value);
    Fields* FieldsOfValue();
    // The node is finished: it joins the folder that `owner`'s children fill.
    void AddNode(Fields& node, Fields& owner);
    void Finish(CXImportFolder& read, size_t& unreadable);
    std::unique_ptr<CXImportFolder> NewFolder() const {
        auto folder = std::make_unique<CXImportFolder>();
        folder->SetBudget(budget_);
        return folder;
    }

    const Dialect& dialect_;
    std::shared_ptr<CXReadBudget> budget_;
    std::vector<Frame> frames_;
    bool sawDocument_ = false;
    bool sawRoots_ = false;
    Fields document_;
    // The nodes of the document's own list, put aside until the document's end shows whether it is
    // Firefox's places root.
    std::vector<Fields> top_;
    Fields chromiumFixed_[kChromiumFixedCount];
    bool hasChromiumFixed_[kChromiumFixedCount] = {};
};

BookmarkReader::Role BookmarkReader::RoleOfNext(bool isArray, size_t* fixed) const {
    const bool isObject = !isArray;
    if (frames_.empty()) return isObject ? Role::kDocument : Role::kOther;
    const Frame& parent = frames_.back();
    if (parent.array) {
        if (parent.role == Role::kChildren) return isObject ? Role::kNode : Role::kOther;
        if (parent.role == Role::kAnnos) return isObject ? Role::kAnno : Role::kOther;
        return Role::kOther;
    }
    const std::string& key = parent.key;
    switch (parent.role) {
        case Role::kDocument:
            if (isArray && key == "children") return Role::kChildren;
            if (isObject && key == "roots" && &dialect_ == &kChromium) return Role::kRoots;
            return Role::kOther;
        case Role::kNode:
        case Role::kFixed:
            if (isArray && key == "children") return Role::kChildren;
            if (isArray && key == "annos" && parent.role == Role::kNode) return Role::kAnnos;
            return Role::kOther;
        case Role::kRoots:
            if (!isObject) return Role::kOther;
            for (size_t i = 0; i < kChromiumFixedCount; ++i)
                if (key == kChromiumFixed[i].key) {
                    *fixed = i;
                    return Role::kFixed;
                }
            return Role::kOther;
        default: return Role::kOther;
    }
}

Fields* BookmarkReader::FieldsOfValue() {
    if (frames_.empty() || frames_.back().array) return nullptr;
    const Role role = frames_.back().role;
    return role == Role::kDocument || role == Role::kNode || role == Role::kFixed || role == Role::kAnno
               ? &frames_.back().fields
               : nullptr;
}

bool BookmarkReader::Scalar() {
    if (frames_.empty()) return true;
    Frame& parent = frames_.back();
    if (parent.array && parent.role == Role::kChildren) {
        ++frames_[frames_.size() - 2].fields.unreadable;  // a node that is no object
        return true;
    }
    // A later value under a known key replaces an earlier one, whatever its kind.
    if (Fields* f = FieldsOfValue()) {
        const std::string& key = parent.key;
        if (key == "type") f->hasType = false;
        if (key == dialect_.titleKey || (parent.role == Role::kAnno && key == "name")) f->hasTitle = false;
        if (key == dialect_.urlKey) f->hasUrl = false;
        if (dialect_.keywordKey && key == dialect_.keywordKey) f->hasKeyword = false;
        if (key == "root") f->hasRoot = false;
        if (key == "typeCode") f->hasTypeCode = false;
        if (key == "children") {
            f->hasChildren = false;
            f->children.reset();
            f->unreadable = 0;
            if (frames_.size() == 1) top_.clear();
        }
    }
    return true;
}

bool BookmarkReader::Number(bool integer, int value) {
    Scalar();
    if (Fields* f = FieldsOfValue(); f && integer && frames_.back().key == "typeCode") {
        f->hasTypeCode = true;
        f->typeCode = value;
    }
    return true;
}

bool BookmarkReader::string(string_t& value) {
    Scalar();
    Fields* f = FieldsOfValue();
    if (!f) return true;
    const std::string& key = frames_.back().key;
    // An annotation is known by its name, a bookmark by its title key.
    const char* titleKey = frames_.back().role == Role::kAnno ? "name" : dialect_.titleKey;
    if (key == "type") {
        f->type = std::move(value), f->hasType = true;
    } else if (key == titleKey) {
        f->title = std::move(value), f->hasTitle = true;
    } else if (key == dialect_.urlKey) {
        f->url = std::move(value), f->hasUrl = true;
    } else if (dialect_.keywordKey && key == dialect_.keywordKey) {
        f->keyword = std::move(value), f->hasKeyword = true;
    } else if (key == "root") {
        f->root = std::move(value), f->hasRoot = true;
    }
    return true;
}

bool BookmarkReader::Open(bool array) {
    if (!budget_->AllowDepth(frames_.size() + 1)) return false;
    if (frames_.empty() && !array) sawDocument_ = true;
    size_t fixed = 0;
    const Role role = RoleOfNext(array, &fixed);
    if (!frames_.empty()) {
        Frame& parent = frames_.back();
        if (parent.array && parent.role == Role::kChildren && role == Role::kOther)
            ++frames_[frames_.size() - 2].fields.unreadable;  // a list where a node belongs
        if (Fields* f = FieldsOfValue()) {
            Scalar();  // a container under a known key takes the place of a string there
            if (role == Role::kChildren) {
                f->hasChildren = true;
                f->children = NewFolder();
            }
        }
        if (role == Role::kRoots) sawRoots_ = true;
    }
    frames_.push_back({role, array, std::string(), Fields(), fixed});
    return true;
}

void BookmarkReader::AddNode(Fields& node, Fields& owner) {
    CXImportFolder& into = *owner.children;
    switch (dialect_.kind(node)) {
        case NodeKind::kFolder: {
            std::unique_ptr<CXImportFolder> folder = node.children ? std::move(node.children) : NewFolder();
            folder->title = CleanName(Utf8ToUtf16(node.title));
            into.AdoptSubfolder(std::move(folder));
            owner.unreadable += node.unreadable;
            break;
        }
        case NodeKind::kLink: {
            // The parser only lets valid UTF-8 through, so the strict decoding loses nothing.
            Text url = node.hasUrl ? Utf8ToUtf16(node.url) : Text();
            if (url.empty()) {
                ++owner.unreadable;
                break;
            }
            if (!IsImportableAddress(url)) break;
            Text name = CleanName(node.hasTitle ? Utf8ToUtf16(node.title) : Text());
            if (name.empty()) name = CleanName(url);
            if (node.hasKeyword) ApplyKeyword(name, url, CleanName(Utf8ToUtf16(node.keyword)));
            into.AddLink(std::move(name), std::move(url));
            break;
        }
        case NodeKind::kSkip: break;
        case NodeKind::kUnreadable: ++owner.unreadable; break;
    }
}

bool BookmarkReader::end_object() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    switch (frame.role) {
        case Role::kDocument: document_ = std::move(frame.fields); break;
        case Role::kNode: {
            // The list's frame, then the object that holds the list.
            Fields& owner = frames_[frames_.size() - 2].fields;
            if (frames_.size() == 2 && &dialect_ == &kFirefox && IsFirefoxFixed(frame.fields))
                top_.push_back(std::move(frame.fields));
            else
                AddNode(frame.fields, owner);
            break;
        }
        case Role::kAnno:
            if (frame.fields.hasTitle && frame.fields.title == "livemark/feedURI")
                frames_[frames_.size() - 2].fields.livemark = true;
            break;
        case Role::kFixed:
            chromiumFixed_[frame.fixed] = std::move(frame.fields);
            hasChromiumFixed_[frame.fixed] = true;
            break;
        default: break;
    }
    return !budget_->Passed();
}

// A fixed folder of the browser becomes a folder of the tree when it holds anything.
void AddFixedFolder(Fields& fixed, Text title, CXImportFolder& read, size_t& unreadable) {
    unreadable += fixed.unreadable;
    if (!fixed.children || (fixed.children->links.empty() && fixed.children->subfolders.empty())) return;
    fixed.children->title = std::move(title);
    read.AdoptSubfolder(std::move(fixed.children));
}

// What was read in `from` goes to the end of `to`.
void MoveInto(CXImportFolder& from, CXImportFolder& to) {
    for (auto& sub : from.subfolders) to.subfolders.push_back(std::move(sub));
    for (auto& link : from.links) to.links.push_back(std::move(link));
    from.subfolders.clear();
    from.links.clear();
}

void BookmarkReader::Finish(CXImportFolder& read, size_t& unreadable) {
    if (&dialect_ == &kChromium) {
        for (size_t i = 0; i < kChromiumFixedCount; ++i) {
            if (!hasChromiumFixed_[i]) continue;
            Fields& fixed = chromiumFixed_[i];
            Text title = CleanName(fixed.hasTitle ? Utf8ToUtf16(fixed.title) : Text());
            AddFixedFolder(fixed, title.empty() ? Text(kChromiumFixed[i].title) : std::move(title), read,
                           unreadable);
        }
        return;
    }
    if (!document_.children) document_.children = NewFolder();
    if (document_.RootIs("placesRoot")) {
        // The places root holds the browser's fixed folders; the menu's content is the top level,
        // as in the browser's own HTML export.
        for (Fields& node : top_)
            if (node.RootIs(kFirefoxMenu)) {
                unreadable += node.unreadable;
                if (node.children) MoveInto(*node.children, read);
            }
        for (const auto& fixed : kFirefoxFixed)
            for (Fields& node : top_)
                if (node.RootIs(fixed.root)) AddFixedFolder(node, fixed.title, read, unreadable);
    } else {
        for (Fields& node : top_) AddNode(node, document_);
    }
    MoveInto(*document_.children, read);
    unreadable += document_.unreadable;
}

bool BookmarkReader::Read(std::string_view bytes, CXImportFolder& read, size_t& unreadable) {
    if (!Json::sax_parse(bytes.begin(), bytes.end(), this) || !sawDocument_) return false;
    if (&dialect_ == &kChromium ? !sawRoots_ : !document_.hasChildren) return false;
    Finish(read, unreadable);
    return !budget_->Passed();
}

// Reads the bytes in the dialect into the root, sorted; the root unchanged when they are no such file
// or the tree passes the caps (of the root's budget when it has one).
bool ReadJsonBookmarks(std::string_view bytes, const Dialect& dialect, CXImportFolder& root,
                       size_t& unreadable) {
    std::shared_ptr<CXReadBudget> budget = root.budget ? root.budget : std::make_shared<CXReadBudget>();
    const CXReadBudget before = *budget;
    CXImportFolder read;
    read.SetBudget(budget);
    size_t bad = 0;
    BookmarkReader reader(dialect, budget);
    if (!budget->AllowPiece(bytes.size()) || !reader.Read(bytes, read, bad)) {
        // What a damaged file built counts for nothing; a cap it passed stays noted.
        if (!budget->Passed()) *budget = before;
        return false;
    }
    SortImportFolder(read);
    MoveInto(read, root);
    unreadable += bad;
    return true;
}

}  // namespace

bool ReadChromiumBookmarks(std::string_view bytes, CXImportFolder& root, size_t& unreadable) {
    return ReadJsonBookmarks(bytes, kChromium, root, unreadable);
}

bool ReadFirefoxJson(std::string_view bytes, CXImportFolder& root, size_t& unreadable) {
    return ReadJsonBookmarks(bytes, kFirefox, root, unreadable);
}

std::vector<std::pair<Text, Text>> ChromiumProfileNames(std::string_view bytes) {
    std::vector<std::pair<Text, Text>> names;
    if (bytes.size() > kMaxDecodedBytes) return names;
    // Only profile > info_cache > folder > name is wanted: anything deeper is dropped as it is
    // parsed, so no nesting costs more than its bytes.
    constexpr int kDepthWanted = 4;
    const auto keep = [](int depth, Json::parse_event_t, Json&) { return depth <= kDepthWanted; };
    const Json doc = Json::parse(bytes.begin(), bytes.end(), keep, false);
    if (!doc.is_object()) return names;
    const auto profile = doc.find("profile");
    if (profile == doc.end() || !profile->is_object()) return names;
    const auto cache = profile->find("info_cache");
    if (cache == profile->end() || !cache->is_object()) return names;
    for (const auto& [folder, info] : cache->items()) {
        if (!info.is_object()) continue;
        const auto name = info.find("name");
        if (name == info.end() || !name->is_string()) continue;
        Text text = CleanName(Utf8ToUtf16(name->get_ref<const std::string&>()));
        if (!text.empty()) names.emplace_back(Utf8ToUtf16(folder), std::move(text));
    }
    return names;
}

}  // namespace lc

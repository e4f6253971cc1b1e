#include "exchange/html_bookmarks.h"

#include <algorithm>

#include "exchange/html_entities.h"
#include "model/item.h"

namespace lc {
namespace {

// The tag name as the reader compares it: low bytes only, A to Z folded.
std::string TagName(TextView name) {
    std::string out = Narrow(name);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return out;
}

// A name or title as it is shown: references decoded, line breaks and TABs as blanks.
Text NameOf(TextView text) {
    // Most names hold no reference: they are cleaned without a decoded copy first.
    if (text.find(u'&') == TextView::npos) return CleanName(text);
    return CleanName(DecodeCharacterReferences(text));
}

}  // namespace

CXHTMLParserMFBookmarks::CXHTMLParserMFBookmarks(CXImportFolder& root, const ExistingLinks* existing)
    : root_(root), existing_(existing), lastChain_{&root} {
    // lastChain_ runs from the root through the last subfolder at each level, so a root that
    // already has content is followed down too.
    for (CXImportFolder* f = &root; !f->subfolders.empty(); f = f->subfolders.back().get())
        lastChain_.push_back(f->subfolders.back().get());
}

void CXHTMLParserMFBookmarks::OnTag(TextView name, int count, const HtmlAttribute* attributes) {
    if (name.size() > 3) return;
    const std::string tag = TagName(name);
    if (tag == "dl") {
        ++depth_;
    } else if (tag == "/dl") {
        --depth_;
    } else if (tag == "h3") {
        inFolderTitle_ = true;
    } else if (tag == "a") {
        keyword_.clear();
        bool href = false;
        for (int i = 0; i < count; ++i) {
            if (!href && EqualsNoCaseAZ(attributes[i].name, u"href")) {
                // Browsers write "&" and "<" of addresses and names as references: both are read
                // decoded, so that a name comes back as it was exported.
                href_ = DecodeCharacterReferences(attributes[i].value);
                inLink_ = href = true;
            } else if (EqualsNoCaseAZ(attributes[i].name, u"shortcuturl")) {
                keyword_ = DecodeCharacterReferences(attributes[i].value);
            }
        }
    }
}

size_t CXHTMLParserMFBookmarks::CurrentFolder() const {
    if (depth_ <= 1) return 0;
    // Depth 1 is the root and depth 2 its last subfolder. The cap covers lists nested without a
    // folder title.
    return std::min(size_t(depth_ - 1), lastChain_.size() - 1);
}

void CXHTMLParserMFBookmarks::OnText(TextView text) {
    if (!inLink_ && !inFolderTitle_) return;
    const size_t at = CurrentFolder();
    CXImportFolder* folder = lastChain_[at];
    if (inLink_) {
        inLink_ = false;
        if (!IsImportableAddress(href_)) return;
        Text name = NameOf(text), url = href_;
        ApplyKeyword(name, url, CleanName(keyword_));
        if (existing_ && existing_->count(LowerAZ(url))) return;
        folder->AddLink(std::move(name), std::move(url));
        return;
    }
    inFolderTitle_ = false;
    CXImportFolder* added = folder->AddSubfolder(NameOf(text));
    // The new folder is now the last subfolder of its parent: the chain below the parent changes.
    lastChain_.resize(at + 1);
    lastChain_.push_back(added);
}

bool ReadBookmarksFile(const Text& path, CXImportFolder& root, const ExistingLinks* existing) {
    CXHTMLParserMFBookmarks parser(root, existing);
    if (!parser.LoadFile(path)) return false;
    parser.Parse();
    // Sorting must wait for the parser, whose chain relies on the newest subfolder being last.
    SortImportFolder(root);
    if (existing) PruneImportFolder(root);
    return true;
}

bool ReadBookmarks(const Text& profileFolder, CXImportFolder& root, const ExistingLinks* existing) {
    return ReadBookmarksFile(profileFolder + u"bookmarks.html", root, existing);
}

}  // namespace lc

/*
 * Builds, sorts, prunes and filters the tree of folders and links that an import reads. Nodes
 * added through AddSubfolder share one budget object, and the three adding methods ask it for room
 * before they store anything. The walks over the tree keep their own list of pending folders
 * instead of calling themselves, so depth costs heap and not call stack. ExcludeKnownLinks works
 * on the order the tree has at that moment, so sorting belongs before it, while PruneImportFolder
 * belongs after it to clear the folders it emptied.
 */
#include "exchange/import_folder.h"

#include <algorithm>

namespace lc {

CXImportFolder::~CXImportFolder() {
    std::vector<std::unique_ptr<CXImportFolder>> pending = std::move(subfolders);
    while (!pending.empty()) {
        std::unique_ptr<CXImportFolder> folder = std::move(pending.back());
        pending.pop_back();
        for (auto& sub : folder->subfolders) pending.push_back(std::move(sub));
        // Moving the children out leaves null pointers in the vector. Were they still there when
        // folder is destroyed at the end of this round, its own destructor would queue them and
        // dereference null.
        folder->subfolders.clear();
    }
}

CXImportFolder* CXImportFolder::AddSubfolder(Text folderTitle) {
    if (budget && !budget->TakeEntries()) return this;
    subfolders.push_back(std::make_unique<CXImportFolder>(std::move(folderTitle)));
    // The same object is shared, not a copy, so entries at any depth count against one cap.
    subfolders.back()->budget = budget;
    return subfolders.back().get();
}

bool CXImportFolder::AddLink(Text name, Text url) {
    if (budget && !budget->TakeEntries()) return false;
    links.push_back({std::move(name), std::move(url)});
    return true;
}

// The folder keeps whatever budget pointer it came with; it is not switched to the budget of this
// tree.
bool CXImportFolder::AdoptSubfolder(std::unique_ptr<CXImportFolder> folder) {
    if (budget && !budget->TakeEntries()) return false;
    subfolders.push_back(std::move(folder));
    return true;
}

bool IsImportableAddress(TextView url) {
    // Only the start of the address is compared, so "http" also covers "https". An address shorter
    // than a scheme, or empty, matches none.
    for (TextView scheme : {TextView(u"http"), TextView(u"ftp"), TextView(u"file")})
        if (url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

void ApplyKeyword(Text& name, Text& url, TextView keyword) {
    if (keyword.empty() || url.find(u"%s") == Text::npos) return;
    url = ReplaceAll(url, u"%s", u"$param$");
    // A name that carries the keyword already, as keyword launch reads it ("[d] Dict"), keeps it once.
    const Text bracketed = u"[" + Text(keyword) + u"]";
    // The closing bracket is part of the comparison: for "d", "[D] Dict" counts as carrying the
    // keyword but "[dx] Dict" does not.
    if (!EqualsNoCaseAZ(TextView(name).substr(0, bracketed.size()), bracketed)) name += u" (" + Text(keyword) + u")";
}

bool IsKeywordWord(TextView word) {
    if (word.empty()) return false;
    // One comparison with the blank covers it and the control characters below it; wider Unicode
    // spaces such as U+00A0 pass.
    for (char16_t c : word)
        if (c <= u' ' || c == u'(' || c == u')' || c == u'[' || c == u']') return false;
    return true;
}

TextView TrailingKeyword(TextView name) {
    if (name.size() <= 3 || name.back() != u')') return TextView();
    // The last " (" counts, so "A (b) (c)" gives "c". At position 0 there would be no name before
    // the keyword.
    const size_t open = name.rfind(u" (");
    if (open == TextView::npos || open == 0) return TextView();
    // For "Dict (d)" open is 4 and the length 8 - 4 - 3 = 1. The length cannot wrap below zero,
    // since the final ")" lies behind the two characters found. "Dict ()" gives an empty word,
    // which IsKeywordWord refuses. The result points into name.
    const TextView word = name.substr(open + 2, name.size() - open - 3);
    return IsKeywordWord(word) ? word : TextView();
}

namespace {

// The first differing unit decides, then the shorter title. Titles that differ only in the case of
// A to Z are equal here, and the stable sort leaves them in the order they were read.
bool TitleLess(const std::unique_ptr<CXImportFolder>& a, const std::unique_ptr<CXImportFolder>& b) {
    const TextView x = a->title, y = b->title;
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t cx = LowerAZ(x[i]), cy = LowerAZ(y[i]);
        if (cx != cy) return cx < cy;
    }
    return x.size() < y.size();
}

}  // namespace

void SortImportFolder(CXImportFolder& root) {
    std::vector<CXImportFolder*> pending{&root};
    while (!pending.empty()) {
        CXImportFolder* folder = pending.back();
        pending.pop_back();
        std::stable_sort(folder->links.begin(), folder->links.end(),
                         [](const ImportLink& a, const ImportLink& b) { return a.name < b.name; });
        std::stable_sort(folder->subfolders.begin(), folder->subfolders.end(), TitleLess);
        // Sorting moves the owning pointers and not the folders, so the raw pointers kept here
        // stay valid.
        for (auto& sub : folder->subfolders) pending.push_back(sub.get());
    }
}

void PruneImportFolder(CXImportFolder& root) {
    // Post-order without recursion: a folder is looked at again once all its subfolders are pruned.
    struct Step {
        CXImportFolder* folder;
        bool childrenDone;
    };
    std::vector<Step> pending{{&root, false}};
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        if (!step.childrenDone) {
            // The folder goes back below its subfolders on the stack, so it comes up again only
            // after all of them are finished.
            pending.push_back({step.folder, true});
            for (auto& sub : step.folder->subfolders) pending.push_back({sub.get(), false});
            continue;
        }
        auto& subs = step.folder->subfolders;
        // If A holds only an empty B, B goes when A is handled and A then goes when its parent is.
        // The steps of erased folders have already left the stack, so no pointer to them remains.
        subs.erase(std::remove_if(subs.begin(), subs.end(),
                                  [](const std::unique_ptr<CXImportFolder>& f) {
                                      return f->links.empty() && f->subfolders.empty();
                                  }),
                   subs.end());
    }
}

size_t CountLinks(const CXImportFolder& root) {
    size_t count = 0;
    std::vector<const CXImportFolder*> pending{&root};
    while (!pending.empty()) {
        const CXImportFolder* folder = pending.back();
        pending.pop_back();
        count += folder->links.size();
        for (const auto& sub : folder->subfolders) pending.push_back(sub.get());
    }
    return count;
}

size_t ExcludeKnownLinks(CXImportFolder& root, ExistingLinks& known) {
    // The folders in the order their links appear in the panel: every subfolder's, with all below
    // it, before the folder's own. A walk without recursion, however deep the tree.
    std::vector<CXImportFolder*> order;
    // Each pair holds a folder and the index of its next subfolder to enter; the pairs form the
    // way from the root to the current folder.
    std::vector<std::pair<CXImportFolder*, size_t>> path{{&root, 0}};
    while (!path.empty()) {
        CXImportFolder* folder = path.back().first;
        // The index is copied and advanced before the push below, which may move the elements of
        // path. A root with A (holding A1) and B gives the order A1, A, B, root.
        const size_t next = path.back().second++;
        if (next < folder->subfolders.size()) {
            path.push_back({folder->subfolders[next].get(), 0});
        } else {
            order.push_back(folder);
            path.pop_back();
        }
    }
    size_t removed = 0;
    for (CXImportFolder* folder : order) {
        std::vector<ImportLink>& links = folder->links;
        size_t kept = 0;
        for (size_t i = 0; i < links.size(); ++i) {
            // A failed insert means the target was known or came earlier in this walk. The set
            // keeps the new targets after the call, so a second tree checked against it loses them
            // too.
            if (!known.insert(LowerAZ(links[i].url)).second) continue;
            // Kept links close the gaps in their old order: with the second of three known, the
            // third moves to index 1 and the list shrinks to two. The test avoids moving a link
            // onto itself.
            if (kept != i) links[kept] = std::move(links[i]);
            ++kept;
        }
        removed += links.size() - kept;
        links.resize(kept);
    }
    return removed;
}

}  // namespace lc

// The reader of a Firefox bookmarks file (the Netscape bookmark file form of HTML).
#pragma once

#include <vector>

#include "exchange/html_parser.h"
#include "exchange/import_folder.h"

namespace lc {

class CXHTMLParserMFBookmarks : public CXHTMLParser {
public:
    // The root is filled, not owned; links whose folded target is in `existing` are left out.
    CXHTMLParserMFBookmarks(CXImportFolder& root, const ExistingLinks* existing);

protected:
    void OnText(TextView text) override;
    void OnTag(TextView name, int count, const HtmlAttribute* attributes) override;

private:
    // Index in lastChain_ of the folder that takes the next link or folder.
    size_t CurrentFolder() const;

    CXImportFolder& root_;
    const ExistingLinks* existing_;
    int depth_ = 0;
    bool inLink_ = false;
    bool inFolderTitle_ = false;
    Text href_;
    Text keyword_;  // of the last link tag, empty when it has none
    // The root and then, at each step, the last subfolder of the folder before: the current folder is
    // found at depth - 1 without walking down from the root for every text.
    std::vector<CXImportFolder*> lastChain_;
};

// Reads "bookmarks.html" of the profile folder (which ends with a backslash) into the root, sorts it
// and, when a set of existing links is given, prunes it. False only when the file cannot be read.
bool ReadBookmarks(const Text& profileFolder, CXImportFolder& root, const ExistingLinks* existing);
// The same for a bookmarks file given by its path.
bool ReadBookmarksFile(const Text& path, CXImportFolder& root, const ExistingLinks* existing);

}  // namespace lc

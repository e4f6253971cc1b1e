// The import tree: folders and links read from a browser, before they become item records.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "util/text.h"

namespace lc {

// Targets of the links already in the workspace, folded to lower case (A to Z only).
using ExistingLinks = std::unordered_set<Text>;

struct ImportLink {
    Text name;
    Text url;
};

class CXImportFolder {
public:
    CXImportFolder() = default;
    explicit CXImportFolder(Text folderTitle) : title(std::move(folderTitle)) {}
    // Browser files can nest folders very deeply: destruction walks the tree without recursion.
    ~CXImportFolder();
    CXImportFolder(const CXImportFolder&) = delete;
    CXImportFolder& operator=(const CXImportFolder&) = delete;

    CXImportFolder* AddSubfolder(Text folderTitle);
    void AddLink(Text name, Text url) { links.push_back({std::move(name), std::move(url)}); }

    std::vector<std::unique_ptr<CXImportFolder>> subfolders;
    std::vector<ImportLink> links;
    Text title;  // empty for the root
};

// The addresses an import takes: web, FTP and file links, the scheme compared with case as browsers
// write it. Scripts, browser pages and place queries stay behind.
bool IsImportableAddress(TextView url);
// A keyword search (a keyword given and "%s" in the address) becomes an internet shortcut with a
// parameter: "$param$" takes the place of "%s" and the keyword follows the name in brackets, unless
// the name starts with it in square brackets already.
void ApplyKeyword(Text& name, Text& url, TextView keyword);

// Links by name in code-unit order with case; subfolders by title with A to Z folded; all levels.
void SortImportFolder(CXImportFolder& root);
// Removes, at every level below the root, folders left with neither links nor subfolders.
void PruneImportFolder(CXImportFolder& root);
// The links of the folder and of all folders below it.
size_t CountLinks(const CXImportFolder& root);
// Removes, at every level, the links whose target folded to lower case is in the set, and adds the
// target of every link kept, so that a link that comes again later in the import is left out as
// well. Later means below in the panel the tree becomes: a folder's subfolders, each with all its
// content, then its own links. Returns how many went.
size_t ExcludeKnownLinks(CXImportFolder& root, ExistingLinks& known);

}  // namespace lc

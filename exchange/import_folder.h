// The import tree: folders and links read from a browser, before they become item records.
#pragma once

#include <memory>
#include <vector>

#include "util/text.h"

namespace lc {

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

// Links by name in code-unit order with case; subfolders by title with A to Z folded; all levels.
void SortImportFolder(CXImportFolder& root);
// Removes, at every level below the root, folders left with neither links nor subfolders.
void PruneImportFolder(CXImportFolder& root);
// The links of the folder and of all folders below it.
size_t CountLinks(const CXImportFolder& root);

}  // namespace lc

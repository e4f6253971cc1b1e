// The import tree: folders and links read from a browser, before they become item records.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "util/read_limits.h"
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

    // Both count against the budget of the tree, when it has one. Past its cap nothing more is
    // built: a link is dropped (false) and a folder is not made (the folder itself is returned, so a
    // reader carries on unharmed); the reader's caller then refuses the whole tree as too large.
    CXImportFolder* AddSubfolder(Text folderTitle);
    bool AddLink(Text name, Text url);
    // A folder made elsewhere joins as the last subfolder, counted as one folder (its content was
    // counted as it was built). False, with the folder dropped, past the cap.
    bool AdoptSubfolder(std::unique_ptr<CXImportFolder> folder);
    // The budget every folder added below this one shares; set on the root before reading.
    void SetBudget(std::shared_ptr<CXReadBudget> shared) { budget = std::move(shared); }
    // True when the tree's budget was passed: what was read is incomplete.
    bool OverBudget() const { return budget && budget->Passed(); }

    std::vector<std::unique_ptr<CXImportFolder>> subfolders;
    std::vector<ImportLink> links;
    Text title;                            // empty for the root
    std::shared_ptr<CXReadBudget> budget;  // none: no cap
};

// The addresses an import takes: web, FTP and file links, the scheme compared with case as browsers
// write it. Scripts, browser pages and place queries stay behind.
bool IsImportableAddress(TextView url);
// A keyword search (a keyword given and "%s" in the address) becomes an internet shortcut with a
// parameter: "$param$" takes the place of "%s" and the keyword follows the name in brackets, unless
// the name starts with it in square brackets already.
void ApplyKeyword(Text& name, Text& url, TextView keyword);
// A keyword as a name carries it: not empty, without blanks, control characters or brackets.
bool IsKeywordWord(TextView word);
// The keyword ApplyKeyword put after a name: "Dict (d)" gives "d". Empty when the name does not end
// in a keyword word in round brackets after a blank and a name.
TextView TrailingKeyword(TextView name);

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

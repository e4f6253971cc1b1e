// From an import tree to item records, and the records of the panel an imported browser becomes.
#pragma once

#include <string>
#include <vector>

#include "exchange/html_bookmarks.h"
#include "exchange/import_folder.h"
#include "model/archive.h"

namespace lc {

class CXPageSource;
class CXTreeDoc;

// The root's subfolders become groups at level 0 and its links internet shortcuts at level 0; inside
// every group its subgroups come first, each with all its content, then its own links.
void WriteImportTree(const CXImportFolder& root, CXArchive& archive);

enum class ImportBrowser { kInternetExplorer, kFirefox };

// The panel of an imported browser: red 0x9D, green 0xB1, blue 0xCF.
constexpr Colour kImportPanelColour = 0xCFB19D;
// "0,15,500,300" for the first panel of a run, "510,15,500,300" for a second beside it.
Text ImportPanelPosition(bool besideFirst);
// The same for any number of panels side by side: each one 510 pixels right of the one before.
Text ImportPanelPositionAt(int panelsBefore);
Text ImportPanelName(ImportBrowser browser);
// The panel's records (an empty "wnd", its position and colour) followed by the tree's items.
void WriteImportPanel(const CXImportFolder& root, TextView position, CXArchive& archive);

// Reads one browser's links from its folder (the Favorites folder, or the Firefox profile folder) and,
// when there are any, writes the panel's records. Returns the number of links, or -1 when the
// browser could not be read.
int ReadBrowserPanel(ImportBrowser browser, const Text& folder, const ExistingLinks* existing,
                     TextView position, CXArchive& archive);
// The line the import reports for one browser.
std::string ImportResultLine(ImportBrowser browser, int count);

// Adds the target of every internet shortcut of the tree, folded to lower case.
void AddExistingLinks(const CXTreeDoc& tree, ExistingLinks& links);
// The set over every panel of every page.
ExistingLinks ExistingLinksOf(const CXPageSource& pages);

// How far the panels of a page move down so that the strip above y = 315 is free for new panels.
constexpr int kImportStripHeight = 315;
int ImportShiftDown(const std::vector<int>& panelTops);

}  // namespace lc

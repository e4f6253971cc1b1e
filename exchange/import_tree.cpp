/*
 * Turns an in-memory tree of imported links into archive records: a panel header first, then
 * groups and shortcuts, each with its nesting level before the name. ReadBrowserPanel runs the
 * whole path for one browser: it fills a root folder, counts the links and writes to the archive
 * only when there is at least one. The other functions work out what goes with that, such as the
 * panel's place and name, the result line, the addresses already present and the room needed on
 * the page.
 */
#include "exchange/import_tree.h"

#include <algorithm>

#include "exchange/favorites.h"
#include "model/item.h"
#include "model/page_file.h"
#include "model/tree_doc.h"

namespace lc {

void WriteImportTree(const CXImportFolder& root, CXArchive& archive) {
    // Pre-order without recursion: a folder's own links follow all its subfolders, so each folder is
    // visited twice, once to open it and once to write its links.
    struct Step {
        const CXImportFolder* folder;
        int level;
        bool linksNow;
    };
    // The root starts at level -1, so it writes no group of its own while its links and subfolders
    // come out at level 0.
    std::vector<Step> pending{{&root, -1, false}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const Text childLevel = FromInt(step.level + 1) + u",";
        if (step.linksNow) {
            for (const ImportLink& link : step.folder->links) {
                archive.WriteRecord(TAG_WEB, childLevel + link.name);
                archive.WriteBlock(link.url);
            }
            continue;
        }
        if (step.level >= 0) archive.WriteRecord(TAG_GRP, FromInt(step.level) + u"," + step.folder->title);
        // The last step pushed is taken first: the links step goes in before the subfolders to
        // come out after them, and the subfolders go in backwards to come out in their own order.
        pending.push_back({step.folder, step.level, true});
        const auto& subs = step.folder->subfolders;
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            pending.push_back({it->get(), step.level + 1, false});
    }
}

Text ImportPanelPosition(bool besideFirst) {
    return ImportPanelPositionAt(besideFirst ? 1 : 0);
}

Text ImportPanelPositionAt(int panelsBefore) {
    constexpr int kStep = 510;
    return FromInt(static_cast<long long>(panelsBefore) * kStep) + u",15,500,300";
}

Text ImportPanelName(ImportBrowser browser) {
    return browser == ImportBrowser::kInternetExplorer ? u"Internet Explorer" : u"Mozilla Firefox";
}

void WriteImportPanel(const CXImportFolder& root, TextView position, CXArchive& archive) {
    archive.WriteRecord(TAG_WND, u"");
    archive.WriteRecord(KEY_POS, position);
    archive.WriteColour(kImportPanelColour);
    WriteImportTree(root, archive);
}

int ReadBrowserPanel(ImportBrowser browser, const Text& folder, const ExistingLinks* existing,
                     TextView position, CXArchive& archive) {
    CXImportFolder root;
    const bool read = browser == ImportBrowser::kInternetExplorer ? ImportFavorites(root, folder, existing)
                                                                  : ReadBookmarks(folder, root, existing);
    if (!read) return -1;
    const size_t count = CountLinks(root);
    if (count == 0) return 0;
    WriteImportPanel(root, position, archive);
    // Capped at the largest int, since a count that turned negative would be reported as a failure
    // by ImportResultLine.
    return int(std::min<size_t>(count, 0x7FFFFFFF));
}

std::string ImportResultLine(ImportBrowser browser, int count) {
    const std::string name = Narrow(ImportPanelName(browser));
    if (count < 0) return "Import from " + name + " failed  ";
    return std::to_string(count) + " links imported from " + name;
}

void AddExistingLinks(const CXTreeDoc& tree, ExistingLinks& links) {
    for (const CXTreeNode* node : tree.AllNodes())
        if (node->ItemTag() == TAG_WEB) links.insert(LowerAZ(node->Payload()));
}

ExistingLinks ExistingLinksOf(const CXPageSource& pages) {
    ExistingLinks links;
    for (int i = 0; i < pages.PageCount(); ++i)
        for (int j = 0; j < pages.PanelCount(i); ++j)
            if (const CXTreeDoc* tree = pages.Panel(i, j).tree) AddExistingLinks(*tree, links);
    return links;
}

int ImportShiftDown(const std::vector<int>& panelTops) {
    // Starting at the strip height keeps the result from going below 0: tops of 400 and 100 give
    // 215, and a page without panels gives 0.
    int top = kImportStripHeight;
    for (int t : panelTops) top = std::min(top, t);
    return kImportStripHeight - top;
}

}  // namespace lc

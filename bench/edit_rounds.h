// What the edit benchmarks share, natively and under Wine: the 200,000-item workspace and the one
// of its first panel alone, and one rename, delete or add in the first panel with its undo, timed
// in turns in both so that both see the machine alike.
#pragma once

#include <chrono>
#include <vector>

#include "bench/workspace_gen.h"
#include "model/page_file.h"
#include "model/workspace_commands.h"
#include "model/workspace_doc.h"

namespace lc::bench {

// Every dialog answers Ok as it was filled, every question Yes.
class YesUi : public CXCommandUi {
public:
    bool EditPage(int, Text&, Colour&) override { return true; }
    bool EditPanel(int, Text&, Colour&) override { return true; }
    bool EditLink(int, CXLinkProperties&) override { return true; }
    bool AskYesNo(const Text&) override { return true; }
    void Open(const Text&) override {}
    void OpenAll(const std::vector<Text>&) override {}
};

inline void Load(const std::vector<Text>& texts, CXWorkspaceDoc& ws) {
    ReadPages(texts, ws);
    // Where undo starts, as after loading the files.
    ws.undo().Clear();
}

// The first page with its first panel only.
inline Text FirstPanelPage() {
    const Text& page = WorkspaceTexts()[0];
    const size_t first = page.find(u"\r\nwnd=");
    const size_t second = page.find(u"\r\nwnd=", first + 1);
    return page.substr(0, second);
}

// The first item without children, in pre-order.
inline CXTreeNode* FirstLeaf(CXTreeModel& tree) {
    CXTreeNode* n = tree.Root()->firstChild;
    while (n && n->firstChild) n = n->firstChild;
    return n;
}

enum Edit { kRename, kDelete, kAdd };
inline constexpr const char* kEditNames[] = {"rename", "delete", "add"};

// Seconds spent on the edits and on their undo.
struct EditTimes {
    double edit = 0, undo = 0;
};

// One edit of the kind in the first panel of the first page, then its undo; `settle` runs after
// each of the two, inside the time (the views' waiting messages, under Wine).
template <class Settle>
void EditAndUndo(CXWorkspaceDoc& ws, CXWorkspaceCommands& commands, Edit edit, int round, EditTimes& times,
                 Settle settle) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    CXDocPanel& panel = *ws.Page(0)->panels[0];
    CXTreeModel& tree = panel.tree();
    const Text name = u"Renamed " + FromInt(round);
    CXTreeNode* leaf = FirstLeaf(tree);
    const auto t0 = Clock::now();
    switch (edit) {
    case kRename: commands.RenameItem(panel, leaf, TK_NAME, name); break;
    case kDelete: commands.DeleteNode(panel, leaf); break;
    case kAdd: commands.AddGroup(panel, nullptr); break;
    }
    settle();
    const auto t1 = Clock::now();
    ws.undo().Undo();
    settle();
    const auto t2 = Clock::now();
    times.edit += seconds(t0, t1);
    times.undo += seconds(t1, t2);
}

// `rounds` edits and undos in each workspace, in turns.
template <class Settle>
void EditInTurns(CXWorkspaceDoc& large, CXWorkspaceCommands& inLarge, CXWorkspaceDoc& small,
                 CXWorkspaceCommands& inSmall, Edit edit, int rounds, EditTimes& largeTimes, EditTimes& smallTimes,
                 Settle settle) {
    for (int i = 0; i < rounds; ++i) {
        EditAndUndo(small, inSmall, edit, i, smallTimes, settle);
        EditAndUndo(large, inLarge, edit, i, largeTimes, settle);
    }
}

}  // namespace lc::bench

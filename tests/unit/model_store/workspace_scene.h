// A small workspace and a command interface that answers every dialog, for the undo and change tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/backup.h"
#include "model/workspace_commands.h"
#include "tests/unit/model_store/workspace_fixture.h"

namespace lc::test {

// Every dialog answers Ok with the values queued, every question Yes.
class YesUi : public CXCommandUi {
public:
    bool EditPage(int, Text& name, Colour& colour) override { return Fill(name, colour); }
    bool EditPanel(int, Text& name, Colour& colour) override { return Fill(name, colour); }
    bool EditLink(int, CXLinkProperties& link) override {
        Colour unused = 0;
        if (!Fill(link.name, unused)) return false;
        link.target = target;
        return true;
    }
    bool AskYesNo(const Text&) override { return true; }
    void Open(const Text&) override {}
    void OpenAll(const std::vector<Text>&) override {}

    bool ok = true;
    Text name = u"Named", target = u"http://example.org/?q=$param$";
    Colour colour = 0x336699;

private:
    bool Fill(Text& n, Colour& c) const {
        n = name;
        c = colour;
        return ok;
    }
};

struct ChangeCount : CXWorkspaceObserver {
    void OnWorkspaceChanged() override { ++changes; }
    int changes = 0;
};

// Two pages; the first has a panel with a group holding a web link and a note, and a second
// panel with one group.
struct Scene {
    Scene() {
        ws.AddPage(u"One", 0x102030);
        CXDocPanel& p = ws.NewPanel(u"P", {0, 0, 300, 200});
        group = AddNode(p.tree(), nullptr, u"g", std::make_unique<CXObjGroup>());
        web = AddNode(p.tree(), group, u"Web", std::make_unique<CXObjWeb>(u"http://a/?q=$param$"));
        note = AddNode(p.tree(), group, u"note", std::make_unique<CXObjText>());
        p.tree().Expand(group, true);
        CXDocPanel& q = ws.NewPanel(u"Q", {310, 0, 610, 200});
        AddNode(q.tree(), nullptr, u"h", std::make_unique<CXObjGroup>());
        ws.AddPage(u"Two", 0x405060);
        ws.NewPanel(u"R", {0, 0, 300, 200});
        ws.AddObserver(&count);
    }
    CXDocPanel& P() { return *ws.Page(0)->panels[0]; }
    CXDocPanel& Q() { return *ws.Page(0)->panels[1]; }
    CXWorkspaceUndo& undo() { return ws.undo(); }

    // A backup of one page "Restored" with a panel "B" holding a group "b", restored as one step.
    void RestoreOnePage() {
        TestWorkspace other;
        other.AddPage(u"Restored", kWhite);
        AddNode(other.NewPanel(u"B").tree(), nullptr, u"b", std::make_unique<CXObjGroup>());
        std::string bytes;
        ASSERT_TRUE(BuildBackup(other, nullptr, bytes));
        CXUndoStep step(undo());
        ASSERT_TRUE(RestoreBackupBytes(ws, bytes));
    }

    // Every panel and node of the workspace in order, each node with whether it is expanded: what
    // a view finds again.
    struct Held {
        const void* object;
        bool expanded;
        bool operator==(const Held&) const = default;
    };
    std::vector<Held> Objects() {
        std::vector<Held> all;
        for (int i = 0; i < ws.PageCount(); ++i) {
            all.push_back(Held{ws.Page(i), false});
            for (const auto& panel : ws.Page(i)->panels) {
                all.push_back(Held{panel.get(), false});
                const CXTreeNode* root = panel->tree().Root();
                for (const CXTreeNode* n = root->firstChild; n; n = NextInSubtree(n, root))
                    all.push_back(Held{n, n->IsExpanded()});
            }
        }
        return all;
    }

    TestWorkspace ws;
    YesUi ui;
    ChangeCount count;
    CXWorkspaceCommands commands{ws, ui};
    CXTreeNode* group = nullptr;
    CXTreeNode* web = nullptr;
    CXTreeNode* note = nullptr;
};

}  // namespace lc::test

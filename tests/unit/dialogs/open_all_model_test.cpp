/*
 * Collects the launch targets of chosen tree items as plain texts and passes them through a
 * first-in, first-out queue. Because the texts are built beforehand, the tree may change while the
 * queue is being worked off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/open_all_model.h"
#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

TEST(OpenAllModel, TargetsAreTakenWhenTheCommandRunsAndOpenInOrder) {
    test::TreeFixture f;
    CXTreeNode* dict = f.Web(f.tree.Root(), u"Dict", u"https://d.example/$param$");
    f.tree.SetNodeText(dict, TK_PARAM, u"red fox");
    CXTreeNode* group = f.Group(u"Group");
    CXTreeNode* file = f.File(f.tree.Root(), u"Report", u"C:\\r.pdf");
    CXTreeNode* note = f.Note(f.tree.Root(), u"Note", 0);
    // The group, the null pointer and the note yield no target. The web item's parameter goes into
    // its address with the blank written as %20.
    const std::vector<Text> targets = CollectLaunchTargets({dict, group, nullptr, file, note});
    EXPECT_EQ(targets, (std::vector<Text>{u"https://d.example/red%20fox", u"C:\\r.pdf"}));

    // Deleting an item afterwards changes nothing of what is queued.
    CXOpenAllQueue queue;
    queue.Add(targets);
    f.tree.DeleteNode(file);
    queue.Add({u"later"});
    std::vector<Text> opened;
    Text t;
    while (queue.Next(t)) opened.push_back(t);
    EXPECT_EQ(opened, (std::vector<Text>{u"https://d.example/red%20fox", u"C:\\r.pdf", u"later"}));
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(queue.Next(t));
}

}  // namespace
}  // namespace lc

/*
 * Tests how the tree stores its texts: that they come back unchanged whatever characters they
 * hold, that edits may change their width, and that the space of deleted nodes is used again. The
 * tests look at this from outside, through the node's accessors, the records written by WriteAll,
 * and the byte count of AllNodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

// Gives the whole tree as one string, so two trees can be compared by their records without
// walking their nodes.
Text WriteAll(const CXTreeDoc& tree) {
    CXArchive out;
    tree.WriteAll(out, 0, true);
    return out.text();
}

// Texts are held a byte a character while every character fits; whatever the characters, the node
// gives back exactly what it was given and writes the same records.
TEST(TreeStore, TextsComeBackAsGiven) {
    struct Case {
        const char* what;
        Text name, target, body;
        // A size other than 0 makes the case a note, which uses body; 0 makes it a file, which
        // uses target.
        int size;
    };
    const Case cases[] = {
        {"plain", u"News", u"https://news.example/", u"", 0},
        {"below 0x100", u"Caf\u00e9 \u00ff", u"C:\\Caf\u00e9\\", u"", 0},
        {"above 0xFF in the name", u"Euro \u20ac", u"https://e.example/", u"", 0},
        {"above 0xFF in the target only", u"Wiki", u"https://ja.example/\u65e5\u672c", u"", 0},
        {"a surrogate pair", u"Smile \U0001F600", u"", u"", 0},
        {"no name", u"", u"D:\\Music\\", u"", 0},
        {"note with a wide body", u"Shopping", u"", u"milk\r\n\u0434\u0430", 40},
        {"note without texts", u"", u"", u"", 25},
        {"note with a negative size", u"Odd", u"", u"x", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f;
        CXTreeNode* n = c.size ? f.Note(f.tree.Root(), c.name.c_str(), c.size, c.body.c_str())
                               : f.File(f.tree.Root(), c.name.c_str(), c.target.c_str());
        EXPECT_EQ(n->text(), c.name);
        // Sizes count UTF-16 units, so the surrogate pair adds two and the last unit of that name
        // is the low half of the pair.
        EXPECT_EQ(n->TextSize(), c.name.size());
        if (!c.name.empty()) {
            EXPECT_EQ(n->TextAt(c.name.size() - 1), c.name.back());
        }
        EXPECT_EQ(n->Payload(), c.size ? c.body : c.target);
        EXPECT_EQ(n->NoteSize(), c.size);
        const Text written = WriteAll(f.tree);
        CXArchive records;
        records.SetText(written);
        records.LoadText();
        TreeFixture g;
        // The records are read into a second, empty tree; writing that one again must give the
        // same text, so whatever reading loses shows up as a difference.
        ASSERT_TRUE(g.tree.InsertFromData(records, nullptr, CXTreeModel::kLast, 0));
        EXPECT_EQ(WriteAll(g.tree), written);
    }
}

TEST(TreeStore, EditsMoveATextBetweenOneAndTwoBytesACharacter) {
    TreeFixture f;
    CXTreeNode* web = f.Web(f.tree.Root(), u"Search\tred", u"https://s.example/?q=$param$");
    f.tree.SetNodeText(web, TK_PARAM, u"\u0440\u044b\u0431\u0430");
    EXPECT_EQ(web->text(), u"Search\t\u0440\u044b\u0431\u0430");
    // The parameter replaces $param$ as percent-encoded UTF-8: the first letter, U+0440, becomes
    // %D1%80.
    EXPECT_EQ(f.tree.GetNodeText(web, TK_TARGET), u"https://s.example/?q=%D1%80%D1%8B%D0%B1%D0%B0");
    f.tree.SetNodeText(web, TK_PARAM, u"fish");
    EXPECT_EQ(web->text(), u"Search\tfish");
    f.tree.SetTarget(web, u"https://s.example/\u20ac");
    // The new target has no $param$, so the flag goes, but the parameter stays in the node text
    // after the TAB.
    EXPECT_FALSE(web->Has(NF_PARAM));
    EXPECT_EQ(web->Payload(), u"https://s.example/\u20ac");
    EXPECT_EQ(web->text(), u"Search\tfish");
    CXTreeNode* note = f.Note(f.tree.Root(), u"Note", 10, u"body");
    f.tree.SetNoteSize(note, 70);
    EXPECT_EQ(note->NoteSize(), 70);
    EXPECT_EQ(note->Payload(), u"body");
    EXPECT_EQ(note->text(), u"Note");
}

// A user deleting and adding items for a long time: the slots and text space of the deleted items
// are used again, so the tree holds no more than its fullest state needs, and every text that
// stays is intact after the texts are packed.
TEST(TreeStore, DeletingAndAddingForLongHoldsNoMoreThanTheFullestTree) {
    TreeFixture f;
    CXTreeNode* keep = f.Web(f.tree.Root(), u"Kept \u20ac", u"https://kept.example/");
    const auto addBatch = [&](int round) {
        f.tree.BeginUpdate();
        for (int i = 0; i < 200; ++i) {
            // The tail of 0 to 36 characters gives the texts different lengths, so freed space
            // does not always fit the next text exactly.
            const Text name = u"Item " + FromInt(round) + u"-" + FromInt(i) + Text(size_t(i % 37), u'x');
            CXTreeNode* g = f.Group(name.c_str());
            f.Web(g, u"Link", (u"https://example.org/" + name).c_str());
            f.tree.SetNodeText(g, TK_NAME, name + u" renamed");  // leaves a dead text behind
        }
        f.tree.EndUpdate();
    };
    // Deletes from the end until keep is the last child again, which works because keep was added
    // first and the batches are appended after it. Each group takes its link along.
    const auto deleteBatch = [&] {
        f.tree.BeginUpdate();
        while (f.tree.Root()->lastChild != keep) f.tree.DeleteNode(f.tree.Root()->lastChild);
        f.tree.EndUpdate();
    };
    addBatch(0);
    deleteBatch();
    addBatch(1);
    // Measured after one full cycle of adding, deleting and adding. The 38 rounds that follow may
    // exceed it by a quarter at most.
    const size_t held = f.tree.AllNodes().HeldBytes();
    for (int round = 2; round < 40; ++round) {
        deleteBatch();
        addBatch(round);
    }
    EXPECT_LE(f.tree.AllNodes().HeldBytes(), held + held / 4);
    // One kept node plus 200 groups with one link each.
    EXPECT_EQ(f.tree.NodeCount(), 401u);
    EXPECT_EQ(keep->text(), u"Kept \u20ac");
    EXPECT_EQ(keep->Payload(), u"https://kept.example/");
    const CXTreeNode* last = f.tree.Root()->lastChild;
    EXPECT_EQ(last->text(), u"Item 39-199" + Text(size_t(199 % 37), u'x') + u" renamed");
    // Renaming the group does not reach its link, so the target still holds the name without the
    // added word; 199 % 37 gives 14 trailing characters.
    EXPECT_EQ(last->firstChild->Payload(), u"https://example.org/Item 39-199" + Text(size_t(199 % 37), u'x'));
}

TEST(TreeStore, ADeletedNodeIsNoLongerHeldAndSearchStaysNewestFirst) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"a");
    CXTreeNode* b = f.Group(u"b");
    CXTreeNode* c = f.Group(u"c");
    f.tree.DeleteNode(b);
    EXPECT_FALSE(f.tree.HoldsNode(b));
    EXPECT_TRUE(f.tree.HoldsNode(a));
    TreeFixture other;
    EXPECT_FALSE(other.tree.HoldsNode(a));
    // Using the slot of b again must not give d the age of b: the search still lists it first, as
    // the newest.
    CXTreeNode* d = f.Group(u"d");  // made in the slot b had
    std::vector<CXTreeNode*> found;
    f.tree.FindNodes(u"", found);
    EXPECT_EQ(found, (std::vector<CXTreeNode*>{d, c, a}));
}

}  // namespace
}  // namespace lc

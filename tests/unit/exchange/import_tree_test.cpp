/*
 * Builds small folder trees, item trees and a bookmarks file, runs the import functions on them
 * and compares the results with exact values. The record tests share one path: an import function
 * writes into a CXArchive, and the archive's text is checked directly or loaded into a second
 * archive and read item by item. The other tests cover what surrounds an import, namely the link
 * count and its message, the targets already held by the pages, and the room made at the top.
 */
#include "exchange/import_tree.h"

#include <gtest/gtest.h>

#include "model/item.h"
#include "model/page_file.h"
#include "model/tree_model.h"
#include "tests/unit/exchange/fixed_metrics.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

std::string Records(const CXArchive& archive) {
    return Utf16ToUtf8(archive.text());
}

// The number after the equals sign is the depth. News at 0 holds Local at 1, so Town is at 2, and
// it comes before BBC although BBC was added first. A folder without links still gets its record.
TEST(ImportTree, RecordsGroupsBeforeLinks) {
    CXImportFolder root;
    CXImportFolder* news = root.AddSubfolder(u"News");
    news->AddLink(u"BBC", u"https://bbc.example/");
    news->AddSubfolder(u"Local")->AddLink(u"Town", u"http://town.example/");
    root.AddSubfolder(u"Empty");
    root.AddLink(u"Wiki", u"https://wiki.example/");
    // An address line that looks like a key line is escaped like any text block.
    root.AddLink(u"Odd", u"abc=def");
    CXArchive archive;
    WriteImportTree(root, archive);
    EXPECT_EQ(Records(archive),
              "grp=0,News\r\ngrp=1,Local\r\nweb=2,Town\r\nhttp://town.example/\r\nweb=1,BBC\r\n"
              "https://bbc.example/\r\ngrp=0,Empty\r\nweb=0,Wiki\r\nhttps://wiki.example/"
              "\r\nweb=0,Odd\r\n\\abc=def");

    CXArchive empty;
    WriteImportTree(CXImportFolder(), empty);
    EXPECT_EQ(Records(empty), "");
}

TEST(ImportTree, PanelRecordsReadBack) {
    CXImportFolder root;
    root.AddSubfolder(u"G")->AddLink(u"a, b", u"http://a/");
    CXArchive archive;
    WriteImportPanel(root, ImportPanelPosition(true), archive);
    EXPECT_EQ(Records(archive),
              "wnd=\r\npos=510,15,500,300\r\ncol=9db1cf\r\ngrp=0,G\r\nweb=1,a, b\r\nhttp://a/");
    // The flag changes the left edge alone: 510 with it, 0 without.
    EXPECT_EQ(ImportPanelPosition(false), u"0,15,500,300");

    CXArchive read;
    read.SetText(archive.text());
    // The text has to be set and then loaded before NextItem can find records in it.
    read.LoadText();
    TypeTag tag;
    int level;
    TextView name;
    ASSERT_TRUE(read.NextItem(tag, level, name));
    EXPECT_EQ(tag, TAG_WND);
    EXPECT_EQ(read.ItemColour(), kImportPanelColour);
    ASSERT_TRUE(read.NextItem(tag, level, name));
    // The first of these two calls steps over the group G, the second reaches the link.
    ASSERT_TRUE(read.NextItem(tag, level, name));
    EXPECT_EQ(tag, TAG_WEB);
    EXPECT_EQ(level, 1);
    // The value is "1,a, b": the first comma ends the level, later ones belong to the name.
    EXPECT_EQ(name, u"a, b");
    EXPECT_EQ(read.Value(KEY_BLOCK, u""), u"http://a/");
}

TEST(ImportTree, BrowserPanelCountsAndResultLines) {
    test::TestFolder dir;
    CXArchive archive;
    // No bookmarks file gives -1, while a file that holds folders but no links gives 0 and writes
    // nothing, not even a panel record.
    EXPECT_EQ(ReadBrowserPanel(ImportBrowser::kFirefox, dir.Path(), nullptr, u"0,15,500,300", archive), -1);
    dir.Write("bookmarks.html", "<DL><DT><H3>F</H3><DL></DL></DL>");
    EXPECT_EQ(ReadBrowserPanel(ImportBrowser::kFirefox, dir.Path(), nullptr, u"0,15,500,300", archive), 0);
    EXPECT_EQ(Records(archive), "");
    dir.Write("bookmarks.html", "<DL><DT><A HREF=\"http://a/\">a</A><DT><A HREF=\"http://b/\">b</A></DL>");
    EXPECT_EQ(ReadBrowserPanel(ImportBrowser::kFirefox, dir.Path(), nullptr, u"0,15,500,300", archive), 2);
    EXPECT_EQ(Records(archive).substr(0, 24), "wnd=\r\npos=0,15,500,300\r\n");

    EXPECT_EQ(ImportResultLine(ImportBrowser::kInternetExplorer, -1),
              "Import from Internet Explorer failed  ");
    EXPECT_EQ(ImportResultLine(ImportBrowser::kFirefox, 12), "12 links imported from Mozilla Firefox");
    EXPECT_EQ(ImportResultLine(ImportBrowser::kFirefox, 0), "0 links imported from Mozilla Firefox");
}

TEST(ImportTree, ExistingLinksAreTheFoldedWebTargets) {
    test::FixedMetrics metrics;
    CXTreeModel tree(metrics);
    CXTreeNode* group = tree.AppendNode(tree.Root(), u"G");
    tree.BindItem(group, std::make_unique<CXObjGroup>());
    tree.BindItem(tree.AppendNode(group, u"w"), std::make_unique<CXObjWeb>(u"HTTP://Example.COM/Path"));
    tree.BindItem(tree.AppendNode(tree.Root(), u"f"), std::make_unique<CXObjFile>(u"C:\\file.txt"));
    ExistingLinks links;
    AddExistingLinks(tree, links);
    // The group and the file item add nothing, and the web target is compared in lower case.
    EXPECT_EQ(links, (ExistingLinks{u"http://example.com/path"}));

    // Over the pages: every panel's tree, panels without a tree skipped.
    CXTreeModel other(metrics);
    other.BindItem(other.AppendNode(other.Root(), u"x"), std::make_unique<CXObjWeb>(u"ftp://X/"));
    struct Pages : CXPageSource {
        // One slot per panel, found as page * 2 + panel: page 0 uses slots 0 and 1, page 1 uses
        // slot 2.
        const CXTreeModel* trees[3];
        int PageCount() const override { return 2; }
        Text PageName(int) const override { return u"p"; }
        Colour PageColour(int) const override { return kWhite; }
        int PanelCount(int page) const override { return page == 0 ? 2 : 1; }
        PanelData Panel(int page, int panel) const override {
            return {u"", Rect{}, kWhite, trees[page * 2 + panel]};
        }
    } pages;
    pages.trees[0] = &tree;
    pages.trees[1] = nullptr;
    pages.trees[2] = &other;
    EXPECT_EQ(ExistingLinksOf(pages), (ExistingLinks{u"http://example.com/path", u"ftp://x/"}));
}

TEST(ImportTree, PanelsMoveDownToFreeTheTopStrip) {
    // The strip ends at 315, which is top 15 plus height 300. The topmost panel decides: 315 - 100
    // = 215, and a panel at -20 needs 335. Without panels, or with the topmost at 315, nothing
    // moves.
    EXPECT_EQ(ImportShiftDown({100, 400}), 215);
    EXPECT_EQ(ImportShiftDown({315, 600}), 0);
    EXPECT_EQ(ImportShiftDown({}), 0);
    EXPECT_EQ(ImportShiftDown({-20}), 335);
}

}  // namespace
}  // namespace lc

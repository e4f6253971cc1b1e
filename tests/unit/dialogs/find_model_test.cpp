/*
 * Runs search, locating, duplicate listing and keyword launch against a fake workspace of pages,
 * panels and trees. The code under test walks the workspace through the CXFindHost methods and
 * keeps its matches in CXFindResults, whose entries the rows name by index. When a tree frees a
 * node, its panel passes that on to the results, so an entry dies with its item; the fixture makes
 * this link and cuts it before teardown. The later cases use a much larger workspace, search it in
 * steps, and compare the matches with those the trees find directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "dialogs/find_model.h"
#include "dialogs/keyword_model.h"
#include "uikit/menu_model.h"
#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

// Pages of panels, each panel a tree; forwards every freed node to the results, as the panels do.
class FakeWorkspace : public CXFindHost {
public:
    // The tree is declared last because it takes the metrics and the panel itself when built. It
    // is also destroyed first, so a node reported during teardown still finds ws in place.
    struct Panel : CXTreeOwner {
        Panel(FakeWorkspace* ws, Text name) : ws(ws), name(std::move(name)) {}
        void OnNodeDeleting(CXTreeNode* node) override {
            // The pointer is null during the fixture's teardown and in the case that cuts the link
            // on purpose.
            if (ws->results) ws->results->ForgetNode(node);
        }
        FakeWorkspace* ws;
        Text name;
        test::FixedMetrics metrics;
        CXTreeModel tree{metrics, nullptr, this};
    };
    struct Page {
        Text text;
        std::vector<std::unique_ptr<Panel>> panels;
    };

    // Fills in empty pages up to the wanted index, so AddPanel(1, ...) on an empty workspace also
    // creates Page1. The returned reference stays good when the vectors grow, because each panel
    // has its own allocation.
    Panel& AddPanel(int page, const char16_t* name) {
        while (int(pages.size()) <= page) pages.push_back({u"Page" + FromInt(int(pages.size()) + 1), {}});
        pages[size_t(page)].panels.push_back(std::make_unique<Panel>(this, name));
        return *pages[size_t(page)].panels.back();
    }
    static CXTreeNode* Add(Panel& p, const char16_t* name, std::unique_ptr<CXObject> item,
                           CXTreeNode* parent = nullptr) {
        CXTreeNode* n = p.tree.AppendNode(parent ? parent : p.tree.Root(), name);
        p.tree.BindItem(n, std::move(item));
        return n;
    }

    int PageCount() const override { return int(pages.size()); }
    Text PageText(int page) const override { return pages[size_t(page)].text; }
    int PanelCount(int page) const override { return int(pages[size_t(page)].panels.size()); }
    // Hands out a pointer into the panel, good only while the panel lives. Results kept across a
    // change of the workspace must not follow an old one unchecked.
    CXFindPanel PanelAt(int page, int index) const override {
        Panel& p = *pages[size_t(page)].panels[size_t(index)];
        return {nullptr, p.name, &p.tree};
    }
    void OpenNode(const CXFindPanel& panel, CXTreeNode* node) override {
        opened.push_back(panel.tree->GetNodeText(node, TK_NAME));
    }
    // The page is recorded before the hook runs, so a case can change the workspace in the middle
    // of LocateMatch and still see which page was chosen.
    void SelectPage(int page) override {
        selectedPage = page;
        if (onSelect) onSelect();
    }
    // Selects in the tree as well as recording the node, so a case can check the tree's own
    // current node.
    void RevealNode(const CXFindPanel& panel, CXTreeNode* node) override {
        revealed = node;
        panel.tree->SelectOnly(node, true);
    }

    std::vector<Page> pages;
    // Not owned. While it is set, each node freed by a panel's tree is reported to it.
    CXFindResults* results = nullptr;
    std::vector<Text> opened;
    int selectedPage = -1;
    CXTreeNode* revealed = nullptr;
    std::function<void()> onSelect;
};

std::unique_ptr<CXObject> Web(const char16_t* t) {
    return std::make_unique<CXObjWeb>(Text(t));
}
std::unique_ptr<CXObject> Folder(const char16_t* t) {
    return std::make_unique<CXObjFolder>(Text(t));
}

struct FindFixture : ::testing::Test {
    FindFixture() { ws.results = &results; }
    // The results go before the workspace, whose trees then report their nodes to nobody.
    ~FindFixture() override { ws.results = nullptr; }
    // Runs the whole search in one call. The rows stay in the fixture, so a case can look at their
    // other columns and entries afterwards.
    std::vector<Text> Names(TextView text) {
        results.Search(ws, text, rows);
        std::vector<Text> names;
        for (const CXFindRow& r : rows) names.push_back(r.name);
        return names;
    }
    FakeWorkspace ws;
    CXFindResults results;
    std::vector<CXFindRow> rows;
};

TEST_F(FindFixture, RowsCarryNameWindowPageLinkAndIcon) {
    auto& links = ws.AddPanel(0, u"Links");
    auto& more = ws.AddPanel(1, u"More");
    // The tab ends the name within the node's text, and the row shows only what stands before it.
    // This item is found by its address, as its name does not contain the searched word.
    FakeWorkspace::Add(links, u"Search\t", Web(u"https://find.example/?q=$param$"));
    CXTreeNode* group = FakeWorkspace::Add(more, u"Finds", std::make_unique<CXObjGroup>());
    FakeWorkspace::Add(more, u"Old finds", std::make_unique<CXObjText>(0, Text(u"body")), group);
    ASSERT_EQ(Names(u"FIND"),
              (std::vector<Text>{u"Search", u"Old finds", u"Finds"}));  // page by page, newest first
    EXPECT_EQ(rows[0].window, u"Links");
    EXPECT_EQ(rows[0].page, u"Page1");
    EXPECT_EQ(rows[0].link, u"https://find.example/?q=$param$");
    EXPECT_EQ(rows[0].icon, kIconWeb);
    EXPECT_EQ(rows[1].link, u"");
    EXPECT_EQ(rows[1].icon, kIconText);
    EXPECT_EQ(rows[2].page, u"Page2");
    EXPECT_EQ(rows[2].icon, kIconGroup);
    // After a fresh search, row and entry numbers agree; lists with group lines break this, so
    // callers go by the entry.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].entry, int(i));
    EXPECT_EQ(results.Count(), 3u);
}

TEST_F(FindFixture, OnlyAToZFoldAndANodeMatchingTwiceIsListedOnce) {
    auto& p = ws.AddPanel(0, u"P");
    // The word is in both the name and the path, yet the node may give only one row.
    FakeWorkspace::Add(p, u"Docs", Folder(u"C:\\Docs\\"));
    FakeWorkspace::Add(p, u"\u00c9t\u00e9", Folder(u"C:\\e\\"));  // capital E acute
    FakeWorkspace::Add(p, u"\u00e9t\u00e9", Folder(u"C:\\e2\\"));
    FakeWorkspace::Add(p, u"Note",
                       std::make_unique<CXObjText>(0, Text(u"docs in the body are not searched")));
    EXPECT_EQ(Names(u"docs"), (std::vector<Text>{u"Docs"}));
    EXPECT_EQ(Names(u"DoCs"), (std::vector<Text>{u"Docs"}));
    EXPECT_EQ(Names(u"\u00c9"), (std::vector<Text>{u"\u00c9t\u00e9"}));
    EXPECT_EQ(Names(u"\u00e9t"), (std::vector<Text>{u"\u00e9t\u00e9"}));
    EXPECT_TRUE(Names(u"").empty());
    // An empty text also clears what the search before it had found.
    EXPECT_EQ(results.Count(), 0u);
}

TEST_F(FindFixture, ParametersAreFilledInForTheSearchButNotShownInTheName) {
    auto& p = ws.AddPanel(0, u"P");
    CXTreeNode* n = FakeWorkspace::Add(p, u"Dict", Web(u"https://dict.example/$param$"));
    p.tree.SetNodeText(n, TK_PARAM, u"red fox");
    // Neither the name nor the stored address holds these words; they come from the parameter, and
    // the row's name still ends before it.
    EXPECT_EQ(Names(u"red fox"), (std::vector<Text>{u"Dict"}));
}

TEST_F(FindFixture, OpenAndLocateOnLiveRows) {
    // An empty panel on the first page puts the match on page index 1, so the selected page below
    // cannot be right by accident.
    ws.AddPanel(0, u"First");
    auto& p = ws.AddPanel(1, u"Second");
    CXTreeNode* group = FakeWorkspace::Add(p, u"Group", std::make_unique<CXObjGroup>());
    CXTreeNode* site = FakeWorkspace::Add(p, u"Site", Web(u"https://x.example/"), group);
    ASSERT_EQ(Names(u"site"), (std::vector<Text>{u"Site"}));
    EXPECT_TRUE(OpenMatch(ws, results, 0));
    EXPECT_EQ(ws.opened, (std::vector<Text>{u"Site"}));
    // Opening leaves the group collapsed; only locating has to make the item visible.
    ASSERT_FALSE(group->IsExpanded());
    EXPECT_TRUE(LocateMatch(ws, results, 0));
    EXPECT_EQ(ws.selectedPage, 1);
    EXPECT_EQ(ws.revealed, site);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_EQ(p.tree.CurrentNode(), site);
    // There is one entry, so 1 is just past the end and -1 below the start. Both are refused
    // without an action.
    EXPECT_FALSE(OpenMatch(ws, results, 1));
    EXPECT_FALSE(LocateMatch(ws, results, -1));
}

TEST_F(FindFixture, RowsOfDeletedItemsPanelsAndPagesAreIgnored) {
    auto& p = ws.AddPanel(0, u"P");
    auto& q = ws.AddPanel(0, u"Q");
    ws.AddPanel(1, u"R");
    CXTreeNode* a = FakeWorkspace::Add(p, u"alpha", Web(u"a"));
    FakeWorkspace::Add(q, u"alpha two", Web(u"b"));
    FakeWorkspace::Add(*ws.pages[1].panels[0], u"alpha three", Web(u"c"));
    // The entries follow the pages and panels: 0 is in P, 1 in Q and 2 on the second page. Each is
    // then lost in a different way.
    ASSERT_EQ(Names(u"alpha").size(), 3u);

    p.tree.DeleteNode(a);
    // A new node may take the freed node's place in memory: it is not the row's item.
    FakeWorkspace::Add(p, u"beta", Web(u"b"));
    EXPECT_FALSE(OpenMatch(ws, results, 0));
    EXPECT_FALSE(LocateMatch(ws, results, 0));
    EXPECT_EQ(ws.selectedPage, -1) << "nothing is selected for a deleted item";

    ws.pages[0].panels.pop_back();  // panel Q, with its tree
    // The whole tree is gone here, not just a node, so the tree pointer taken during the search
    // must not be followed either.
    EXPECT_FALSE(OpenMatch(ws, results, 1));
    EXPECT_FALSE(LocateMatch(ws, results, 1));
    ws.pages.pop_back();  // page 2
    EXPECT_FALSE(LocateMatch(ws, results, 2));
    EXPECT_TRUE(ws.opened.empty());
    EXPECT_EQ(ws.revealed, nullptr);
}

TEST_F(FindFixture, ATreeThatDoesNotReportItsNodesStillCannotLeadToAFreedNode) {
    auto& p = ws.AddPanel(0, u"P");
    CXTreeNode* a = FakeWorkspace::Add(p, u"alpha", Web(u"a"));
    ASSERT_EQ(Names(u"alpha").size(), 1u);
    // From here on ForgetNode is not called, so the refusal below has to come from another check
    // than the report of the freed node.
    ws.results = nullptr;  // the panel no longer tells the results
    p.tree.DeleteNode(a);
    EXPECT_FALSE(OpenMatch(ws, results, 0));
}

TEST_F(FindFixture, LocateFailsWhenThePanelLeavesThePageWhileItIsSelected) {
    auto& p = ws.AddPanel(1, u"P");
    FakeWorkspace::Add(p, u"alpha", Web(u"a"));
    ASSERT_EQ(Names(u"alpha").size(), 1u);
    // The panel vanishes inside SelectPage, after the match was looked up. LocateMatch therefore
    // has to check again between selecting the page and revealing the node.
    ws.onSelect = [this] { ws.pages[1].panels.clear(); };
    EXPECT_FALSE(LocateMatch(ws, results, 0));
    EXPECT_EQ(ws.selectedPage, 1) << "the page selected on the way stays selected";
    EXPECT_EQ(ws.revealed, nullptr);
}

TEST(FindModelTexts, ResultLineMenuTitleAndDefaultPlace) {
    EXPECT_EQ(FindResultLine(u"abc", 3), u"3 item(s) found");
    EXPECT_EQ(FindResultLine(u"abc", 0), u"0 item(s) found");
    // No search text gives an empty line rather than a count of 0.
    EXPECT_EQ(FindResultLine(u"", 0), u"");
    const Text fifty(50, u'x');
    EXPECT_EQ(CutMenuTitle(fifty), fifty);
    // Titles longer than 50 characters keep their first 46, and the four of the space and dots
    // bring them back to 50. Even 51 characters lose five.
    EXPECT_EQ(CutMenuTitle(Text(60, u'y')), Text(46, u'y') + u" ...");
    EXPECT_EQ(CutMenuTitle(Text(51, u'z')), Text(46, u'z') + u" ...");
    // A window of 550 by 250 is centred on the owner: the middle is (600, 450), so left is 600 -
    // 275 = 325 and top is 450 - 125 = 325.
    EXPECT_EQ(DefaultFindRect({100, 50, 1100, 850}), (Rect{325, 325, 875, 575}));
}

TEST_F(FindFixture, DuplicatesAreTargetsStoredMoreThanOnceFoldedAndWithoutATrailingSlash) {
    auto& p = ws.AddPanel(0, u"P");
    auto& q = ws.AddPanel(1, u"Q");
    FakeWorkspace::Add(p, u"News", Web(u"https://News.example/"));
    FakeWorkspace::Add(p, u"Docs", Folder(u"C:\\Docs\\"));
    FakeWorkspace::Add(p, u"Once", Web(u"https://once.example/"));
    // A text item whose body equals the address is no target, so the set below still counts 2
    // copies.
    FakeWorkspace::Add(p, u"Note", std::make_unique<CXObjText>(0, Text(u"https://news.example")));
    CXTreeNode* group = FakeWorkspace::Add(q, u"Group", std::make_unique<CXObjGroup>());
    FakeWorkspace::Add(q, u"news again", Web(u"https://news.example"), group);
    FakeWorkspace::Add(q, u"docs again", Folder(u"c:\\docs"));
    FakeWorkspace::Add(q, u"\u00e9 one", Web(u"http://\u00e9.example/"));
    FakeWorkspace::Add(q, u"\u00c9 two", Web(u"http://\u00c9.example/"));  // only A to Z fold

    // Targets are compared with A to Z folded and the trailing slash dropped, so the first News
    // address equals the one in the group, and both spellings of the Docs folder match. The shown
    // texts stay as they were stored.
    results.SearchDuplicates(ws, rows);
    // Each set together: a line for its target as first stored, then its copies with their pages.
    std::vector<Text> names, pages;
    for (const CXFindRow& r : rows) {
        names.push_back(r.name);
        pages.push_back(r.groupLine ? u"-" : r.window + u"/" + r.page);
    }
    EXPECT_EQ(names, (std::vector<Text>{u"https://News.example/", u"News", u"news again", u"C:\\Docs\\", u"Docs",
                                        u"docs again"}));
    EXPECT_EQ(pages, (std::vector<Text>{u"-", u"P/Page1", u"Q/Page2", u"-", u"P/Page1", u"Q/Page2"}));
    EXPECT_EQ(rows[0].link, u"2 copies");
    // A group line stands for no item. Its entry of -1 is one that OpenMatch and LocateMatch
    // refuse, and its link column carries the number of copies.
    EXPECT_EQ(rows[0].entry, -1);
    EXPECT_EQ(rows[2].link, u"https://news.example");
    // The rows are live entries: Locate finds the item inside its collapsed group.
    EXPECT_TRUE(LocateMatch(ws, results, rows[2].entry));
    EXPECT_EQ(ws.revealed->text(), u"news again");
}

TEST_F(FindFixture, CollectedWebLinksBecomeRowsOnlyWhileTheirItemsLive) {
    auto& p = ws.AddPanel(0, u"P");
    CXTreeNode* a = FakeWorkspace::Add(p, u"A", Web(u"https://a.example/"));
    FakeWorkspace::Add(p, u"Docs", Folder(u"C:\\Docs\\"));
    CXTreeNode* dict = FakeWorkspace::Add(p, u"Dict", Web(u"https://dict.example/$param$"));
    p.tree.SetNodeText(dict, TK_PARAM, u"red fox");
    std::vector<Text> addresses;
    results.CollectWebLinks(ws, addresses);
    // The parameter typed last is not sent with the check.
    EXPECT_EQ(addresses, (std::vector<Text>{u"https://a.example/", u"https://dict.example/"}));
    CXFindRow row;
    ASSERT_TRUE(results.RowOf(ws, 1, row));
    EXPECT_EQ(row.name, u"Dict");
    EXPECT_EQ(row.entry, 1);
    p.tree.DeleteNode(a);
    // Entry 0 keeps its number after its item is freed, so the other entries do not shift; asking
    // for its row just fails.
    EXPECT_FALSE(results.RowOf(ws, 0, row));
}

TEST(KeywordLaunch, NamesQueriesAndTargets) {
    struct NameCase {
        const char16_t* name;
        const char16_t* keyword;
    };
    // The bracket must open the name, be closed, and hold one word without spaces. The keyword
    // comes back in lower case, and an empty result means there is none.
    for (const NameCase& c : {NameCase{u"[g] Google", u"g"}, NameCase{u"[WIKI]Wikipedia", u"wiki"},
                              NameCase{u"[] empty", u""}, NameCase{u"[a b] spaced", u""},
                              NameCase{u"no [k] at start", u""}, NameCase{u"[open", u""}})
        EXPECT_EQ(NameKeyword(c.name), c.keyword) << Narrow(c.name);
    // Both forms: the one typed by hand and the one the import gives a browser's keyword search.
    struct CarriesCase {
        const char16_t* name;
        const char16_t* keyword;
        bool carries;
    };
    // The round form must end the name, follow a space, and have some name before it; a word in it
    // with a space is no keyword. A name may carry both forms and then answers to either.
    for (const CarriesCase& c :
         {CarriesCase{u"[g] Google", u"g", true}, CarriesCase{u"Dict (D)", u"d", true},
          CarriesCase{u"[w] Wiki (wp)", u"w", true}, CarriesCase{u"[w] Wiki (wp)", u"wp", true},
          CarriesCase{u"Report (2024 draft)", u"draft", false},
          CarriesCase{u"Report (2024 draft)", u"draft)", false}, CarriesCase{u"(d)", u"d", false},
          CarriesCase{u"Dict (d) more", u"d", false}, CarriesCase{u"Dict ()", u"", false},
          CarriesCase{u"Dict(d)", u"d", false}, CarriesCase{u"Dict (d)", u"dict", false}})
        EXPECT_EQ(NameCarriesKeyword(c.name, c.keyword), c.carries)
            << Narrow(c.name) << " " << Narrow(c.keyword);

    Text keyword, rest;
    // Blanks around the query and after the keyword go, but the two spaces inside the remaining
    // words are kept as typed.
    ASSERT_TRUE(SplitKeywordQuery(u"  G   red  fox ", keyword, rest));
    EXPECT_EQ(keyword, u"g");
    EXPECT_EQ(rest, u"red  fox");
    // A keyword with no words after it is no keyword query, even when blanks follow.
    EXPECT_FALSE(SplitKeywordQuery(u"g", keyword, rest));
    EXPECT_FALSE(SplitKeywordQuery(u"g   ", keyword, rest));
    EXPECT_FALSE(SplitKeywordQuery(u"", keyword, rest));
}

TEST_F(FindFixture, KeywordFindsTheFirstShortcutWithAPlaceholder) {
    auto& p = ws.AddPanel(0, u"P");
    auto& q = ws.AddPanel(1, u"Q");
    // This item and the folder come earlier and carry the keyword, but offer nowhere to put the
    // words. The search has to go past them to the next page.
    FakeWorkspace::Add(p, u"[g] Plain", Web(u"https://plain.example/"));  // no placeholder
    FakeWorkspace::Add(p, u"[g] Folder", Folder(u"C:\\g\\"));
    CXTreeNode* group = FakeWorkspace::Add(q, u"Search", std::make_unique<CXObjGroup>());
    CXTreeNode* google = FakeWorkspace::Add(q, u"[G] Google\t", Web(u"https://g.example/?q=$param$&x=$param$"), group);
    // Carries the same keyword and has a placeholder, but comes after the Google item, and the
    // first fit wins.
    FakeWorkspace::Add(q, u"[g] Later", Web(u"https://later.example/$param$"));
    // Named as the import names a browser's keyword searches.
    FakeWorkspace::Add(p, u"Plain (d)", Web(u"https://plain.example/d"));  // no placeholder
    // The parameter left behind the tab is not part of the name, so "(D)" still counts as its end.
    CXTreeNode* dict = FakeWorkspace::Add(q, u"Dict (D)\tred fox", Web(u"https://dict.example/?w=$param$"));
    FakeWorkspace::Add(q, u"Later (d)", Web(u"https://later.example/d/$param$"));
    FakeWorkspace::Add(q, u"Report (2024 draft)", Web(u"https://report.example/$param$"));
    CXTreeNode* wiki = FakeWorkspace::Add(q, u"[w] Wiki (wp)", Web(u"https://wiki.example/$param$"));

    struct Case {
        const char16_t* keyword;
        CXTreeNode* node;
    };
    for (const Case& c : {Case{u"g", google}, Case{u"D", dict}, Case{u"w", wiki}, Case{u"WP", wiki},
                          Case{u"draft", nullptr}, Case{u"2024", nullptr}, Case{u"none", nullptr}}) {
        // Fresh for each keyword, so a failed lookup is seen to leave the panel unnamed and the
        // node null.
        CXFindPanel panel;
        CXTreeNode* node = nullptr;
        EXPECT_EQ(FindKeywordShortcut(ws, c.keyword, panel, node), c.node != nullptr) << Narrow(c.keyword);
        EXPECT_EQ(node, c.node) << Narrow(c.keyword);
        EXPECT_EQ(panel.name, c.node ? u"Q" : u"") << Narrow(c.keyword);
    }
    // Each placeholder is filled, and the words are percent-encoded: a bare & would otherwise end
    // the query value and start another one.
    EXPECT_EQ(KeywordLaunchTarget(*google, u"red fox & co"),
              u"https://g.example/?q=red%20fox%20%26%20co&x=red%20fox%20%26%20co");
}

TEST_F(FindFixture, TheKeywordRowShowsWhatEnterOpensAndDiesWithItsNode) {
    auto& p = ws.AddPanel(0, u"P");
    CXTreeNode* google = FakeWorkspace::Add(p, u"[g] g cats finder", Web(u"https://g.example/?q=$param$"));
    // Hides the fixture's rows of the same name, which stay empty here.
    std::vector<CXFindRow> rows;
    results.Search(ws, u"g cats", rows);
    ASSERT_EQ(rows.size(), 1u);  // the name matches the search too
    CXFindRow row;
    ASSERT_TRUE(KeywordRow(ws, results, u"g cats", row));
    EXPECT_TRUE(row.keyword);
    EXPECT_EQ(row.name, u"Enter opens: [g] g cats finder with \"cats\"");
    EXPECT_EQ(row.link, u"https://g.example/?q=cats");
    EXPECT_EQ(row.page, u"Page1");
    // The search has already made an entry for this node, and the keyword row uses it again
    // instead of adding a second one.
    EXPECT_EQ(row.entry, rows[0].entry) << "one entry per node";
    EXPECT_EQ(results.Count(), 1u);
    // Without words, or without a shortcut, Enter opens nothing and there is no such row.
    EXPECT_FALSE(KeywordRow(ws, results, u"g", row));
    EXPECT_FALSE(KeywordRow(ws, results, u"x cats", row));
    p.tree.DeleteNode(google);
    EXPECT_FALSE(results.RowOf(ws, rows[0].entry, row));
    // A keyword search brought in from a browser shows its row the same way.
    FakeWorkspace::Add(p, u"Dict (d)", Web(u"https://dict.example/?w=$param$"));
    // No search has run since this item was added, so KeywordRow looks through the workspace as it
    // is now. The capital D is folded before the comparison.
    ASSERT_TRUE(KeywordRow(ws, results, u"D red fox", row));
    EXPECT_EQ(row.name, u"Enter opens: Dict (d) with \"red fox\"");
    EXPECT_EQ(row.link, u"https://dict.example/?w=red%20fox");
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// A workspace of a few pages whose panels range from tiny to larger than a step.
struct SlicedFixture : FindFixture {
    // Each page gets panels of 5, 25 and 700 items, 2190 in all. The running number picks the word
    // of the name by n % 6 and the word of the address by (n / 6) % 6, so item 6 is "News 6" at
    // recipes.example and the two can match apart.
    SlicedFixture() {
        const char16_t* words[] = {u"News", u"Recipes", u"Travel", u"Code", u"\u00c9t\u00e9", u"Maps"};
        int n = 0;
        for (int page = 0; page < 3; ++page)
            for (int p = 0; p < 3; ++p) {
                // The temporary text lives until the call ends, which is enough because the panel
                // makes its own copy of the name.
                auto& panel = ws.AddPanel(page, (u"P" + FromInt(page * 3 + p)).c_str());
                const int items = p == 2 ? 700 : 5 + p * 20;
                for (int i = 0; i < items; ++i, ++n) {
                    const Text name = Text(words[n % 6]) + u" " + FromInt(n);
                    const Text target = u"https://" + LowerAZ(Text(words[(n / 6) % 6])) + u".example/" + FromInt(n);
                    FakeWorkspace::Add(panel, name.c_str(), Web(target.c_str()));
                }
            }
    }
    // The matches as the trees find them, panel by panel: the search before it went in slices.
    std::set<const CXTreeNode*> Reference(TextView text) {
        // A set, since the order in which slices find their matches is not what is compared.
        std::set<const CXTreeNode*> out;
        std::vector<CXTreeNode*> found;
        for (auto& page : ws.pages)
            for (auto& panel : page.panels) {
                found.clear();
                panel->tree.FindNodes(text, found);
                out.insert(found.begin(), found.end());
            }
        return out;
    }
    // A set would hide a node listed twice, so cases that care also compare its size with Count.
    std::set<const CXTreeNode*> Table() {
        std::set<const CXTreeNode*> out;
        for (size_t i = 0; i < results.Count(); ++i) out.insert(results.NodeAt(int(i)));
        return out;
    }
    // Returns the number of SearchStep calls, with the last one, which reports the end, counted
    // too. StartSearch must have been called before.
    int Run(size_t nodes) {
        int steps = 1;
        while (!results.SearchStep(ws, nodes)) ++steps;
        return steps;
    }
};

TEST_F(SlicedFixture, StepsOfAnySizeFindWhatTheWholeSearchFinds) {
    // The texts cover a match in each address, folding of A to Z, a letter that is not folded, a
    // match in addresses alone, and no match.
    for (const char16_t* text : {u"e", u"NEWS", u"\u00e9", u"travel.example", u"qqq"}) {
        const std::set<const CXTreeNode*> expected = Reference(text);
        // The largest size_t puts the whole search into one step; 1 makes it stop after each node,
        // and 37 cuts panels at uneven places.
        for (size_t nodes : {size_t(1), size_t(37), size_t(500), size_t(-1)}) {
            results.StartSearch(text);
            const int steps = Run(nodes);
            EXPECT_FALSE(results.Searching());
            EXPECT_EQ(Table(), expected) << Narrow(text) << " in steps of " << nodes;
            EXPECT_EQ(results.Count(), expected.size()) << "each node once";
            if (nodes == 37) {
                // 2190 items in steps of 37 take about 60 calls, so more than 10 shows that the
                // work is really split.
                EXPECT_GT(steps, 10);
            }
        }
    }
    // The rows of entries show the item's columns.
    results.StartSearch(u"news 0");
    Run(10);
    // The numbers have no leading zeros, so only item 0 has a name that contains this text.
    ASSERT_EQ(results.Count(), 1u);
    EXPECT_EQ(results.Cell(0, 0), u"News 0");
    EXPECT_EQ(results.Cell(0, 1), u"P0");
    EXPECT_EQ(results.Cell(0, 2), u"Page1");
    EXPECT_EQ(results.Cell(0, 3), u"https://news.example/0");
    EXPECT_EQ(results.Icon(0), kIconWeb);
}

TEST_F(SlicedFixture, ANewTextCancelsTheSearchUnderWayAndAChangeRestartsIt) {
    results.StartSearch(u"e");
    // 100 nodes are far fewer than the 2190 items, so this step must leave the search unfinished.
    EXPECT_FALSE(results.SearchStep(ws, 100));
    EXPECT_TRUE(results.Searching());
    // The next key: only its matches, none left over from the first.
    results.StartSearch(u"maps");
    Run(50);
    EXPECT_EQ(Table(), Reference(u"maps"));
    for (size_t i = 0; i < results.Count(); ++i)
        EXPECT_TRUE(results.Cell(int(i), 0).rfind(u"Maps", 0) == 0 || results.Cell(int(i), 3).find(u"maps") != Text::npos);

    // A change between two steps: told, the search begins again and misses nothing.
    results.StartSearch(u"code");
    EXPECT_FALSE(results.SearchStep(ws, 300));
    // The two panels before this one hold only 30 items, so after 300 nodes the search stands
    // inside this panel while it is changed.
    auto& big = *ws.pages[0].panels[2];
    CXTreeNode* late = FakeWorkspace::Add(big, u"Code added", Web(u"https://late.example/"));
    big.tree.DeleteNode(big.tree.Root()->firstChild->nextSibling);
    // The panels report freed nodes only, not added ones. Without this call the search could go on
    // past the place where the new item belongs.
    results.RestartSearch();
    Run(50);
    // The reference is taken after the change, so it holds the added item and not the deleted one.
    EXPECT_EQ(Table(), Reference(u"code"));
    EXPECT_TRUE(Table().count(late));
    // An empty text finds nothing at once.
    results.StartSearch(u"");
    EXPECT_TRUE(results.SearchStep(ws, 1));
    EXPECT_EQ(results.Count(), 0u);
}

TEST_F(SlicedFixture, ListRowsSortByNamesReadInPlaceAsByTheirTexts) {
    results.StartSearch(u"e");
    Run(size_t(-1));
    CXFindList list(results);
    list.AddEntries(results.Count());
    // Each address contains an e, so all 2190 items are listed and the rows used below, up to 59 *
    // 11 = 649, exist.
    ASSERT_GT(list.Count(), 500);
    // The shortcut compares names where the tree holds them; the texts must give the same order.
    for (int column : {0, 1, 2, 3})
        for (int a = 0; a < 60; ++a)
            for (int b = 0; b < 60; ++b) {
                // The steps of 7 and 11 pair rows far apart as well as a row with itself. Only the
                // sign is compared, as the size of the result carries no meaning.
                const int c = CompareNoCaseAZ(list.CellText(a * 7, column), list.CellText(b * 11, column));
                const int fast = list.CompareCells(a * 7, b * 11, column);
                ASSERT_EQ(c < 0, fast < 0) << column << " " << a << " " << b;
                ASSERT_EQ(c == 0, fast == 0) << column << " " << a << " " << b;
                // A smaller prefix must mean a smaller text, or sorting by prefixes first would
                // misplace rows. Equal prefixes decide nothing and need the full comparison.
                if (list.SortPrefix(a * 7, column) < list.SortPrefix(b * 11, column)) {
                    ASSERT_LT(c, 0);
                }
            }
    // A row whose item goes shows it as it was.
    const Text name = list.CellText(3, 0);
    // NodeAt gives a const pointer, while deleting needs a changeable one. The name was copied
    // above, before the item goes.
    CXTreeNode* node = const_cast<CXTreeNode*>(results.NodeAt(list.EntryOf(3)));
    for (auto& page : ws.pages)
        for (auto& panel : page.panels)
            if (panel->tree.HoldsNode(node)) panel->tree.DeleteNode(node);
    // The report of the freed node empties the entry, yet the list row keeps its text and icon, so
    // the list does not change under the user.
    EXPECT_EQ(results.NodeAt(list.EntryOf(3)), nullptr);
    EXPECT_EQ(list.CellText(3, 0), name);
    EXPECT_EQ(list.RowImage(3), kIconWeb);
}

}  // namespace
}  // namespace lc
